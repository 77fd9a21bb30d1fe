#pragma once

// Character classes of plain ASCII, whatever the locale: readers of outside bytes and names made from
// titles must not change with the user's language settings.
inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// The first character of an identifier: a letter or "_".
inline bool IsIdentStart(char c) { return IsAsciiLetter(c) || c == '_'; }
inline bool IsIdentChar(char c) { return IsIdentStart(c) || IsAsciiDigit(c); }
