/*
 * Turns a program's argument list into options and positionals, and lays out its help text. The
 * Add methods fill the tables of known options and arguments, so they must run before Parse, which
 * looks names up there. Parse files what it meets under an option's first name, and IsSet and
 * Values translate the asked name the same way, so an alias finds the same entries. HelpText reads
 * only the tables and needs no Parse.
 */
#include "framework/core/CommandLine.h"

#include <algorithm>

namespace {

constexpr std::size_t HelpWidth = 79;

// The words of a description laid out in lines of the given width, each indented by indent.
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width)
{
    // The first line gets no indent here, because the caller has already written up to that
    // column.
    std::string result;
    std::size_t column = indent;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last word has no space after it: the end is then the text's size, and start moves
        // past it to finish the loop.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        // With width 79 and column 75, a three-letter word ends at 79 and stays, while a
        // four-letter one would reach 80 and moves down. A word too long for a whole line
        // overflows rather than leaving an empty line before it.
        if (column > indent && column + 1 + word.size() > width) {
            result += "\n" + std::string(indent, ' ');
            column = indent;
        }
        if (column > indent) {
            result += ' ';
            ++column;
        }
        result += word;
        column += word.size();
    }
    return result + "\n";
}

// A table of "  name  description" rows, descriptions aligned after the longest name.
std::string Table(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::size_t nameWidth = 0;
    for (const auto& row : rows)
        nameWidth = std::max(nameWidth, row.first.size());
    // A longest name of 10 gives 14; a name of 4 is then followed by 14 - 2 - 4 = 8 spaces.
    const std::size_t indent = 2 + nameWidth + 2;
    std::string text;
    for (const auto& [name, description] : rows)
        text += "  " + name + std::string(indent - 2 - name.size(), ' ') + Wrapped(description, indent, HelpWidth);
    return text;
}

}

void TCommandLine::AddFlag(const std::vector<std::string>& names, const std::string& description)
{
    // The list needs at least one name, since Parse stores the first.
    FOptions.push_back({names, "", description});
}

void TCommandLine::AddValueOption(const std::string& name, const std::string& valueName, const std::string& description)
{
    FOptions.push_back({{name}, valueName, description});
}

void TCommandLine::AddPositional(const std::string& name, const std::string& description, const std::string& syntax)
{
    FPositionalHelp.push_back({name, description, syntax});
}

// The pointer goes into FOptions, so it holds only until another option is added.
const TCommandLine::TOption* TCommandLine::FindOption(const std::string& name) const
{
    for (const TOption& option : FOptions)
        if (std::find(option.Names.begin(), option.Names.end(), name) != option.Names.end())
            return &option;
    return nullptr;
}

// Returns false so that Parse can report and leave in one statement.
bool TCommandLine::Fail(const std::string& argument, const std::string& reason)
{
    FError = {argument, reason};
    return false;
}

bool TCommandLine::Parse(const std::vector<std::string>& arguments)
{
    FGiven.clear();
    FPositionals.clear();
    FError = {};
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The size test lets "-" and an empty argument through as positionals.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            FPositionals.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t nameStart = argument[1] == '-' ? 2 : 1;
        const std::size_t equals = argument.find('=');
        // Without "=", this is the whole argument. The first "=" splits, so "--size=3=4" gives
        // "--size" and the value "3=4".
        const std::string written = argument.substr(0, equals);
        const TOption* option = FindOption(written.substr(nameStart));
        if (!option)
            return Fail(written, "unknown option");
        if (option->ValueName.empty()) {
            if (equals != std::string::npos)
                return Fail(written, "this option takes no value");
            FGiven.emplace_back(option->Names.front(), "");
            continue;
        }
        // "--name=" gives an empty value. The next argument is taken as it stands, even if it
        // starts with "-".
        if (equals != std::string::npos)
            FGiven.emplace_back(option->Names.front(), argument.substr(equals + 1));
        else if (i + 1 < arguments.size())
            FGiven.emplace_back(option->Names.front(), arguments[++i]);
        else
            return Fail(written, "a value " + option->ValueName + " must follow");
    }
    return true;
}

bool TCommandLine::IsSet(const std::string& name) const
{
    const TOption* option = FindOption(name);
    return option && std::any_of(FGiven.begin(), FGiven.end(),
                                 [&](const auto& given) { return given.first == option->Names.front(); });
}

std::vector<std::string> TCommandLine::Values(const std::string& name) const
{
    std::vector<std::string> values;
    const TOption* option = FindOption(name);
    for (const auto& [given, value] : FGiven)
        if (option && given == option->Names.front())
            values.push_back(value);
    return values;
}

std::string TCommandLine::HelpText(const std::string& programName) const
{
    std::string text = "Usage: " + programName + " [options]";
    for (const TPositional& positional : FPositionalHelp)
        text += " " + positional.Syntax;
    text += "\n" + Wrapped(FDescription, 0, HelpWidth);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TOption& option : FOptions) {
        std::string names;
        // The names "h" and "help" come out as "-h, --help".
        for (const std::string& name : option.Names)
            names += (names.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + name;
        if (!option.ValueName.empty())
            names += " <" + option.ValueName + ">";
        rows.emplace_back(names, option.Description);
    }
    text += "\nOptions:\n" + Table(rows);
    rows.clear();
    for (const TPositional& positional : FPositionalHelp)
        rows.emplace_back(positional.Name, positional.Description);
    if (!rows.empty())
        text += "\nArguments:\n" + Table(rows);
    return text;
}
