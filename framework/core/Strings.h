#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An ordered list of text lines, as controls expose their items and lines; OnChange runs after
// every change so that a control can mirror the list into its widget.
class TStrings {
public:
    TStrings() = default;
    explicit TStrings(std::vector<std::string> lines) : FLines(std::move(lines)) {}
    // Copies the lines only; the copy has no OnChange.
    TStrings(const TStrings& other) : FLines(other.FLines) {}
    TStrings& operator=(const TStrings& other);

    int Count() const { return static_cast<int>(FLines.size()); }
    // Line i; throws when i is out of bounds.
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    void Put(int index, const std::string& line);
    // Appends a line and returns its index.
    int Add(const std::string& line);
    // Inserts before line i; i == Count() appends.
    void Insert(int index, const std::string& line);
    void Delete(int index);
    void Clear();
    // The index of the first line equal to the text, compared without case; -1 if none.
    int IndexOf(std::string_view line) const;

    // The lines joined by CR LF.
    std::string Text() const;
    // Replaces the lines with the text split at CR LF, LF or CR; an empty text gives no lines.
    void SetText(std::string_view text);
    void Assign(const TStrings& other) { Assign(other.FLines); }
    void Assign(const std::vector<std::string>& lines);
    const std::vector<std::string>& Lines() const { return FLines; }

    friend bool operator==(const TStrings& a, const TStrings& b) { return a.FLines == b.FLines; }

    std::function<void()> OnChange;

private:
    void CheckIndex(int index, int limit) const;
    void Changed() const;

    std::vector<std::string> FLines;
};

// Joins lines with the separator between them.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator);
// Splits a text at CR LF, LF or CR; an empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text);
// A caption as shown: "&&" becomes "&" and a single "&" (which marks the accelerator) is dropped.
std::string StripAccelChars(std::string_view caption);
// Text from outside (a file's content, a command line) made safe to print on a terminal: control
// characters, which could start an escape sequence, are shown as \xHH; line breaks and tabs stay.
std::string TerminalSafe(std::string_view text);
// The text cut to at most longest characters, with "..." in place of the rest.
std::string Shortened(std::string_view text, std::size_t longest);
