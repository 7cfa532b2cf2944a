// The window, a script and the hub bridge on one house for a bounded run: the window edits
// and commits, a script saves, loads and deletes named configurations, a reader checks the
// folder again and again, and the bridge reloads it on every change. Every set that anyone
// read was one whole set, and no commit went without a word.
#include "WalkFixture.h"

#include "MqttTestSupport.h"
#include "PictureHouse.h"

#include "core/HouseAutoSave.h"
#include "core/Language.h"
#include "core/LanguageRows.h"

#include <QSignalSpy>

namespace {

using namespace walk;


// A shell loop run beside the test; its output comes back at the end.
class Loop {
public:
    explicit Loop(const QString& script)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        EXPECT_TRUE(m_process.waitForStarted(kEventLimitMs));
    }
    bool Done() const { return m_process.state() == QProcess::NotRunning; }
    QString Output() { return QString::fromUtf8(m_process.readAll()); }
    int ExitCode() const { return m_process.exitCode(); }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

class SharedHouseStress : public WalkFixture {
protected:
    void renameRoom(const QString& name)
    {
        TRuimteAppSelHandler& editor = editRoom(0);
        pickLibraryPicture(editor, 0, 1);
        confirm(editor, name);
    }
};

TEST_F(SharedHouseStress, TheWindowAScriptAReaderAndTheBridgeOnOneFolder)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    HouseAutoSave& autoSave = *window->AutoSave();
    autoSave.DelayMs = 0;
    QSignalSpy failed(&autoSave, &HouseAutoSave::SaveFailed);
    const NamedConfigurations named(configDir());
    for (const auto& [name, pictures] : {std::pair{QStringLiteral("A"), 11}, std::pair{QStringLiteral("B"), 23}}) {
        ASSERT_TRUE(QDir().mkpath(named.ConfigFolder() + QLatin1Char('/') + name));
        TLoadSave house(named.ConfigFolder() + QLatin1Char('/') + name);
        MakePictureHouse(house, pictures, name);
        ASSERT_TRUE(house.SaveAll().empty());
    }

    // The questions about the script's houses are answered in turn: keep this one, take it.
    int questions = 0;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* meld = qobject_cast<TfrmMeld*>(QApplication::activeModalWidget());
        if (!meld || !meld->isVisible())
            return;
        if (meld->Label1->text() == GetLangText(Text::OtherProgramSaved))
            QTest::mouseClick(++questions % 2 ? meld->btn1 : meld->btn2, Qt::LeftButton);
        else
            QTest::mouseClick(meld->btn1, Qt::LeftButton);
    });
    answerer.start();

    // The window's house is in the folder before the others start.
    ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Edit 0")));
    ASSERT_TRUE(WaitFor([&] { return !autoSave.IsRunning() && QFileInfo::exists(configDir() + QStringLiteral("/omnivel.dat")); }));

    // The hub bridge, where a broker can be started.
    MosquittoBroker broker;
    QString why;
    std::unique_ptr<Loop> bridge;
    if (!MosquittoBroker::Program().isEmpty() && broker.start(&why))
        bridge = std::make_unique<Loop>(QStringLiteral("exec '%1' bridge --broker 127.0.0.1:%2 --dir '%3' --verbose")
                                            .arg(QStringLiteral(OMNIVEL_CLI))
                                            .arg(broker.port())
                                            .arg(configDir()));
    else
        std::fprintf(stderr, "without the bridge: %s\n", qPrintable(why.isEmpty() ? QStringLiteral("no mosquitto") : why));

    const QString cli = QStringLiteral("'%1' config %2 --dir '%3'").arg(QStringLiteral(OMNIVEL_CLI), QStringLiteral("%1"), configDir());
    Loop script(QStringLiteral("for i in $(seq 12); do "
                               "%1 || echo FAILED save-as; %2 || echo FAILED load A; %3 || echo FAILED load B; "
                               "%4 || echo FAILED delete; done")
                    .arg(cli.arg(QStringLiteral("save-as S$i")), cli.arg(QStringLiteral("load --no-backup A")),
                         cli.arg(QStringLiteral("load --no-backup B")), cli.arg(QStringLiteral("delete S$i"))));
    Loop reader(QStringLiteral("for i in $(seq 40); do %1 >/dev/null || { echo NOT WHOLE; %1; }; done")
                    .arg(cli.arg(QStringLiteral("check"))));

    // Meanwhile the user renames the first room again and again.
    for (int edit = 1; edit <= 30; ++edit) {
        ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
        ASSERT_NO_FATAL_FAILURE(renameRoom(QStringLiteral("Edit %1").arg(edit)));
        ASSERT_TRUE(WaitFor([&] { return !autoSave.IsRunning(); }));
    }
    ASSERT_TRUE(WaitFor([&] { return script.Done() && reader.Done(); }, 4 * kEventLimitMs));
    answerer.stop();

    const QString scriptOutput = script.Output();
    const QString readerOutput = reader.Output();
    EXPECT_FALSE(scriptOutput.contains(QLatin1String("FAILED"))) << scriptOutput.toStdString();
    EXPECT_FALSE(readerOutput.contains(QLatin1String("NOT WHOLE"))) << readerOutput.toStdString();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_GT(questions, 0);
    if (bridge) {
        // Once the folder is quiet the bridge reads it again, whole.
        QString bridgeOutput;
        EXPECT_TRUE(WaitFor([&] {
            bridgeOutput += bridge->Output();
            return bridgeOutput.contains(QLatin1String("house read again"));
        }));
        bridge->Process().terminate();
        ASSERT_TRUE(bridge->Process().waitForFinished(kEventLimitMs));
        bridgeOutput += bridge->Output();
        EXPECT_FALSE(bridgeOutput.contains(QLatin1String("could not be read again"))) << bridgeOutput.toStdString();
    }
    // What the folder holds at the end is one whole house.
    const TLoadSave last(configDir(), TLoadSave::DamagedFiles::LeaveAlone);
    EXPECT_TRUE(last.LoadProblems.empty()) << last.LoadProblems[0].Problem.toStdString();
}
