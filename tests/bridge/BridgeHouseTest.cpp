// What the bridge announces for a house, without a broker.
#include "TimerActions.h"

#include "bridge/BridgeHouse.h"
#include "core/LoadSave.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fills a house in memory, has the bridge's announcements built from it and checks the messages
// without sending them. SetUp makes a store over a temporary folder with one named room, addDevice
// fills slots of that room, and build turns the store into a BridgeHouse as of the fixed moment in
// now. uniqueId then finds an entity among the retained messages by its label. A test has to fill
// the store before it calls build, because the checks read only the BridgeHouse that build
// returned.
class BridgeHouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<TLoadSave>(dir.path());
        store->Rooms[0].Name = QStringLiteral("Garden");
        store->Rooms[0].ImageIndex = -1;
    }
    void addDevice(int index, const QString& name, int code, bool codeWheel = true)
    {
        DeviceRecord& d = store->Rooms[0].Devices[static_cast<std::size_t>(index)];
        d.Name = name;
        d.ImageIndex = -1;
        d.Code = code;
        d.IsCodeWheel = codeWheel ? 1 : 0;
    }
    BridgeHouse build() const
    {
        return BuildBridgeHouse(*store, QStringLiteral("h0use"), BridgeTopics{}, now, QTimeZone::systemTimeZone());
    }
    // Only light and switch topics are searched, so a device's sensor cannot answer for it. An
    // empty string means that no such receiver was announced, which the test of the device without
    // a code relies on.
    QString uniqueId(const BridgeHouse& house, const QString& name) const
    {
        for (const auto& [topic, payload] : house.Retained) {
            const QJsonObject o = QJsonDocument::fromJson(payload).object();
            if ((topic.startsWith(QStringLiteral("homeassistant/light/")) || topic.startsWith(QStringLiteral("homeassistant/switch/")))
                && BridgeConfigLabel(o) == name)
                return o.value(QStringLiteral("unique_id")).toString();
        }
        return {};
    }

    // Declared before the store, so that it is destroyed after it and the folder outlives its
    // user.
    QTemporaryDir dir;
    std::unique_ptr<TLoadSave> store;
    // Noon on a fixed day, so that 13:05 on 15 December is still ahead whenever the test runs.
    QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(12, 0), QTimeZone::systemTimeZone());
};

TEST_F(BridgeHouseTest, TwoDevicesOnOneCodeWheelSettingGetIdsOfTheirOwnInHouseOrder)
{
    addDevice(0, QStringLiteral("Path"), 0x25);
    addDevice(1, QStringLiteral("Pond"), 0x25);
    addDevice(2, QStringLiteral("Shed"), 3, false);
    const BridgeHouse house = build();
    // The id carries the code in decimal: 0x25 is 37. The second device on the same code, later in
    // house order, gets "_2" behind it.
    EXPECT_EQ(uniqueId(house, QStringLiteral("Garden Path")), QStringLiteral("omnivel_h0use_37"));
    EXPECT_EQ(uniqueId(house, QStringLiteral("Garden Pond")), QStringLiteral("omnivel_h0use_37_2"));
    EXPECT_EQ(uniqueId(house, QStringLiteral("Garden Shed")), QStringLiteral("omnivel_h0use_3"));
    // The command topic carries the same id without the "omnivel_" in front, so the two devices on
    // 37 can be told apart here too.
    EXPECT_EQ(house.Commands.count(QStringLiteral("omnivel/light/h0use_37_2/set")), 1u);
}

TEST_F(BridgeHouseTest, ADeviceWithoutACodeIsLeftOutAndSaidSo)
{
    addDevice(0, QStringLiteral("Gate"), -1);
    const BridgeHouse house = build();
    EXPECT_TRUE(uniqueId(house, QStringLiteral("Garden Gate")).isEmpty());
    // The size is asserted first because front() needs an element.
    ASSERT_EQ(house.Skipped.size(), 1);
    EXPECT_TRUE(house.Skipped.front().startsWith(QStringLiteral("Garden Gate")));
}

TEST_F(BridgeHouseTest, AnUnnamedSceneWithItemsIsAnnouncedByItsNumberAndAnEmptyOneIsNot)
{
    addDevice(0, QStringLiteral("Path"), 1);
    // Index 4 is announced as number 5. One item is enough for the scene to count as used, though
    // it has no name.
    store->Scenes[4].Items[0] = {0, 0, 17};
    store->Scenes[5].Name = QString();
    const BridgeHouse house = build();
    const auto config = house.Retained.find(QStringLiteral("homeassistant/scene/omnivel_h0use_scene5/config"));
    // Asserted before config is dereferenced below.
    ASSERT_NE(config, house.Retained.end());
    EXPECT_EQ(QJsonDocument::fromJson(config->second).object().value(QStringLiteral("name")).toString(), QStringLiteral("Scene 5"));
    EXPECT_EQ(house.Retained.count(QStringLiteral("homeassistant/scene/omnivel_h0use_scene6/config")), 0u);
}

TEST_F(BridgeHouseTest, TheNextSwitchingIsTheEarliestOfTheDevicesActionsAndDrivesTheNextChange)
{
    addDevice(0, QStringLiteral("Path"), 1);
    addDevice(1, QStringLiteral("Pond"), 2);
    // Path: 18:15 every day and 13:05 on 15 December; Pond: nothing.
    store->TimerActions.AddIfAbsent(TimerAction(0, 0, 13, 255, 18, 15, 17));
    store->TimerActions.AddIfAbsent(TimerAction(0, 0, 12, 15, 13, 5, 0));
    const BridgeHouse house = build();
    const QDateTime expected(QDate(2026, 12, 15), QTime(13, 5), QTimeZone::systemTimeZone());
    // Read back as a time, so that the comparison is between moments and not between spellings of
    // the date.
    EXPECT_EQ(QDateTime::fromString(QString::fromUtf8(house.Retained.at(QStringLiteral("omnivel/light/h0use_1/next"))),
                                    Qt::ISODate),
              expected);
    // A device without timer actions still gets its topic, with "none" as the state.
    EXPECT_EQ(house.Retained.at(QStringLiteral("omnivel/light/h0use_2/next")), QByteArray("none"));
    EXPECT_EQ(house.NextChange, expected);
}

} // namespace
