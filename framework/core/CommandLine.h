#pragma once

#include <string>
#include <vector>

// Why a command line cannot be used: the argument as it was given and the reason.
struct TCommandLineError {
    std::string Argument;
    std::string Reason;
};

// A program's command line: flags, options with values, positional arguments and a generated
// usage text. Plain C++: it works before any application object exists, so it needs no display.
class TCommandLine {
public:
    explicit TCommandLine(const std::string& description) : FDescription(description) {}

    void AddFlag(const std::vector<std::string>& names, const std::string& description);
    // An option that takes a value and may be given more than once.
    void AddValueOption(const std::string& name, const std::string& valueName, const std::string& description);
    void AddPositional(const std::string& name, const std::string& description, const std::string& syntax);

    // The arguments as the program received them, the program's own name first. An option is
    // written "--name" or "-name", its value after "=" or as the next argument; "--" ends the
    // options and "-" alone is a positional argument. False, with Error(), for an unknown option,
    // a missing value or a value given to a flag.
    bool Parse(const std::vector<std::string>& arguments);
    const TCommandLineError& Error() const { return FError; }
    bool IsSet(const std::string& name) const;
    // Every value given to the option, in command-line order.
    std::vector<std::string> Values(const std::string& name) const;
    const std::vector<std::string>& Positionals() const { return FPositionals; }
    // The usage line, the description and every option and argument with its description.
    std::string HelpText(const std::string& programName) const;

private:
    struct TOption {
        std::vector<std::string> Names;
        std::string ValueName; // empty for a flag
        std::string Description;
    };
    struct TPositional {
        std::string Name;
        std::string Description;
        std::string Syntax;
    };

    const TOption* FindOption(const std::string& name) const;
    bool Fail(const std::string& argument, const std::string& reason);

    std::string FDescription;
    std::vector<TOption> FOptions;
    std::vector<TPositional> FPositionalHelp;
    // Each option met, by its first name, with its value.
    std::vector<std::pair<std::string, std::string>> FGiven;
    std::vector<std::string> FPositionals;
    TCommandLineError FError;
};
