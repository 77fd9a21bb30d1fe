/*
 * Turns INI text into group names and key entries, and writes such text back. ParseIni walks the
 * text line by line, carries the current group into each entry and throws at the first line it
 * cannot read, while the helpers cut blanks and trailing comments. Repeated groups and keys are
 * kept as they come, in file order.
 */
#include "board/IniFile.h"

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A value up to a comment that follows it after a blank: "2   ; 1 or 2" reads "2".
std::string WithoutComment(const std::string& value)
{
    // Starting at 1 keeps a mark that directly follows the equals sign: "=#a0" reads "#a0".
    for (std::size_t i = 1; i < value.size(); ++i)
        if ((value[i] == ';' || value[i] == '#') && (value[i - 1] == ' ' || value[i - 1] == '\t'))
            return Trimmed(value.substr(0, i));
    return Trimmed(value);
}

}

TIniDocument ParseIni(const std::string& text)
{
    if (text.find('\0') != std::string::npos)
        throw EIniSyntax(1, "the file holds binary data, not text");
    TIniDocument document;
    std::string group;
    // Editors on some systems start UTF-8 text with a byte order mark.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // With "<=" a text ending in a line feed yields one last empty line, which is skipped; start
    // then becomes size + 1 and the loop ends.
    for (int line = 1; start <= text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string content = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (content.empty() || content[0] == ';' || content[0] == '#')
            continue;
        if (content.front() == '[') {
            // A lone "[" fails the first test, so size() - 2 cannot wrap below zero.
            if (content.back() != ']' || Trimmed(content.substr(1, content.size() - 2)).empty())
                throw EIniSyntax(line, "a group header must read [name]");
            group = Trimmed(content.substr(1, content.size() - 2));
            document.Groups.push_back(group);
            continue;
        }
        // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c".
        const auto equals = content.find('=');
        if (equals == std::string::npos || Trimmed(content.substr(0, equals)).empty())
            throw EIniSyntax(line, "expected a line of the form key = value");
        document.Entries.push_back({group, Trimmed(content.substr(0, equals)), WithoutComment(content.substr(equals + 1)), line});
    }
    return document;
}

std::string FormatIni(const std::vector<TIniGroup>& groups)
{
    std::string text;
    for (const auto& [name, keys] : groups) {
        if (!text.empty())
            text += "\n";
        text += "[" + name + "]\n";
        for (const auto& [key, value] : keys)
            text += key + "=" + value + "\n";
    }
    return text;
}
