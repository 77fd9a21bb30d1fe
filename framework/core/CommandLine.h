#pragma once

#include <memory>
#include <string>
#include <vector>

class QCommandLineParser;

// A program's command line: flags, options with values, positional arguments and a generated
// usage text. Works before any application object exists, so it needs no display.
class TCommandLine {
public:
    explicit TCommandLine(const std::string& description);
    ~TCommandLine();
    TCommandLine(const TCommandLine&) = delete;
    TCommandLine& operator=(const TCommandLine&) = delete;

    void AddFlag(const std::vector<std::string>& names, const std::string& description);
    // An option that takes a value and may be given more than once.
    void AddValueOption(const std::string& name, const std::string& valueName, const std::string& description);
    void AddPositional(const std::string& name, const std::string& description, const std::string& syntax);

    // The arguments as the program received them, the program's own name first. False, with
    // ErrorText, for an unknown option or a missing value.
    bool Parse(const std::vector<std::string>& arguments);
    std::string ErrorText() const;
    bool IsSet(const std::string& name) const;
    std::vector<std::string> Values(const std::string& name) const;
    std::vector<std::string> Positionals() const;
    // The usage line, the description and every option and argument with its description.
    std::string HelpText(const std::string& programName) const;

private:
    std::unique_ptr<QCommandLineParser> FParser;
};
