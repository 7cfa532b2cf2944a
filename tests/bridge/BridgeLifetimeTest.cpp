// The bridge's ways out and a second bridge for the same house or controller, against a
// real broker.
#include "BridgeHouseFixture.h"
#include "CaseNames.h"
#include "MqttTestSupport.h"
#include "Waiting.h"

#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Every room and device in use, each device with a code: 512 retained messages at a connect.
void writeFullHouse(const QString& folder)
{
    TLoadSave store(folder);
    for (int r = 0; r < kRoomCount; ++r) {
        RoomRecord& room = store.Rooms[static_cast<std::size_t>(r)];
        room.Name = QStringLiteral("Room %1").arg(r + 1);
        room.ImageIndex = -1;
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            DeviceRecord& device = room.Devices[static_cast<std::size_t>(d)];
            device.Name = QStringLiteral("Device %1").arg(d + 1);
            device.ImageIndex = -1;
            device.Code = 16 * r + d;
            device.IsDimmable = d % 2;
        }
    }
    ASSERT_TRUE(store.SaveAll().empty());
}

BridgeSettings settingsFor(const QString& folder, int port)
{
    BridgeSettings settings;
    settings.Mqtt.Host = QStringLiteral("127.0.0.1");
    settings.Mqtt.Port = port;
    settings.Mqtt.ReconnectMinMs = 50;
    settings.Mqtt.ReconnectMaxMs = 400;
    settings.Folder = folder;
    settings.ReloadDebounceMs = 50;
    return settings;
}

std::unique_ptr<Bridge> makeBridge(const BridgeSettings& settings, std::shared_ptr<SimulatedController>* controller = nullptr)
{
    auto backend = std::make_unique<SimulatedHidBackend>();
    backend->addController();
    if (controller)
        *controller = backend->controllers().front();
    return std::make_unique<Bridge>(settings, std::move(backend));
}

class BridgeLifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (MosquittoBroker::Program().isEmpty())
            GTEST_SKIP() << "the mosquitto broker is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(house.isValid());
        QString why;
        ASSERT_TRUE(broker.start(&why)) << why.toStdString();
        listener = std::make_unique<TestMqttClient>(broker.port());
        ASSERT_TRUE(listener->connectAndListen());
    }

    bool statusIs(const QByteArray& status) const
    {
        return listener->last(QStringLiteral("omnivel/status")) == status;
    }

    QTemporaryDir house;
    MosquittoBroker broker;
    std::unique_ptr<TestMqttClient> listener;
};

// When the bridge is stopped, with what is still queued at that moment.
enum class StopAt { WhileConnecting, RightAfterOnline, DuringARepublish };

struct StopCase {
    const char* Name;
    StopAt When;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BridgeStop : public BridgeLifetime, public ::testing::WithParamInterface<StopCase> {};

TEST_P(BridgeStop, AStoppedBridgeLeavesTheStatusOfflineWhateverWasStillQueued)
{
    writeFullHouse(house.path());
    // As an earlier run left it, so that a stop that says nothing leaves it standing.
    listener->publish(QStringLiteral("omnivel/status"), "online", true);
    ASSERT_TRUE(WaitFor([&] { return statusIs("online"); }));
    std::unique_ptr<Bridge> bridge = makeBridge(settingsFor(house.path(), broker.port()));
    QString error;
    ASSERT_TRUE(bridge->start(&error)) << error.toStdString();
    switch (GetParam().When) {
    case StopAt::WhileConnecting:
        break;
    case StopAt::RightAfterOnline:
        // Every config of the house follows "online" in the queue.
        ASSERT_TRUE(WaitFor([&] { return listener->on(QStringLiteral("omnivel/status")).size() >= 2; }));
        break;
    case StopAt::DuringARepublish: {
        ASSERT_TRUE(WaitFor([&] { return listener->liveTopics(QStringLiteral("homeassistant/sensor/")).size() == 256; }));
        // The broker comes back empty: the bridge announces the whole house again.
        broker.stop();
        ASSERT_TRUE(WaitFor([&] { return !bridge->client().isConnected(); }));
        QString why;
        ASSERT_TRUE(broker.start(&why)) << why.toStdString();
        // Online is the first of the burst: the house's configs are behind it.
        ASSERT_TRUE(WaitFor([&] { return bridge->online(); }));
        break;
    }
    }
    bridge->stop();
    if (GetParam().When == StopAt::DuringARepublish) {
        listener = std::make_unique<TestMqttClient>(broker.port());
        ASSERT_TRUE(listener->connectAndListen());
    }
    EXPECT_TRUE(WaitFor([&] { return statusIs("offline"); }));
    // The broker has it retained: a hub that connects later sees it too.
    TestMqttClient later(broker.port());
    ASSERT_TRUE(later.connectAndListen());
    EXPECT_TRUE(WaitFor([&] { return later.last(QStringLiteral("omnivel/status")) == "offline"; }));
}

INSTANTIATE_TEST_SUITE_P(Bridge, BridgeStop,
                         ::testing::Values(StopCase{"while connecting", StopAt::WhileConnecting},
                                           StopCase{"right after online", StopAt::RightAfterOnline},
                                           StopCase{"during a republish", StopAt::DuringARepublish}),
                         [](const auto& test) { return CaseName(test.param.Name); });

// Where the second bridge is started while the first serves `house`.
struct SecondCase {
    const char* Name;
    const char* Folder; // relative to the test's scratch folder; the first runs on "house"
    const char* Says;
};

void PrintTo(const SecondCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SecondBridge : public BridgeLifetime, public ::testing::WithParamInterface<SecondCase> {};

TEST_P(SecondBridge, ASecondBridgeForTheSameHouseOrControllerRefusesToStartAndNamesTheFirst)
{
    const QDir scratch(house.path());
    ASSERT_TRUE(scratch.mkpath(QStringLiteral("house")) && scratch.mkpath(QStringLiteral("other")));
    BridgeFixture::WriteHouse(scratch.filePath(QStringLiteral("house")));
    BridgeFixture::WriteHouse(scratch.filePath(QStringLiteral("other")));
    ASSERT_TRUE(QFile::link(scratch.filePath(QStringLiteral("house")), scratch.filePath(QStringLiteral("link"))));
    std::unique_ptr<Bridge> first = makeBridge(settingsFor(scratch.filePath(QStringLiteral("house")), broker.port()));
    QString error;
    ASSERT_TRUE(first->start(&error)) << error.toStdString();
    ASSERT_TRUE(WaitFor([&] { return statusIs("online"); }));
    const std::size_t statuses = listener->on(QStringLiteral("omnivel/status")).size();

    // The simulated controllers of one process share an identity: to the locks, one controller.
    std::unique_ptr<Bridge> second = makeBridge(settingsFor(scratch.filePath(QLatin1String(GetParam().Folder)), broker.port()));
    EXPECT_FALSE(second->start(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("another bridge (process %1) serves the %2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QLatin1String(GetParam().Says))))
        << error.toStdString();
    second.reset();
    // The first was never thrown out: one "online", no other status since.
    DrainEvents();
    EXPECT_TRUE(first->client().isConnected());
    EXPECT_EQ(listener->on(QStringLiteral("omnivel/status")).size(), statuses);

    // Once the first has ended, the house and the controller are free again.
    first->stop();
    first.reset();
    second = makeBridge(settingsFor(scratch.filePath(QLatin1String(GetParam().Folder)), broker.port()));
    EXPECT_TRUE(second->start(&error)) << error.toStdString();
    second->stop();
}

INSTANTIATE_TEST_SUITE_P(Bridge, SecondBridge,
                         ::testing::Values(SecondCase{"the same folder", "house", "house"},
                                           SecondCase{"the same folder through a link", "link", "house"},
                                           SecondCase{"another folder on the same controller", "other", "controller"}),
                         [](const auto& test) { return CaseName(test.param.Name); });

TEST_F(BridgeLifetime, ASecondBridgeProcessForTheSameHouseEndsWithStatusOneAndNamesTheFirst)
{
    BridgeFixture::WriteHouse(house.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMNIVEL_SIMULATOR"), QStringLiteral("1"));
    env.remove(QStringLiteral("OMNIVEL_SIMULATOR_STATE"));
    const QStringList arguments{QStringLiteral("bridge"), QStringLiteral("--broker"),
                                QStringLiteral("127.0.0.1:%1").arg(broker.port()), QStringLiteral("--dir"), house.path()};
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(OMNIVEL_CLI), arguments);
    ASSERT_TRUE(first.waitForStarted(30000));
    ASSERT_TRUE(WaitFor([&] { return statusIs("online"); })) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(OMNIVEL_CLI), arguments);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    const QByteArray err = second.readAllStandardError();
    EXPECT_TRUE(err.contains("another bridge (process " + QByteArray::number(first.processId()) + ") serves the house"))
        << err.toStdString();

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(WaitFor([&] { return statusIs("offline"); }));
}

TEST_F(BridgeLifetime, AControllerPluggedInLaterThatAnotherBridgeServesEndsTheSecond)
{
    const QDir scratch(house.path());
    ASSERT_TRUE(scratch.mkpath(QStringLiteral("house")) && scratch.mkpath(QStringLiteral("other")));
    BridgeFixture::WriteHouse(scratch.filePath(QStringLiteral("house")));
    BridgeFixture::WriteHouse(scratch.filePath(QStringLiteral("other")));
    std::unique_ptr<Bridge> first = makeBridge(settingsFor(scratch.filePath(QStringLiteral("house")), broker.port()));
    QString error;
    ASSERT_TRUE(first->start(&error)) << error.toStdString();
    // The second starts without its controller, which is the first one's to the locks.
    std::shared_ptr<SimulatedController> later;
    std::unique_ptr<Bridge> second = makeBridge(settingsFor(scratch.filePath(QStringLiteral("other")), broker.port()), &later);
    later->unplug();
    QSignalSpy refused(second.get(), &Bridge::refused);
    ASSERT_TRUE(second->start(&error)) << error.toStdString();
    // On the link's thread, where the simulated controller is used.
    second->link().Post([later] { later->plugIn(); });
    ASSERT_TRUE(WaitFor([&] { return !refused.isEmpty(); }));
    EXPECT_TRUE(refused.front().at(0).toString().contains(
        QStringLiteral("another bridge (process %1) serves the controller").arg(QCoreApplication::applicationPid())))
        << refused.front().at(0).toString().toStdString();
    EXPECT_TRUE(second->houseId().isEmpty()) << "nothing is announced for a controller another bridge serves";
    second->stop();
    first->stop();
}

} // namespace
