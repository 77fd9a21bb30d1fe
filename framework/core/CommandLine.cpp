#include "framework/core/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>

namespace {

QStringList QtList(const std::vector<std::string>& items)
{
    QStringList list;
    for (const std::string& item : items)
        list << QString::fromStdString(item);
    return list;
}

std::vector<std::string> StdList(const QStringList& list)
{
    std::vector<std::string> items;
    for (const QString& item : list)
        items.push_back(item.toStdString());
    return items;
}

}

TCommandLine::TCommandLine(const std::string& description) : FParser(std::make_unique<QCommandLineParser>())
{
    FParser->setApplicationDescription(QString::fromStdString(description));
    FParser->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

TCommandLine::~TCommandLine() = default;

void TCommandLine::AddFlag(const std::vector<std::string>& names, const std::string& description)
{
    FParser->addOption(QCommandLineOption(QtList(names), QString::fromStdString(description)));
}

void TCommandLine::AddValueOption(const std::string& name, const std::string& valueName, const std::string& description)
{
    FParser->addOption(QCommandLineOption(QString::fromStdString(name), QString::fromStdString(description),
                                          QString::fromStdString(valueName)));
}

void TCommandLine::AddPositional(const std::string& name, const std::string& description, const std::string& syntax)
{
    FParser->addPositionalArgument(QString::fromStdString(name), QString::fromStdString(description),
                                   QString::fromStdString(syntax));
}

bool TCommandLine::Parse(const std::vector<std::string>& arguments)
{
    return FParser->parse(QtList(arguments));
}

std::string TCommandLine::ErrorText() const
{
    return FParser->errorText().toStdString();
}

bool TCommandLine::IsSet(const std::string& name) const
{
    return FParser->isSet(QString::fromStdString(name));
}

std::vector<std::string> TCommandLine::Values(const std::string& name) const
{
    return StdList(FParser->values(QString::fromStdString(name)));
}

std::vector<std::string> TCommandLine::Positionals() const
{
    return StdList(FParser->positionalArguments());
}

std::string TCommandLine::HelpText(const std::string& programName) const
{
    // Without an application object Qt names the program "<executable_name>"; put the real name in.
    QString text = FParser->helpText();
    const QString usage = QStringLiteral("Usage: ");
    if (text.startsWith(usage)) {
        const qsizetype nameEnd = text.indexOf(QLatin1Char(' '), usage.size());
        if (nameEnd > 0)
            text.replace(usage.size(), nameEnd - usage.size(), QString::fromStdString(programName));
    }
    return text.toStdString();
}
