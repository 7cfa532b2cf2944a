/*
 * Starts the command line program as a separate process and hands back its exit code and both
 * outputs, so that tests see what a user would see. The environment is cleaned of the program's
 * own variables first, and json() then reads the standard output of such a run.
 */
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

struct CliRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs the built omnivel-cli; home, when given, holds its settings (XDG_CONFIG_HOME); extra
// sets more environment variables (the simulator's switches are unset otherwise).
inline CliRun cli(const QStringList& arguments, const QString& home = QString(),
                  const QList<QPair<QString, QString>>& extra = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Variables set in the shell that runs the tests would otherwise redirect the program to
    // another folder or controller.
    env.remove(QStringLiteral("OMNIVEL_CONFIG_DIR"));
    env.remove(QStringLiteral("OMNIVEL_SIMULATOR"));
    env.remove(QStringLiteral("OMNIVEL_SIMULATOR_STATE"));
    env.remove(QStringLiteral("OMNIVEL_SIMULATOR_FAULTS"));
    if (!home.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    // Applied last, so a test can set again what was removed above or replace the settings folder.
    for (const auto& [name, value] : extra)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMNIVEL_CLI), arguments);
    // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QJsonDocument json(const CliRun& run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.Out, &error);
    // A parse error is reported with the start of the output, but the empty document is still
    // returned, so the caller's checks go on.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.left(200).toStdString();
    return document;
}
