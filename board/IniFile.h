#pragma once

#include "framework/core/Exceptions.h"

#include <string>
#include <utility>
#include <vector>

// One "key = value" line of an INI text, with its group and the line it stands on.
struct TIniEntry {
    std::string Group;
    std::string Key;
    std::string Value;
    int Line = 0;
};

// A line of an INI text that is neither a group header, a key line, a comment nor blank.
class EIniSyntax : public Exception {
public:
    EIniSyntax(int line, const std::string& message) : Exception(message), FLine(line) {}
    int Line() const { return FLine; }

private:
    int FLine;
};

// The group headers and key lines of an INI text, each in file order.
struct TIniDocument {
    std::vector<std::string> Groups;
    std::vector<TIniEntry> Entries;
};

// Reads "[group]" headers, "key = value" lines, blank lines and comments starting with ";" or
// "#". Names and values are trimmed of blanks. Throws EIniSyntax for any other line.
TIniDocument ParseIni(const std::string& text);

using TIniGroup = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

// The INI text of the groups and their keys in the given order, a blank line between groups.
std::string FormatIni(const std::vector<TIniGroup>& groups);
