/*
 * Edits a list of lines and converts text for display, joining and splitting. Each edit finishes
 * with FLines before it calls Changed, so a handler sees the new content. Clear, SetText and
 * assignment all end in Assign, which replaces the lines in one go and notifies at most once.
 */
#include "framework/core/Strings.h"

#include "framework/core/Component.h"
#include "framework/core/Exceptions.h"

TStrings& TStrings::operator=(const TStrings& other)
{
    // Only the lines are taken over; this list keeps its own OnChange.
    Assign(other);
    return *this;
}

void TStrings::CheckIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

void TStrings::Changed() const
{
    if (OnChange)
        OnChange();
}

const std::string& TStrings::Strings(int index) const
{
    CheckIndex(index, Count());
    return FLines[index];
}

void TStrings::Put(int index, const std::string& line)
{
    CheckIndex(index, Count());
    if (FLines[index] == line)
        return;
    FLines[index] = line;
    Changed();
}

int TStrings::Add(const std::string& line)
{
    FLines.push_back(line);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const std::string& line)
{
    // One past the end is allowed here: with three lines, 3 appends and 4 throws.
    CheckIndex(index, Count() + 1);
    FLines.insert(FLines.begin() + index, line);
    Changed();
}

void TStrings::Delete(int index)
{
    CheckIndex(index, Count());
    FLines.erase(FLines.begin() + index);
    Changed();
}

void TStrings::Clear()
{
    Assign(std::vector<std::string>{});
}

int TStrings::IndexOf(std::string_view line) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(FLines[i], line))
            return i;
    return -1;
}

std::string TStrings::Text() const
{
    return JoinLines(FLines, "\r\n");
}

void TStrings::SetText(std::string_view text)
{
    Assign(SplitLines(text));
}

void TStrings::Assign(const std::vector<std::string>& lines)
{
    // An exact comparison, case included, unlike IndexOf: a change of case alone still notifies.
    if (lines == FLines)
        return;
    FLines = lines;
    Changed();
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += separator;
        text += lines[i];
    }
    return text;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // CR LF counts as one break, so its LF must not end a second, empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lines.push_back(std::move(line));
        // A moved-from string has unspecified content, so it is emptied before the next line is
        // gathered.
        line.clear();
    }
    // What follows the last break is a line even when empty: "a\n" gives "a" and "".
    lines.push_back(std::move(line));
    return lines;
}

std::string StripAccelChars(std::string_view caption)
{
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the next character as it is, so "A&&B" gives "A&B"; an "&" at
        // the very end stays.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

std::string TerminalSafe(std::string_view text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and pass for
        // control characters.
        const auto byte = static_cast<unsigned char>(text[i]);
        // C1 controls arrive in UTF-8 as C2 80 to C2 9F; some terminals obey them as escapes too.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
            safe += std::string("\\x") + Digits[byte >> 4] + Digits[byte & 15];
        } else if (c1) {
            // Steps over the C2 lead byte and shows only the second: C2 9B becomes \x9B.
            const auto code = static_cast<unsigned char>(text[++i]);
            safe += std::string("\\x") + Digits[code >> 4] + Digits[code & 15];
        } else {
            safe += text[i];
        }
    }
    return safe;
}

std::string Shortened(std::string_view text, std::size_t longest)
{
    if (text.size() <= longest)
        return std::string(text);
    // The limit counts bytes, and the dots come on top of it. A cut at 2 in 61 C3 A9 would split
    // the last character, so it moves back to 1.
    std::size_t cut = longest;
    // Never between the bytes of one UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}
