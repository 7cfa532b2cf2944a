/*
 * Checks the simulated controller that stands in for real hardware: how its fault text is parsed,
 * how an environment variable selects it and its firmware, and how it keeps its memory in a state
 * file between runs. The environment is process-wide and is read while a backend is being created,
 * so each test sets its variables through a guard before creating one. The state tests treat every
 * newly created backend on the same file as another run of the program.
 */
#include "DeviceTestSupport.h"

#include "device/Communicatie.h"
#include "device/FirmwareUpdate.h"
#include "device/HidApiBackend.h"

#include <QFile>

namespace {

// Sets an environment variable for the length of a scope. The destructor removes the variable and
// does not put an earlier value back. Only the pointer to the name is kept, so the name must
// outlive the guard, as a literal does. Copying is deleted because the copy's destructor would
// unset the variable while the first guard still counts on it.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const QByteArray& value) : m_name(name)
    {
        qputenv(m_name, value);
    }
    ~EnvironmentGuard() { qunsetenv(m_name); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* m_name;
};

TEST(SimulatorFaults, AHangNeedsItsMillisecondsAndGoesWithTheOthers)
{
    struct Case {
        const char* faults;
        bool accepted;
        int hangMs;
        bool noReply;
    };
    const Case cases[] = {
        {"hang-writes=5000", true, 5000, false},
        {"no-reply, hang-writes=20", true, 20, true},
        {"hang-writes", false, 0, false},
        {"hang-writes=0", false, 0, false},
        {"hang-writes=-5", false, 0, false},
        {"hang-writes=600001", false, 0, false},
        {"hang-writes=soon", false, 0, false},
    };
    for (const Case& c : cases) {
        SimulatedController controller;
        QString error;
        EXPECT_EQ(ApplySimulatorFaults(controller, QString::fromLatin1(c.faults), &error), c.accepted) << c.faults;
        // An error text must come with a refusal and only then: empty for "hang-writes=5000",
        // filled for "hang-writes=0".
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.faults << ": " << error.toStdString();
        if (c.accepted) {
            EXPECT_EQ(controller.Faults.HangWritesMs, c.hangMs) << c.faults;
            EXPECT_EQ(controller.Faults.NoReply, c.noReply) << c.faults;
        }
    }
}

TEST(SimulatorChoice, TheEnvironmentPicksTheSimulatedControllersFirmware)
{
    struct Case {
        const char* value;
        int productId;
        int version;
    };
    // An unknown value still gives a simulator here, with the same ids as "app". Asked directly
    // for "nonsense", CreateSimulatedBackend returns null instead, as the last check shows.
    for (const Case& c : {Case{"1", 2050, 0x0200}, Case{"app", 2050, 0x0200}, Case{"bootloader", 2049, 0x0100},
                          Case{"old", 2050, 0x0102}, Case{"nonsense", 2050, 0x0200}}) {
        // Lives for one round of the loop. A failing ASSERT returns from the test, and the
        // destructor still clears the variable for the tests that follow.
        EnvironmentGuard simulator("OMNIVEL_SIMULATOR", c.value);
        std::unique_ptr<HidBackend> backend = CreateHidBackend();
        ASSERT_TRUE(backend->isSimulated()) << c.value;
        const auto devices = backend->enumerate();
        ASSERT_EQ(devices.size(), 1u) << c.value;
        EXPECT_EQ(devices[0].ProductId, c.productId) << c.value;
        EXPECT_EQ(devices[0].VersionNumber, c.version) << c.value;
    }
    EXPECT_EQ(CreateSimulatedBackend(QStringLiteral("nonsense")), nullptr);
}

TEST(SimulatorChoice, WithoutItTheRealBackendStartsOnAMachineWithoutControllers)
{
    std::unique_ptr<HidBackend> backend = CreateHidBackend();
    EXPECT_FALSE(backend->isSimulated());
    // The loop also passes when nothing is found, so the test holds with or without a controller
    // attached.
    for (const HidDeviceInfo& d : backend->enumerate())
        EXPECT_EQ(d.ClassGuid, QString::fromLatin1(kHidClassGuid));
    // Starts as None, so the last check proves that the failed open wrote a reason.
    HidOpenError error = HidOpenError::None;
    HidDeviceInfo missing;
    missing.Path = QStringLiteral("/dev/hidraw-that-does-not-exist");
    EXPECT_EQ(backend->open(missing, &error), nullptr);
    EXPECT_NE(error, HidOpenError::None);
}

class SimulatorState : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so no test sees another's state file. path() only
    // names the file and does not create it.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("controller.state")); }
};

TEST_F(SimulatorState, TheControllerKeepsItsTablesAndFirmwareBetweenRuns)
{
    EnvironmentGuard state("OMNIVEL_SIMULATOR_STATE", path().toLocal8Bit());
    StoreHolder holder;
    // Gives the store some content of its own, so the verify in the third run compares more than
    // default records.
    holder.store.Rooms[0].Name = QStringLiteral("Hall");
    holder.store.Rooms[0].Devices[0].Name = QStringLiteral("Lamp");
    holder.store.Rooms[0].Devices[0].Code = 9;
    holder.store.Scenes[4].Items[0] = {0, 0, 17};
    {
        THidLink first;
        first.LangText = English;
        first.SetupHidLink(CreateSimulatedBackend(QStringLiteral("old")));
        ASSERT_TRUE(first.BeginFirmwareUpdate());
        // Ignores all progress output, but turns an error shown to the user into a test failure.
        class Silent : public FirmwareUpdateView {
            void setTitle(const QString&) override {}
            void setLabel1(const QString&) override {}
            void setLabel2(const QString&) override {}
            void setProgressVisible(bool) override {}
            void setProgressMaximum(int) override {}
            void setProgressValue(int) override {}
            void setQuitEnabled(bool) override {}
            void setNote(const QString&) override {}
            void showError(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
            void repaintNow() override {}
        } view;
        EXPECT_EQ(TFirmwareUpdate(first, view).updatefirmware(), TransferResult::Done);
    }
    {
        THidLink second; // the next run: the updated controller
        second.LangText = English;
        // Asks for the old firmware again. Version 2.0 below shows that the saved state wins over
        // the requested kind.
        second.SetupHidLink(CreateSimulatedBackend(QStringLiteral("old")));
        ASSERT_TRUE(second.DeviceConnected);
        EXPECT_EQ(second.AttachedFirmwareVersion, QStringLiteral("2.0"));
        EXPECT_EQ(TCommunicatie(second, holder.store).SendConfiguration(), TransferResult::Done);
    }
    THidLink third;
    third.LangText = English;
    third.SetupHidLink(CreateSimulatedBackend(QStringLiteral("app")));
    ASSERT_TRUE(third.DeviceConnected);
    // Nothing is sent in this run, so the verify can only succeed on tables that the second run
    // left in the state file.
    EXPECT_EQ(TCommunicatie(third, holder.store).VerifyController(), TransferResult::Done);
}

TEST_F(SimulatorState, ADamagedStateIsKeptAsideAndTheControllerStartsAfresh)
{
    // A state of its own (it starts with the state header) that no longer reads.
    const QByteArray damaged = QByteArray("OMS1") + "not a controller";
    {
        // The inner scope closes the file, which flushes it, before the backend reads it.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    EnvironmentGuard state("OMNIVEL_SIMULATOR_STATE", path().toLocal8Bit());
    auto simulated = CreateSimulatedBackend(QStringLiteral("bootloader"));
    ASSERT_NE(simulated, nullptr);
    // 2049 is the product id of the bootloader kind, so the fresh start follows the requested
    // kind.
    EXPECT_EQ(simulated->enumerate().at(0).ProductId, 2049);
    QFile kept(path() + QStringLiteral(".damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

TEST_F(SimulatorState, AFileItDidNotWriteIsLeftAlone)
{
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a controller");
    }
    EnvironmentGuard state("OMNIVEL_SIMULATOR_STATE", path().toLocal8Bit());
    QString error;
    // Without the "OMS1" header the file counts as someone else's: creation is refused with a
    // message, and the file is neither overwritten nor renamed.
    EXPECT_EQ(CreateSimulatedBackend(QStringLiteral("app"), &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("left alone"))) << error.toStdString();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a controller"));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".damaged")));
}

} // namespace
