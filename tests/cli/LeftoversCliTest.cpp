// What a cut-off save leaves in the config folder: config check names it and writes nothing,
// the next config load (with or without a backup first) removes it.
#include "CliRun.h"
#include "KilledAtStep.h"
#include "Files.h"
#include "core/HouseStore.h"
#include "core/NamedConfigs.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>

namespace {

// Every entry below a folder, hidden ones included, with the bytes of the files.
std::map<QString, QByteArray> everything(const QString& folder)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries[QDir(folder).relativeFilePath(path)] = it.fileInfo().isFile() ? FileBytes(path) : QByteArray("folder");
    }
    return entries;
}

QStringList hiddenIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression(QStringLiteral("^\\.")));
}

// Saves as `name` in a child that dies at the store's step `stop`, as a kill would.
void saveKilledAtStep(const NamedConfigurations& configs, const QString& name, int stop)
{
    KilledAtStep(stop, [&] { configs.SaveAs(name); });
}

} // namespace

TEST(LeftoversCli, CheckNamesWhatACutOffBackupLeftAndTheNextLoadRemovesIt)
{
    QTemporaryDir home;
    QTemporaryDir settings;
    {
        TLoadSave store(home.path());
        store.Rooms[0].Name = QStringLiteral("Keuken");
        ASSERT_TRUE(store.SaveAll().empty());
    }
    const NamedConfigurations configs(home.path());
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("ander")).Ok());
    const QString automatic = QStringLiteral("Omnivel 2026-12-14 0815");
    int steps = 0;
    HouseStore::SetStepHook([&](const HouseCommitStep&) { ++steps; return 0; });
    ASSERT_TRUE(configs.SaveAs(automatic).Ok());
    HouseStore::SetStepHook({});
    ASSERT_TRUE(configs.Delete(automatic).Ok());

    int reported = 0;
    for (int stop = 0; stop < steps; ++stop) {
        SCOPED_TRACE(stop);
        saveKilledAtStep(configs, automatic, stop);
        const QStringList left = hiddenIn(configs.ConfigFolder());
        const auto before = everything(home.path());
        const CliRun check = cli({"config", "check", "--dir", home.path()}, settings.path());
        EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString() << check.Err.toStdString();
        for (const QString& entry : left)
            EXPECT_TRUE(check.Out.contains(entry.toUtf8())) << entry.toStdString() << " in: " << check.Out.toStdString();
        reported += static_cast<int>(left.size());
        EXPECT_TRUE(everything(home.path()) == before) << "check writes nothing";

        const CliRun load = cli({"config", "load", "ander", "--no-backup", "--dir", home.path()}, settings.path());
        EXPECT_EQ(load.ExitCode, 0) << load.Err.toStdString();
        EXPECT_EQ(hiddenIn(configs.ConfigFolder()), QStringList());
        configs.Delete(automatic);
    }
    EXPECT_GT(reported, 0) << "a kill left something to report";
}
