#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

// A bad command line: the message is printed and the program exits with code 2.
struct UsageError {
    QString Message;
};

// "--name=value" as the two words "--name" "value", so both spellings mean the same.
QStringList SplitOptionValues(const QStringList& arguments);

// Options of the form --name VALUE (or --name=VALUE) and flags of the form --name, in any order.
class CliArguments {
public:
    explicit CliArguments(const QStringList& arguments)
        : m_arguments(SplitOptionValues(arguments))
    {
    }

    bool takeFlag(const QString& name)
    {
        return m_arguments.removeAll(name) > 0;
    }

    std::optional<QString> takeOption(const QString& name)
    {
        const int at = m_arguments.indexOf(name);
        if (at < 0)
            return std::nullopt;
        if (at + 1 >= m_arguments.size() || m_arguments[at + 1].startsWith(QStringLiteral("--")))
            throw UsageError{name + QStringLiteral(" needs a value")};
        const QString value = m_arguments[at + 1];
        m_arguments.remove(at, 2);
        return value;
    }

    double takeNumber(const QString& name, double low, double high)
    {
        const std::optional<QString> text = takeOption(name);
        if (!text)
            throw UsageError{name + QStringLiteral(" is missing")};
        bool ok = false;
        const double value = text->toDouble(&ok);
        // "nan" and "inf" parse as numbers but are no place, zone or year.
        if (!ok || !std::isfinite(value) || value < low || value > high)
            throw UsageError{QStringLiteral("%1 must be a number from %2 to %3, not '%4'")
                                 .arg(name)
                                 .arg(low)
                                 .arg(high)
                                 .arg(*text)};
        return value;
    }

    // What is left after the options were taken: the positional words.
    QStringList rest() const { return m_arguments; }

    void expectNoMore() const
    {
        if (!m_arguments.isEmpty())
            throw UsageError{QStringLiteral("unexpected argument '%1'").arg(m_arguments.first())};
    }

private:
    QStringList m_arguments;
};

inline void printLine(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

inline void printJson(const QJsonDocument& document)
{
    std::fputs(document.toJson(QJsonDocument::Indented).constData(), stdout);
}

struct LocationRecord;
class QJsonObject;
// The ten fields of a place, as both the place list and the configuration show them.
QJsonObject locationJson(const LocationRecord& location);

// The configuration folder the program uses: the program sits beside this tool when
// installed, or in ../app in the build tree.
QString ProgramConfigDirectory();

class TLoadSave;
// The folder given with --dir (default: the program's). A --dir that is not a folder is a
// usage error; the default folder may not exist yet.
QString TakeConfigFolder(CliArguments& args);
// Why the folder holds no configuration (missing, cannot be listed, none of the six files);
// empty when it holds one.
QString MissingConfiguration(const QString& folder);
// The store of the folder given with --dir (default: the program's), loaded without
// writing anything to it.
std::unique_ptr<TLoadSave> OpenConfigFolder(CliArguments& args);

int RunSunCommand(const QString& command, const QStringList& arguments);
int RunConfigCommand(const QStringList& arguments);
bool IsNamedConfigCommand(const QString& sub);
int RunNamedConfigCommand(const QString& sub, const QStringList& arguments);
int RunScheduleCommand(const QStringList& arguments);
