/*
 * Gives each bridge test a running chain from a house on disk, through the bridge, to an MQTT
 * broker and a client that records what is published. SetUp builds the chain in the order of its
 * dependencies and returns once the whole house is announced. Tests then act through the command
 * helper or on the simulated controller, and look up results among the topics the listener has
 * recorded. The discovery lookups and the waits all read that one record.
 */
#include "BridgeHouseFixture.h"

#include "device/MyDevFunctions.h"

#include "TimerActions.h"
#include "Waiting.h"

#include "core/LoadSave.h"
#include "core/SceneData.h"

#include <QJsonDocument>
#include <QSignalSpy>

// The device table decides what houseAnnounced expects: Spot and Light are dimmable and count as
// the two lights, Lamp and Fan as the two switches, and New with code -1 as neither. A change here
// needs new counts there.
void BridgeFixture::WriteHouse(const QString& folder)
{
    TLoadSave store(folder);
    store.Rooms[0].Name = QStringLiteral("Kitchen");
    store.Rooms[0].ImageIndex = -1;
    const struct {
        int Room, Device;
        const char* Name;
        int Code;
        bool CodeWheel, Dimmable;
    } devices[] = {
        {0, 0, "Lamp", 5, false, false}, {0, 1, "Spot", 7, false, true}, {0, 2, "Fan", 0x25, true, false},
        {0, 3, "New", -1, false, false}, {1, 0, "Light", 12, false, true},
    };
    store.Rooms[1].Name = QStringLiteral("Hall");
    store.Rooms[1].ImageIndex = -1;
    for (const auto& d : devices) {
        DeviceRecord& r = store.Rooms[static_cast<std::size_t>(d.Room)].Devices[static_cast<std::size_t>(d.Device)];
        r.Name = QString::fromLatin1(d.Name);
        r.ImageIndex = -1;
        r.Code = d.Code;
        r.IsCodeWheel = d.CodeWheel ? 1 : 0;
        r.IsDimmable = d.Dimmable ? 1 : 0;
        r.DimLevel = 8;
    }
    store.Scenes[0].Name = QStringLiteral("Evening");
    ASSERT_TRUE(SetSceneItem(store, store.Scenes[0], 0, {0, 1, 4}));
    // Room 0, device 0 at 7:30; month 13 and day 255 make it every day of every month.
    store.TimerActions.AddIfAbsent(TimerAction(0, 0, 13, 255, 7, 30, 17));
    ASSERT_TRUE(store.SaveAll().empty());
}

void BridgeFixture::SetUp()
{
    if (MosquittoBroker::Program().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(dir.isValid());
    WriteHouse(dir.path());
    QString why;
    ASSERT_TRUE(broker.start(&why)) << why.toStdString();
    listener = std::make_unique<TestMqttClient>(broker.port());
    // The listener connects before the bridge starts, so it is there for the bridge's first
    // messages.
    ASSERT_TRUE(listener->connectAndListen());
    startBridge();
    ASSERT_TRUE(waitForStatus("online"));
    ASSERT_TRUE(WaitFor([this] { return houseAnnounced(); }));
}

void BridgeFixture::TearDown()
{
    // GoogleTest calls TearDown even after SetUp skipped or failed, when there may be no bridge
    // yet.
    if (bridge)
        bridge->stop();
    bridge.reset();
    listener.reset();
}

// The new Bridge is built before the assignment destroys an old one, so both exist for a moment
// unless the old one was reset first.
void BridgeFixture::startBridge(const QString& folder, std::shared_ptr<SimulatedController> reused)
{
    BridgeSettings settings;
    settings.Mqtt.Host = QStringLiteral("127.0.0.1");
    settings.Mqtt.Port = broker.port();
    // A broker that comes back is found soon; the doubling and its cap stay as in service.
    settings.Mqtt.ReconnectMinMs = 50;
    // From 50 ms, doubling gives 100, 200 and then 400, where the cap holds.
    settings.Mqtt.ReconnectMaxMs = 400;
    settings.Folder = folder.isEmpty() ? dir.path() : folder;
    settings.BusyWaitMs = 100;
    settings.ReloadDebounceMs = 50;
    auto backend = std::make_unique<SimulatedHidBackend>();
    if (reused)
        backend->addController(std::move(reused));
    else
        backend->addController();
    // Must be fetched before the backend is moved into the bridge, which leaves the local pointer
    // null.
    controller = backend->controllers().front();
    bridge = std::make_unique<Bridge>(settings, std::move(backend));
    QString error;
    ASSERT_TRUE(bridge->start(&error)) << error.toStdString();
}

// Matches the label inside each config, ignoring case, and returns the first hit or an empty
// string.
QString BridgeFixture::configTopic(const QString& component, const QString& name) const
{
    for (const QString& topic : listener->liveTopics(QStringLiteral("homeassistant/%1/").arg(component))) {
        const QJsonObject object = QJsonDocument::fromJson(*listener->last(topic)).object();
        if (BridgeConfigLabel(object).compare(name, Qt::CaseInsensitive) == 0)
            return topic;
    }
    return {};
}

QJsonObject BridgeFixture::config(const QString& component, const QString& name) const
{
    const QString topic = configTopic(component, name);
    return topic.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(*listener->last(topic)).object();
}

QJsonObject BridgeFixture::receiver(const QString& name) const
{
    const QJsonObject light = config(QStringLiteral("light"), name);
    return light.isEmpty() ? config(QStringLiteral("switch"), name) : light;
}

bool BridgeFixture::houseAnnounced() const
{
    const std::vector<QString> sensors = listener->liveTopics(QStringLiteral("homeassistant/sensor/"));
    if (listener->liveTopics(QStringLiteral("homeassistant/light/")).size() != 2
        || listener->liveTopics(QStringLiteral("homeassistant/switch/")).size() != 2 || sensors.size() != 4
        || listener->liveTopics(QStringLiteral("homeassistant/scene/")).size() != 1
        || listener->liveTopics(QStringLiteral("homeassistant/binary_sensor/")).size() != 1)
        return false;
    // A sensor's state follows its config: the house is announced once every state is there too.
    for (const QString& topic : sensors) {
        const QJsonObject sensor = QJsonDocument::fromJson(listener->last(topic).value_or(QByteArray())).object();
        if (!listener->last(sensor.value(QStringLiteral("state_topic")).toString()))
            return false;
    }
    return true;
}

// The spy exists before the message is sent, so the signal cannot be missed. It counts any handled
// command, so an earlier one still under way would end the wait too soon.
void BridgeFixture::command(const QString& topic, const QByteArray& payload)
{
    QSignalSpy handled(bridge.get(), &Bridge::commandHandled);
    listener->publish(topic, payload);
    ASSERT_TRUE(WaitFor([&] { return handled.count() > 0; })) << topic.toStdString() << " " << payload.toStdString();
}

void BridgeFixture::onLink(std::function<void()> work)
{
    bridge->link().Post(std::move(work));
}

// Looks at the last recorded status, so one that already matches ends the wait at once.
bool BridgeFixture::waitForStatus(const QByteArray& status) const
{
    return WaitFor([&] { return listener->last(QStringLiteral("omnivel/status")) == status; });
}
