// The bridge against a real broker, with the simulated controller in this process.
#include "BridgeHouseFixture.h"
#include "Waiting.h"

#include "TimerActions.h"

#include "core/LoadSave.h"
#include "core/SceneData.h"
#include "device/ControllerLock.h"
#include "device/MyDevFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <QDeadlineTimer>

#include <algorithm>
#include <array>
#include <thread>

namespace {

using Report = std::array<std::uint8_t, 3>;

// Copies the three bytes into a Report, so that a whole report can be compared in one expectation.
Report lastSwitch(const SimulatedController& c)
{
    return {c.LastSwitch[0], c.LastSwitch[1], c.LastSwitch[2]};
}

// A missing field, a null and a value that is not a string all come back as an empty string.
// Checks for emptiness therefore cover these cases too.
QString field(const QJsonObject& o, const char* name)
{
    return o.value(QLatin1String(name)).toString();
}

// Walks through the fixture's house and compares each config with what the hub needs: ids, topics,
// the device it belongs to and its room. The links between the configs are checked as well, since
// receivers point to the controller and sensors share their receiver's device.
TEST_F(BridgeFixture, EveryDeviceWithACodeAndEveryUsedSceneIsAnnouncedWithItsTopics)
{
    const QJsonObject controllerDevice = config(QStringLiteral("binary_sensor"), QStringLiteral("Connected")).value(QStringLiteral("device")).toObject();
    const QString controllerId = controllerDevice.value(QStringLiteral("identifiers")).toArray().at(0).toString();
    EXPECT_EQ(controllerId, QStringLiteral("omnivel_123456")) << "the simulated controller's address";
    EXPECT_EQ(field(controllerDevice, "sw_version"), QStringLiteral("2.0"));
    EXPECT_FALSE(field(controllerDevice, "model").isEmpty());
    // Name is the label the config is looked up by, room and device together. Area and DeviceName
    // are its two halves, which the config must carry separately.
    const struct {
        const char* Name;
        const char* Kind;
        const char* Area;
        const char* DeviceName;
    } receivers[] = {{"Kitchen Lamp", "switch", "Kitchen", "Lamp"},
                     {"Kitchen Spot", "light", "Kitchen", "Spot"},
                     {"Kitchen Fan", "switch", "Kitchen", "Fan"},
                     {"Hall Light", "light", "Hall", "Light"}};
    for (const auto& r : receivers) {
        SCOPED_TRACE(r.Name);
        const QString topic = configTopic(QLatin1String(r.Kind), QLatin1String(r.Name));
        ASSERT_FALSE(topic.isEmpty());
        QJsonParseError error;
        // Parsed here with an error object, because a parse that fails would otherwise only give
        // an empty object.
        const QJsonObject light = QJsonDocument::fromJson(*listener->last(topic), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        // omnivel_<id> in the topic is the unique_id.
        EXPECT_EQ(topic, QStringLiteral("homeassistant/%1/%2/config").arg(QLatin1String(r.Kind), field(light, "unique_id")));
        EXPECT_TRUE(field(light, "unique_id").startsWith(QStringLiteral("omnivel_123456_")));
        EXPECT_TRUE(light.value(QStringLiteral("optimistic")).toBool());
        EXPECT_EQ(field(light, "availability_topic"), QStringLiteral("omnivel/status"));
        EXPECT_TRUE(field(light, "command_topic").startsWith(QStringLiteral("omnivel/light/")));
        // A device of its own, in its room, reached through the controller.
        const QJsonObject device = light.value(QStringLiteral("device")).toObject();
        EXPECT_EQ(field(device, "name"), QLatin1String(r.DeviceName));
        EXPECT_EQ(field(device, "suggested_area"), QLatin1String(r.Area));
        EXPECT_EQ(field(device, "via_device"), controllerId);
        // The receiver's device is identified by the entity's own unique_id, so two receivers
        // never merge into one device at the hub.
        EXPECT_EQ(device.value(QStringLiteral("identifiers")).toArray().at(0).toString(), field(light, "unique_id"));
        EXPECT_TRUE(light.value(QStringLiteral("name")).isNull()) << "the entity takes its device's name";
        const QJsonObject origin = light.value(QStringLiteral("origin")).toObject();
        EXPECT_FALSE(field(origin, "name").isEmpty());
        EXPECT_FALSE(field(origin, "sw_version").isEmpty());
        const bool dimmer = QByteArray(r.Kind) == "light";
        // A switch must not offer a level topic, so the field has to be absent there and not
        // merely empty.
        EXPECT_EQ(light.contains(QStringLiteral("brightness_command_topic")), dimmer);
        if (dimmer) {
            // Levels run from 1 to 16, the same range that the level commands accept.
            EXPECT_EQ(light.value(QStringLiteral("brightness_scale")).toInt(), 16);
        }
        // The receiver is announced once, under its kind only.
        EXPECT_TRUE(configTopic(QLatin1String(dimmer ? "switch" : "light"), QLatin1String(r.Name)).isEmpty());

        const QJsonObject sensor = config(QStringLiteral("sensor"), QLatin1String(r.Name) + QStringLiteral(" next switching"));
        EXPECT_EQ(field(sensor, "device_class"), QStringLiteral("timestamp"));
        // The same device object as the receiver's, so the hub shows both entities under one
        // device.
        EXPECT_EQ(sensor.value(QStringLiteral("device")).toObject(), device);
        // The timer program runs in the controller, plugged in or not.
        EXPECT_FALSE(sensor.contains(QStringLiteral("availability_topic")));
        EXPECT_FALSE(sensor.value(QStringLiteral("origin")).toObject().isEmpty());
    }
    // A device without a code cannot be switched: it is not offered.
    EXPECT_TRUE(configTopic(QStringLiteral("switch"), QStringLiteral("Kitchen New")).isEmpty());

    const QJsonObject scene = config(QStringLiteral("scene"), QStringLiteral("Evening"));
    EXPECT_FALSE(field(scene, "command_topic").isEmpty());
    EXPECT_EQ(field(scene, "availability_topic"), QStringLiteral("omnivel/status"));
    EXPECT_EQ(scene.value(QStringLiteral("device")).toObject(), controllerDevice) << "scenes belong to the controller";

    // The bridge's own status topic doubles as this sensor's state, so "online" has to be its
    // payload for on.
    const QJsonObject connected = config(QStringLiteral("binary_sensor"), QStringLiteral("Connected"));
    EXPECT_EQ(field(connected, "device_class"), QStringLiteral("connectivity"));
    EXPECT_EQ(field(connected, "entity_category"), QStringLiteral("diagnostic"));
    EXPECT_EQ(field(connected, "state_topic"), QStringLiteral("omnivel/status"));
    EXPECT_EQ(field(connected, "payload_on"), QStringLiteral("online"));

    // Lamp switches at 07:30 every day; Fan has no timer action.
    const QString lampNext = field(config(QStringLiteral("sensor"), QStringLiteral("Kitchen Lamp next switching")), "state_topic");
    // A missing message becomes an empty text here, which then fails as an invalid time with a
    // readable message.
    const QByteArray lampState = listener->last(lampNext).value_or(QByteArray());
    const QDateTime next = QDateTime::fromString(QString::fromUtf8(lampState), Qt::ISODate);
    ASSERT_TRUE(next.isValid()) << lampState.toStdString();
    // The offset in the published time is free; only the local clock time must be 07:30.
    EXPECT_EQ(next.toLocalTime().time(), QTime(7, 30));
    // The minute of slack covers a run that passes 07:30 between the announcement and this check.
    EXPECT_GE(next, QDateTime::currentDateTime().addSecs(-60));
    const QString fanNext = field(config(QStringLiteral("sensor"), QStringLiteral("Kitchen Fan next switching")), "state_topic");
    EXPECT_EQ(listener->last(fanNext), QByteArray("none"));
}

// The config is read before the unplugging, and the state afterwards has to be there still.
TEST_F(BridgeFixture, TheNextSwitchingStaysWhileTheControllerIsUnplugged)
{
    const QJsonObject sensor = config(QStringLiteral("sensor"), QStringLiteral("Kitchen Lamp next switching"));
    // Run through onLink because the simulated controller is used on the link's thread. The lambda
    // holds its own reference to the controller.
    onLink([c = controller] { c->unplug(); });
    ASSERT_TRUE(waitForStatus("offline"));
    // Nothing makes it unavailable: it names no availability, and its state stays.
    EXPECT_FALSE(sensor.contains(QStringLiteral("availability_topic")));
    EXPECT_FALSE(sensor.contains(QStringLiteral("availability")));
    EXPECT_FALSE(listener->last(field(sensor, "state_topic")).value_or(QByteArray()).isEmpty());
}

// What each published command sends to the receiver: its code, the receiver command byte
// (bit 0 set for a learning receiver, the command in bits 1..5) and the constant 5.
struct CommandCase {
    const char* Device;
    const char* Topic; // after the device's base topic
    QByteArray Payload;
    // The three bytes of the report that the controller must have received last.
    Report Sent;
    // Like Topic, this is appended to the device's base topic. It need not match the command: a
    // level command can be checked by the on/off state it causes.
    const char* StateTopic;
    QByteArray State;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.Device << c.Topic << ' ' << c.Payload.toStdString();
}

class BridgeCommands : public BridgeFixture, public ::testing::WithParamInterface<CommandCase> {};

// Each case sends one command and expects exactly one report to the controller, with the right
// bytes, and then the matching state on the broker.
TEST_P(BridgeCommands, ACommandSwitchesTheReceiverAndItsStateEchoes)
{
    const CommandCase& c = GetParam();
    const QJsonObject light = receiver(QLatin1String(c.Device));
    // The command topic less its "/set" is the base that the other topics of the device hang on.
    const QString base = field(light, "command_topic").chopped(int(qstrlen("/set")));
    const int before = controller->SwitchCount;
    command(base + QLatin1String(c.Topic), c.Payload);
    // Checked without waiting, so command() has to return only after the bridge has dealt with the
    // message.
    EXPECT_EQ(controller->SwitchCount, before + 1);
    EXPECT_EQ(lastSwitch(*controller), c.Sent);
    // The state takes the way through the broker, so this one is waited for.
    EXPECT_TRUE(WaitFor([&] { return listener->last(base + QLatin1String(c.StateTopic)) == c.State; }));
}

// The second byte is twice the command, plus 1 for a learning receiver. On is command 17: 2 x 17 +
// 1 = 0x23 for Lamp, but 0x22 for Fan, which is no learning receiver. Off is command 0, so 0x01. A
// level is its own command: 9 gives 0x13, 16 gives 0x21 and 1 gives 0x03. The last case checks
// that a level also publishes "ON".
INSTANTIATE_TEST_SUITE_P(
    Bridge, BridgeCommands,
    ::testing::Values(CommandCase{"Kitchen Lamp", "/set", "ON", {0x05, 0x23, 0x05}, "/state", "ON"},
                      CommandCase{"Kitchen Lamp", "/set", "OFF", {0x05, 0x01, 0x05}, "/state", "OFF"},
                      CommandCase{"Kitchen Fan", "/set", "ON", {0x25, 0x22, 0x05}, "/state", "ON"},
                      CommandCase{"Kitchen Spot", "/brightness/set", "9", {0x07, 0x13, 0x05}, "/brightness", "9"},
                      CommandCase{"Hall Light", "/brightness/set", "16", {0x0C, 0x21, 0x05}, "/brightness", "16"},
                      CommandCase{"Hall Light", "/brightness/set", "1", {0x0C, 0x03, 0x05}, "/state", "ON"}),
    [](const auto& test) {
        // "Level" keeps the two kinds of command apart, as in KitchenLampON and HallLightLevel16.
        std::string name = std::string(test.param.Device) + (QByteArray(test.param.Topic).contains("brightness") ? "Level" : "") +
                           test.param.Payload.toStdString();
        // The names of test cases cannot contain spaces.
        std::erase(name, ' ');
        return name;
    });

// The controller runs a scene from its own memory, so the scene's items have to be written there
// before it is started. The test reads that memory after the command.
TEST_F(BridgeFixture, ASceneRunsWithItsTableWrittenFirst)
{
    const QString topic = field(config(QStringLiteral("scene"), QStringLiteral("Evening")), "command_topic");
    command(topic, "ON");
    // Scenes are counted from 0 in the controller; -1 means that none has run.
    EXPECT_EQ(controller->LastScene, 0);
    // Spot dimmed to 4: code 7, 0x80 + 2 x 4 + 1 (learning receiver).
    EXPECT_EQ(controller->SceneMemory[0], 0x07);
    EXPECT_EQ(controller->SceneMemory[1], 0x89);
}

// Sends payloads that are close to valid ones and then a single good command. If the controller
// has counted exactly one switching at the end, the others had no effect.
TEST_F(BridgeFixture, APayloadThatIsNoCommandIsIgnoredWithoutAnAnswer)
{
    const QString lamp = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic");
    const QString spot = field(config(QStringLiteral("light"), QStringLiteral("Kitchen Spot")), "command_topic");
    const QString spotLevel = spot.chopped(int(qstrlen("/set"))) + QStringLiteral("/brightness/set");
    // Made up from the lamp's base: the lamp's config names no such topic.
    const QString lampLevel = lamp.chopped(int(qstrlen("/set"))) + QStringLiteral("/brightness/set");
    const QString scene = field(config(QStringLiteral("scene"), QStringLiteral("Evening")), "command_topic");
    // 0 and 17 lie just outside the levels from 1 to 16, 8.5 and 8x begin like a valid number, and
    // "on" differs from the command only in its case. A scene knows no "OFF", and the last topic
    // belongs to no device.
    const struct {
        QString Topic;
        QByteArray Payload;
    } cases[] = {
        {lamp, "on"},       {lamp, "TOGGLE"}, {lamp, ""},      {lamp, "{\"state\":\"ON\"}"}, {spotLevel, "0"},
        {spotLevel, "17"},  {spotLevel, "8.5"}, {spotLevel, "-3"}, {spotLevel, "8x"},     {spotLevel, "255"},
        {lampLevel, "8"}, // Lamp is no dimmer: it has no level topic
        {scene, "OFF"},     {QStringLiteral("omnivel/light/nobody/set"), "ON"},
    };
    const int switches = controller->SwitchCount;
    // Counted so that silence can be checked as well: a payload that is no command must not bring
    // a message on the error topic.
    const std::size_t errors = listener->on(QStringLiteral("omnivel/error")).size();
    for (const auto& c : cases)
        listener->publish(c.Topic, c.Payload);
    // One client's messages arrive in order: once this one is done, the others were dealt with.
    command(spotLevel, "12");
    EXPECT_EQ(controller->SwitchCount, switches + 1);
    // Level 12 to the Spot: code 7 and 2 x 12 + 1 = 0x19, which shows that the one report came
    // from the good command.
    EXPECT_EQ(lastSwitch(*controller), (Report{0x07, 0x19, 0x05}));
    EXPECT_EQ(controller->LastScene, -1);
    EXPECT_EQ(listener->on(QStringLiteral("omnivel/error")).size(), errors);
}

// A command that cannot be sent is answered with its topic, its payload and the reason, so that
// the sender can tell which one failed. After the controller is back, commands work without a
// restart of the bridge.
TEST_F(BridgeFixture, AnUnpluggedControllerIsOfflineAndACommandIsAnsweredOnTheErrorTopic)
{
    const QString lamp = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic");
    onLink([c = controller] { c->unplug(); });
    ASSERT_TRUE(waitForStatus("offline"));
    const int switches = controller->SwitchCount;
    command(lamp, "ON");
    ASSERT_TRUE(WaitFor([&] { return !listener->on(QStringLiteral("omnivel/error")).empty(); }));
    const QJsonObject answer = QJsonDocument::fromJson(listener->on(QStringLiteral("omnivel/error")).back().Payload).object();
    EXPECT_EQ(field(answer, "topic"), lamp);
    EXPECT_EQ(field(answer, "payload"), QStringLiteral("ON"));
    EXPECT_EQ(field(answer, "error"), QStringLiteral("The Omnivel is not connected"));
    // Nothing may have reached the controller.
    EXPECT_EQ(controller->SwitchCount, switches);

    onLink([c = controller] { c->plugIn(); });
    ASSERT_TRUE(waitForStatus("online"));
    command(lamp, "ON");
    // Only one more than before the unplugging: the command that failed is not sent later.
    EXPECT_EQ(controller->SwitchCount, switches + 1);
}

// The test plays the other program by taking the lock that the bridge needs for each command.
TEST_F(BridgeFixture, ACommandWhileAnotherProgramHoldsTheControllerIsAnsweredAsBusy)
{
    const QString lamp = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic");
    // Made from the identity the bridge's link shows, so both compete for the same lock.
    ControllerLock other(bridge->link().Shown().Identity);
    // With 0 there is no waiting: the lock has to be free at this moment, between two commands.
    ASSERT_TRUE(other.tryAcquire(0));
    const int switches = controller->SwitchCount;
    command(lamp, "OFF");
    ASSERT_TRUE(WaitFor([&] { return !listener->on(QStringLiteral("omnivel/error")).empty(); }));
    EXPECT_EQ(field(QJsonDocument::fromJson(listener->on(QStringLiteral("omnivel/error")).back().Payload).object(), "error"),
              QStringLiteral("The Omnivel is busy with another program"));
    EXPECT_EQ(controller->SwitchCount, switches);
    other.release();
    command(lamp, "OFF");
    // The same command goes through once the lock is free, and the refused one was not kept for
    // later.
    EXPECT_EQ(controller->SwitchCount, switches + 1);
}

TEST_F(BridgeFixture, ABrokerThatComesBackGetsTheStatusAndEveryConfigAgain)
{
    broker.stop();
    ASSERT_TRUE(WaitFor([this] { return !bridge->client().isConnected(); }));
    QString why;
    // The broker keeps nothing (no persistence): what it has after this came from the bridge.
    ASSERT_TRUE(broker.start(&why)) << why.toStdString();
    // A new client, because the old one lost its connection with the broker and still remembers
    // the messages from before.
    listener = std::make_unique<TestMqttClient>(broker.port());
    ASSERT_TRUE(listener->connectAndListen());
    ASSERT_TRUE(waitForStatus("online"));
    ASSERT_TRUE(WaitFor([this] { return houseAnnounced(); }));
    // Topics alone would not show that the bridge has subscribed again, so a command is sent as
    // well.
    const int switches = controller->SwitchCount;
    command(field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic"), "ON");
    EXPECT_EQ(controller->SwitchCount, switches + 1);
}

// Changes the saved house while the bridge runs. An id must survive both a new name and a new
// place in the room, or the hub would take the receiver for another one.
TEST_F(BridgeFixture, ASavedHouseIsRepublishedWithTheSameIdsAndADeletedDeviceIsRemoved)
{
    // Topics and ids are noted before the save, since the lamp can no longer be found by its label
    // afterwards.
    const QString lampTopic = configTopic(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp"));
    const QString lampSensor = configTopic(QStringLiteral("sensor"), QStringLiteral("Kitchen Lamp next switching"));
    const QString spotTopic = configTopic(QStringLiteral("light"), QStringLiteral("Kitchen Spot"));
    const QString spotId = field(config(QStringLiteral("light"), QStringLiteral("Kitchen Spot")), "unique_id");
    const QString hallId = field(config(QStringLiteral("light"), QStringLiteral("Hall Light")), "unique_id");
    const QString fanId = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Fan")), "unique_id");

    // Set up before the save, so that the reload cannot slip past it.
    QSignalSpy reloaded(bridge.get(), &Bridge::houseReloaded);
    {
        // As the program saves: Lamp deleted (Spot and Fan move up), Spot renamed.
        TLoadSave store(dir.path());
        ASSERT_TRUE(store.DeleteDevice(0, 0));
        // Slot 0 is the Spot by now, as the deletion moved it up.
        store.Rooms[0].Devices[0].Name = QStringLiteral("Reading spot");
        ASSERT_TRUE(store.SaveAll().empty());
    }
    // The lamp's two configs must be cleared with an empty message, and the renamed Spot must be
    // there. Waiting for all three together avoids looking at a half-published house.
    ASSERT_TRUE(WaitFor([&] {
        return listener->last(lampTopic) == QByteArray() && listener->last(lampSensor) == QByteArray()
            && !configTopic(QStringLiteral("light"), QStringLiteral("Kitchen Reading spot")).isEmpty();
    }));
    EXPECT_TRUE(reloaded.count() >= 1 && reloaded.back().at(0).toBool());
    // The same topic under a new label: the config was replaced in place, not removed and added.
    EXPECT_EQ(configTopic(QStringLiteral("light"), QStringLiteral("Kitchen Reading spot")), spotTopic);
    EXPECT_EQ(field(config(QStringLiteral("light"), QStringLiteral("Kitchen Reading spot")), "unique_id"), spotId);
    EXPECT_EQ(field(config(QStringLiteral("light"), QStringLiteral("Hall Light")), "unique_id"), hallId);
    EXPECT_EQ(field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Fan")), "unique_id"), fanId);
    // Spot, Fan and Hall Light are left; a fourth would be the lamp or a second copy of the Spot.
    EXPECT_EQ(listener->liveTopics(QStringLiteral("homeassistant/light/")).size() + listener->liveTopics(QStringLiteral("homeassistant/switch/")).size(), 3u);

    // Commands follow the device to its new place.
    command(field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Fan")), "command_topic"), "ON");
    // Fan's own code 0x25 shows that the topic is not tied to the slot Fan had before.
    EXPECT_EQ(lastSwitch(*controller), (Report{0x25, 0x22, 0x05}));
}

// A folder that cannot be read must not empty the hub. The bridge reports the failure, on its own
// channel and on the broker, and goes on with the house it already had.
TEST_F(BridgeFixture, ADamagedFolderIsReportedAndTheLastGoodHouseStaysPublished)
{
    QStringList reports;
    bridge->Report = [&](const QString& message) { reports << message; };
    QSignalSpy reloaded(bridge.get(), &Bridge::houseReloaded);
    {
        // The block closes the file, so the damaged content is written out before the wait starts.
        QFile main(dir.filePath(QString::fromLatin1(kConfigFileName)));
        ASSERT_TRUE(main.open(QIODevice::WriteOnly | QIODevice::Truncate));
        main.write("this is no house");
    }
    ASSERT_TRUE(WaitFor([&] { return reloaded.count() > 0; }));
    // The signal's argument tells whether the reload worked.
    EXPECT_FALSE(reloaded.back().at(0).toBool());
    // Asserted, since back() below needs a report to look at.
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.back().contains(QString::fromLatin1(kConfigFileName))) << reports.back().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !listener->on(QStringLiteral("omnivel/error")).empty(); }));
    // Every subscriber reads it: the file is named, the folder's path (the user's name) is not.
    const QByteArray published = listener->on(QStringLiteral("omnivel/error")).back().Payload;
    EXPECT_TRUE(published.contains(kConfigFileName)) << published.toStdString();
    EXPECT_FALSE(published.contains(dir.path().toUtf8())) << published.toStdString();
    // The folder may have a second spelling when its path goes through a link, so the resolved
    // path must not appear either.
    EXPECT_FALSE(published.contains(QDir(dir.path()).canonicalPath().toUtf8())) << published.toStdString();
    EXPECT_TRUE(houseAnnounced());
    // The house as it was still works.
    command(field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic"), "ON");
    EXPECT_EQ(lastSwitch(*controller), (Report{0x05, 0x23, 0x05}));
}

// A broker hands a retained command to whoever subscribes, so a restarted bridge gets it again,
// possibly days later. It must be carried out when it is sent and ignored when it is only handed
// over.
TEST_F(BridgeFixture, ARetainedCommandIsCarriedOutWhenItIsSentButNotAgainAtTheNextStart)
{
    const QString lamp = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic");
    const QString spotLevel = field(config(QStringLiteral("light"), QStringLiteral("Kitchen Spot")), "brightness_command_topic");
    const QString scene = field(config(QStringLiteral("scene"), QStringLiteral("Evening")), "command_topic");
    // One kind of command each: on/off, level and scene.
    const struct {
        QString Topic;
        QByteArray Payload;
    } kept[] = {{lamp, "OFF"}, {spotLevel, "3"}, {scene, "ON"}};
    for (const auto& c : kept) {
        // A new spy for each message, set up before the publishing, so that it counts this command
        // and not the one before.
        QSignalSpy handled(bridge.get(), &Bridge::commandHandled);
        listener->publish(c.Topic, c.Payload, true);
        ASSERT_TRUE(WaitFor([&] { return handled.count() > 0; })) << c.Topic.toStdString();
    }
    bridge->stop();
    // Destroyed and not only stopped, so that the next start cannot draw on what this bridge
    // remembers.
    bridge.reset();
    ASSERT_TRUE(waitForStatus("offline"));
    startBridge();
    ASSERT_TRUE(waitForStatus("online"));
    // The broker hands the kept commands over at the subscription, before this one.
    command(lamp, "ON");
    // The new start brings a new simulated controller that counts from zero. The 1 is the command
    // just sent; the kept "OFF" and level would make it more.
    EXPECT_EQ(controller->SwitchCount, 1);
    EXPECT_EQ(lastSwitch(*controller), (Report{0x05, 0x23, 0x05}));
    // Still -1, so the kept scene command did not run either.
    EXPECT_EQ(controller->LastScene, -1);
}

// A scene's items as the house saves them, and the state each leaves on the broker.
struct SceneStateCase {
    // One row is one expected state. Room, Index and Command are the scene item that is to cause
    // it.
    const char* Device;
    int Room, Index, Command;
    const char* StateTopic;
    QByteArray State;
};

TEST_F(BridgeFixture, AScenePublishesTheStatesItsItemsSet)
{
    // The Spot stands here twice because a level leaves two states, the level and "ON". The scene
    // thus holds its item twice, with the same command.
    const SceneStateCase cases[] = {
        {"Kitchen Spot", 0, 1, 4, "/brightness", "4"}, {"Kitchen Spot", 0, 1, 4, "/state", "ON"},
        {"Kitchen Lamp", 0, 0, 0, "/state", "OFF"},    {"Kitchen Fan", 0, 2, 17, "/state", "ON"},
        {"Hall Light", 1, 0, 17, "/state", "ON"},
    };
    // Set up before the save, so that the wait below is for the reload this save causes.
    QSignalSpy reloaded(bridge.get(), &Bridge::houseReloaded);
    {
        TLoadSave store(dir.path());
        // Row i becomes item i of the scene, so the order of the table is the order in the scene.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            ASSERT_TRUE(SetSceneItem(store, store.Scenes[0], static_cast<int>(i), {cases[i].Room, cases[i].Index, cases[i].Command}));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    ASSERT_TRUE(WaitFor([&] { return reloaded.count() > 0; }));
    // Lamp on first, so that the scene's "off" is a change to see.
    command(field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic"), "ON");
    // Sent as a single command; the states of four receivers must follow from it.
    command(field(config(QStringLiteral("scene"), QStringLiteral("Evening")), "command_topic"), "ON");
    for (const SceneStateCase& c : cases) {
        // Cuts the four characters of "/set" to get the device's base topic.
        const QString base = field(receiver(QLatin1String(c.Device)), "command_topic").chopped(4);
        EXPECT_TRUE(WaitFor([&] { return listener->last(base + QLatin1String(c.StateTopic)) == c.State; }))
            << c.Device << c.StateTopic;
    }
}

// The controller runs its timer program by itself, so the bridge works out from the clock what has
// fired. The test replaces that clock and moves it past one action after the other: 07:29, 07:31
// and 07:50.
TEST_F(BridgeFixture, ATimerActionThatHasFiredPublishesTheStateItSet)
{
    // Lamp on at 07:30 every day (the fixture's); scene Evening (Spot to 4) at 07:45.
    QSignalSpy reloaded(bridge.get(), &Bridge::houseReloaded);
    {
        TLoadSave store(dir.path());
        store.TimerActions.AddIfAbsent(TimerAction(17, 0, 13, 255, 7, 45, 17));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    ASSERT_TRUE(WaitFor([&] { return reloaded.count() > 0; }));
    const QString lamp = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic").chopped(4);
    const QString spot = field(config(QStringLiteral("light"), QStringLiteral("Kitchen Spot")), "command_topic").chopped(4);
    // Two days ahead, so the pretended times lie after anything the bridge has seen on the real
    // clock.
    const QDate day = QDate::currentDate().addDays(2);
    bridge->Now = [day] { return QDateTime(day, QTime(7, 29)); };
    // Brings the bridge to 07:29 first. Without this step the next refresh would start from the
    // real time and not from just before the action.
    bridge->refreshSensors();
    // The commands set the opposite of what the timers will: off against on, and 12 against 4. A
    // state that changes later can then only come from a timer.
    command(lamp + QStringLiteral("/set"), "OFF");
    command(spot + QStringLiteral("/brightness/set"), "12");
    ASSERT_TRUE(WaitFor([&] { return listener->last(lamp + QStringLiteral("/state")) == "OFF"; }));

    bridge->Now = [day] { return QDateTime(day, QTime(7, 31)); };
    // From 07:29 to 07:31 only the lamp's action at 07:30 falls due.
    bridge->refreshSensors();
    EXPECT_TRUE(WaitFor([&] { return listener->last(lamp + QStringLiteral("/state")) == "ON"; }));
    // Still the level from the command, because the scene at 07:45 has not come yet.
    EXPECT_EQ(listener->last(spot + QStringLiteral("/brightness")), QByteArray("12"));

    bridge->Now = [day] { return QDateTime(day, QTime(7, 50)); };
    // From 07:31 to 07:50 the scene at 07:45 falls due, and its item sets the Spot to 4.
    bridge->refreshSensors();
    EXPECT_TRUE(WaitFor([&] { return listener->last(spot + QStringLiteral("/brightness")) == "4"; }));
}

// The broker starts empty and nobody sends a new command, so the states can only come from the
// bridge's own memory.
TEST_F(BridgeFixture, ABrokerThatForgotEverythingGetsTheStatesAgain)
{
    const QString lamp = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic").chopped(4);
    const QString spot = field(config(QStringLiteral("light"), QStringLiteral("Kitchen Spot")), "command_topic").chopped(4);
    command(lamp + QStringLiteral("/set"), "ON");
    command(spot + QStringLiteral("/brightness/set"), "6");
    broker.stop();
    ASSERT_TRUE(WaitFor([this] { return !bridge->client().isConnected(); }));
    QString why;
    ASSERT_TRUE(broker.start(&why)) << why.toStdString();
    listener = std::make_unique<TestMqttClient>(broker.port());
    ASSERT_TRUE(listener->connectAndListen());
    // Level and on/off state are separate topics, so the Spot has to be right on both.
    EXPECT_TRUE(WaitFor([&] {
        return listener->last(lamp + QStringLiteral("/state")) == "ON" && listener->last(spot + QStringLiteral("/state")) == "ON"
            && listener->last(spot + QStringLiteral("/brightness")) == "6";
    }));
}

// The hub says "online" on its status topic when it starts. The connection to the broker never
// breaks here, so this message alone has to set off the announcement.
TEST_F(BridgeFixture, TheHubsBirthMessageMakesTheBridgeAnnounceTheHouseAgain)
{
    const QString lamp = configTopic(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp"));
    const QString lampState = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "state_topic");
    command(field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic"), "ON");
    // One config, one state and the bridge's status stand for the three kinds of message that must
    // come again. The config is copied now, to be compared with the repeated one.
    const struct {
        QString Topic;
        QByteArray Payload;
    } announced[] = {{lamp, *listener->last(lamp)}, {lampState, "ON"}, {QStringLiteral("omnivel/status"), "online"}};
    // The retained messages are already there with the right content, so only a higher count shows
    // that they were sent again.
    std::vector<std::size_t> before;
    for (const auto& a : announced)
        before.push_back(listener->on(a.Topic).size());
    listener->publish(QStringLiteral("homeassistant/status"), "online");
    for (std::size_t i = 0; i < std::size(announced); ++i) {
        EXPECT_TRUE(WaitFor([&] {
            const auto seen = listener->on(announced[i].Topic);
            // The content must also be unchanged: announcing again is no reset.
            return seen.size() > before[i] && seen.back().Payload == announced[i].Payload;
        })) << announced[i].Topic.toStdString();
    }
}

// The payload is 70001 bytes long and ends in a level that would be valid. The size alone must
// keep it from being carried out.
TEST_F(BridgeFixture, APayloadOverTheLimitIsIgnoredUnread)
{
    const QString spotLevel = field(config(QStringLiteral("light"), QStringLiteral("Kitchen Spot")), "brightness_command_topic");
    const int switches = controller->SwitchCount;
    // A level the parser would take once the spaces are trimmed off.
    listener->publish(spotLevel, QByteArray(70000, ' ') + "8");
    command(spotLevel, "12");
    // One switching for two messages, and the report below carries level 12, so it was the second.
    EXPECT_EQ(controller->SwitchCount, switches + 1);
    EXPECT_EQ(lastSwitch(*controller), (Report{0x07, 0x19, 0x05}));
}

// A slider at the hub can send levels faster than the controller takes them. For each receiver,
// only the newest of the waiting commands matters, and the test floods one receiver to see the
// older ones dropped.
TEST_F(BridgeFixture, CommandsStillWaitingForOneReceiverAreMergedAndTheNewestIsSent)
{
    const QString spot = field(config(QStringLiteral("light"), QStringLiteral("Kitchen Spot")), "command_topic").chopped(4);
    const QString lamp = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic");
    constexpr int kFlood = 400;
    const int switches = controller->SwitchCount;
    // The commands are published directly and not through command(), which would wait for each one
    // and leave nothing to merge.
    QSignalSpy handled(bridge.get(), &Bridge::commandHandled);
    for (int i = 0; i < kFlood; ++i)
        listener->publish(spot + QStringLiteral("/brightness/set"), QByteArray::number(i % 16 + 1));
    listener->publish(lamp, "ON");
    // The bridge's event loop does not run meanwhile: once the broker has passed the last one
    // on, the whole flood waits at the bridge's door.
    const QDeadlineTimer limit(kEventLimitMs);
    // A plain loop on purpose: WaitFor would let the bridge handle messages one by one as they
    // arrive.
    while (listener->on(lamp).empty() && !limit.hasExpired())
        std::this_thread::yield();
    // The lamp's command was published last, so once it has been handled the flood before it has
    // been dealt with too.
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(handled.begin(), handled.end(), [&](const QList<QVariant>& h) { return h.at(0).toString() == lamp; });
    }));
    // The lamp's command was not swallowed by the merging, which goes by receiver.
    EXPECT_EQ(lastSwitch(*controller), (Report{0x05, 0x23, 0x05}));
    // The newest level is the one sent last to the Spot.
    EXPECT_TRUE(WaitFor([&] { return listener->last(spot + QStringLiteral("/brightness")) == QByteArray::number((kFlood - 1) % 16 + 1); }));
    // Fewer than 100 reports for 401 commands. The bound is loose because the messages may reach
    // the bridge in several portions, each with a report of its own.
    EXPECT_LT(controller->SwitchCount - switches, kFlood / 4) << "one report per receiver for what waited together";
}

} // namespace

namespace {

// A controller that hangs may hold up the commands but not the bridge's talk with the broker. The
// write is held until the test ends it, so what happens in between is certain to happen during the
// hang.
TEST_F(BridgeFixture, WhileAWriteHangsTheBridgeKeepsServingTheBrokerAndThenNamesTheControllerThatDoesNotAnswer)
{
    const QString lamp = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "command_topic");
    const QString lampState = field(config(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp")), "state_topic");
    const QString light = field(receiver(QStringLiteral("Hall Light")), "command_topic");
    const QString lampConfig = configTopic(QStringLiteral("switch"), QStringLiteral("Kitchen Lamp"));
    // Compared at the end, to show that the failed command published no state.
    const std::size_t lampStates = listener->on(lampState).size();
    // Longer than any test: only EndHangs ends it.
    onLink([c = controller] { c->Faults.HangWritesMs = 600000; });
    QSignalSpy handled(bridge.get(), &Bridge::commandHandled);
    listener->publish(lamp, "ON");
    // The hang has to be under way before the rest is tried, or the answers would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return controller->HangingWrites() == 1; }));

    // The hub starting again is answered while the write still hangs, and a second
    // receiver's command is taken.
    const std::size_t configs = listener->on(lampConfig).size();
    listener->publish(QStringLiteral("homeassistant/status"), "online");
    // A growing count, since the retained config from before would satisfy a look at the content.
    EXPECT_TRUE(WaitFor([&] { return listener->on(lampConfig).size() > configs; }));
    listener->publish(light, "ON");
    // Still one: the second command waits its turn and is not written beside the first.
    EXPECT_EQ(controller->HangingWrites(), 1);
    // Neither command counts as handled while the outcome of its write is open.
    EXPECT_TRUE(handled.isEmpty());

    controller->EndHangs();
    ASSERT_TRUE(WaitFor([&] { return handled.count() >= 2; }));
    // In the order they came, each named as a controller that does not answer.
    ASSERT_TRUE(WaitFor([&] { return listener->on(QStringLiteral("omnivel/error")).size() >= 2; }));
    // A copy taken once, so that the size and the two entries are checked on the same list.
    const auto answers = listener->on(QStringLiteral("omnivel/error"));
    ASSERT_EQ(answers.size(), 2u);
    const QString topics[] = {lamp, light};
    for (std::size_t i = 0; i < 2; ++i) {
        const QJsonObject answer = QJsonDocument::fromJson(answers[i].Payload).object();
        EXPECT_EQ(field(answer, "topic"), topics[i]);
        // Not the text for an unplugged controller: this one is there but gives no answer, and the
        // message has to say which it was.
        EXPECT_EQ(field(answer, "error"), QStringLiteral("The Omnivel is connected but does not answer"));
    }
    // The signal's arguments are the command's topic and whether it worked.
    EXPECT_EQ(handled.at(0).at(0).toString(), lamp);
    EXPECT_FALSE(handled.at(0).at(1).toBool());
    // A controller that does not answer counts as offline, the same as one that is unplugged.
    ASSERT_TRUE(waitForStatus("offline"));
    // Not sent, so no state for it.
    EXPECT_EQ(listener->on(lampState).size(), lampStates);
}

} // namespace
