// The ids the hub knows a house's entities by: what they stay through and what clears them.
#include "BridgeHouseFixture.h"
#include "CaseNames.h"
#include "Waiting.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <vector>

namespace {

// Runs the bridge against a broker that still holds an earlier run's retained messages, and checks
// which entity ids survive and which configs are cleared. The listener stays connected across both
// runs, so what it heard is the evidence: liveConfigs collects the config topics still standing,
// uniqueIds reads the ids out of them, and announcedAgain compares message counts with those of
// the first run. In both tests the first bridge must be stopped and its "offline" seen before
// anything is changed, or its status could be taken for the next one's.
std::vector<QString> liveConfigs(const TestMqttClient& listener)
{
    std::vector<QString> topics;
    for (const char* component : {"light", "switch", "sensor", "scene", "binary_sensor"})
        for (const QString& topic : listener.liveTopics(QStringLiteral("homeassistant/%1/").arg(QLatin1String(component))))
            topics.push_back(topic);
    return topics;
}

// A set drops duplicates, so a size of ten also proves that the ten configs have ids of their own.
std::set<QString> uniqueIds(const TestMqttClient& listener)
{
    std::set<QString> ids;
    for (const QString& topic : liveConfigs(listener))
        ids.insert(QJsonDocument::fromJson(*listener.last(topic)).object().value(QStringLiteral("unique_id")).toString());
    return ids;
}

// Every live config came again after `heardBefore` messages on its topic: the retained ones of
// the first run alone would pass for the second run's.
bool announcedAgain(const TestMqttClient& listener, const std::map<QString, std::size_t>& heardBefore)
{
    const std::vector<QString> topics = liveConfigs(listener);
    // Four receivers, a next-switching sensor for each of them, one scene and the connected
    // sensor: 4 + 4 + 1 + 1 = 10. Configs of the first run left standing beside new ones would
    // push the count over ten.
    if (topics.size() != 10)
        return false;
    for (const QString& topic : topics) {
        const auto before = heardBefore.find(topic);
        // A topic that was not live in the first run counts as 0, so one message is enough for it.
        // A known topic needs more than it had before.
        if (listener.on(topic).size() <= (before == heardBefore.end() ? 0 : before->second))
            return false;
    }
    return true;
}

// What happens between two runs of the bridge.
enum class Between { FolderMoved, ControllerReplaced };

// SameIds says whether the second run must announce exactly the first run's ids.
struct IdCase {
    const char* Name;
    Between What;
    bool SameIds;
};

void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BridgeIds : public BridgeFixture, public ::testing::WithParamInterface<IdCase> {};

TEST_P(BridgeIds, IdsFollowTheControllerAndOnlyTheCurrentOnesStayAnnounced)
{
    const std::set<QString> before = uniqueIds(*listener);
    ASSERT_EQ(before.size(), 10u);
    // Counted while the first run's configs stand, before the stop, as the mark that the second
    // run's messages have to pass.
    std::map<QString, std::size_t> heardBefore;
    for (const QString& topic : liveConfigs(*listener))
        heardBefore[topic] = listener->on(topic).size();
    bridge->stop();
    bridge.reset();
    // Waited for, so that the "online" awaited further down can only be the second run's.
    ASSERT_TRUE(waitForStatus("offline"));

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QString folder = dir.path();
    std::shared_ptr<SimulatedController> same = controller;
    switch (GetParam().What) {
    case Between::FolderMoved:
        // As a restore in another place or a copy on a new PC: same controller, another path.
        folder = elsewhere.filePath(QStringLiteral("restored"));
        // The target is a new name inside the other temporary folder, because a rename onto a
        // folder that exists can fail.
        ASSERT_TRUE(QDir().rename(dir.path(), folder));
        break;
    case Between::ControllerReplaced:
        same = std::make_shared<SimulatedController>();
        // The fourth byte brings the sum of the four to 255 in its low byte: 0x0A + 0xBC + 0xDE is
        // 420, its low byte 164, and 255 - 164 is 91. The first three bytes are what shows in the
        // ids, as "0abcde".
        same->AddressBytes = {0x0A, 0xBC, 0xDE, static_cast<std::uint8_t>(255 - ((0x0A + 0xBC + 0xDE) & 0xFF))};
        break;
    }
    startBridge(folder, same);
    ASSERT_TRUE(waitForStatus("online"));
    // Announced again and whatever is not the house's now cleared: ten configs live.
    ASSERT_TRUE(WaitFor([&] { return houseAnnounced(); }));
    ASSERT_TRUE(WaitFor([&] { return announcedAgain(*listener, heardBefore); })) << uniqueIds(*listener).size();
    const std::set<QString> after = uniqueIds(*listener);
    // Compared with the expectation and not just for equality, so a replaced controller that kept
    // the old ids fails too.
    EXPECT_EQ(after == before, GetParam().SameIds);
    if (!GetParam().SameIds) {
        for (const QString& id : after)
            EXPECT_TRUE(id.startsWith(QStringLiteral("omnivel_0abcde_"))) << id.toStdString();
    }
    if (GetParam().What == Between::FolderMoved) {
        // Moved back because the fixture's temporary folder removes itself by its original path.
        ASSERT_TRUE(QDir().rename(folder, dir.path()));
    }
}

INSTANTIATE_TEST_SUITE_P(Bridge, BridgeIds,
                         ::testing::Values(IdCase{"the folder moved", Between::FolderMoved, true},
                                           IdCase{"the controller replaced", Between::ControllerReplaced, false}),
                         [](const auto& test) { return CaseName(test.param.Name); });

// The messages are planted while no bridge runs, so whatever clears them must be the bridge
// started afterwards. It has to tell its own house's old configs from those of another house that
// look alike except for the id.
TEST_F(BridgeFixture, AnEarlierVersionsConfigsOfThisHouseAreClearedAndAnotherHousesStay)
{
    bridge->stop();
    bridge.reset();
    ASSERT_TRUE(waitForStatus("offline"));
    // As an earlier version announced this house (its id made from the folder's path), and a
    // house of someone else on the same broker.
    const QByteArray oldLamp = R"({"name":"Kitchen Lamp","unique_id":"omnivel_1a2b3c4d_5","command_topic":"omnivel/light/1a2b3c4d_5/set"})";
    const QByteArray oldSensor = R"({"name":"Kitchen Lamp next switching","unique_id":"omnivel_1a2b3c4d_5_next"})";
    const QByteArray oldScene = R"({"name":"Evening","unique_id":"omnivel_1a2b3c4d_scene1"})";
    const QByteArray otherLamp = R"({"name":"Attic Lamp","unique_id":"omnivel_99aa99aa_5"})";
    const QByteArray otherScene = R"({"name":"Morning","unique_id":"omnivel_99aa99aa_scene1"})";
    const struct {
        const char* Topic;
        QByteArray Payload;
        bool Cleared;
    } retained[] = {
        {"homeassistant/light/omnivel_1a2b3c4d_5/config", oldLamp, true},
        {"omnivel/light/1a2b3c4d_5/state", "ON", true},
        {"homeassistant/sensor/omnivel_1a2b3c4d_5_next/config", oldSensor, true},
        {"omnivel/light/1a2b3c4d_5/next", "unknown", true},
        {"homeassistant/scene/omnivel_1a2b3c4d_scene1/config", oldScene, true},
        {"homeassistant/light/omnivel_99aa99aa_5/config", otherLamp, false},
        {"homeassistant/scene/omnivel_99aa99aa_scene1/config", otherScene, false},
    };
    for (const auto& r : retained)
        listener->publish(QLatin1String(r.Topic), r.Payload, true);
    // Entry 6 is the last one published. Messages of one client arrive in order, so once it is
    // back the broker has the others as well.
    ASSERT_TRUE(WaitFor([&] { return listener->last(QLatin1String(retained[6].Topic)) == otherScene; }));
    startBridge();
    ASSERT_TRUE(waitForStatus("online"));
    ASSERT_TRUE(WaitFor([&] {
        // An empty retained payload is how MQTT removes a retained message. The comparison asks
        // for an empty message that was really heard; a topic with no message at all would not
        // pass.
        for (const auto& r : retained)
            if (r.Cleared && listener->last(QLatin1String(r.Topic)) != QByteArray())
                return false;
        return true;
    }));
    // Looked at after the clearing has been seen, since before that an untouched topic would prove
    // nothing.
    for (const auto& r : retained) {
        if (!r.Cleared) {
            EXPECT_EQ(listener->last(QLatin1String(r.Topic)), r.Payload) << r.Topic;
        }
    }
}

} // namespace
