// The button column shows the selected device, whatever came before: a start after each
// language change (with a device that cannot dim selected before it), every tile clicked
// afterwards, and a house replaced while the window runs (an empty one, one whose first
// room has no devices).
#include "WalkFixture.h"

#include "core/Language.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/settings/ExtraHandler.h"

namespace {

using namespace walk;

DeviceRecord device(const char* name, bool dimmable, int level, int code)
{
    return DeviceRecord{QString::fromLatin1(name), -1, 0, static_cast<std::uint8_t>(dimmable ? 1 : 0), code, level};
}

// Three rooms: a dimmer at 11 before a switch; a switch before a dimmer at 3; no devices.
void writeHouse(const QString& folder)
{
    TLoadSave s(folder);
    PictureList& rooms = s.CustomRuimteImageList;
    PictureList& devices = s.CustomAppImageList;
    QImage picture(130, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const auto room = [&](int r, const char* name) {
        s.Rooms[static_cast<std::size_t>(r)].Name = QString::fromLatin1(name);
        s.Rooms[static_cast<std::size_t>(r)].ImageIndex = rooms.Add(picture);
    };
    const auto put = [&](int r, int d, DeviceRecord record) {
        record.ImageIndex = devices.Add(picture);
        s.Rooms[static_cast<std::size_t>(r)].Devices[static_cast<std::size_t>(d)] = record;
    };
    room(0, "Living room");
    put(0, 0, device("Ceiling lamp", true, 11, 0));
    put(0, 1, device("Television", false, 8, 1));
    room(1, "Kitchen");
    put(1, 0, device("Fan", false, 5, 2));
    put(1, 1, device("Spots", true, 3, 3));
    room(2, "Hall");
    ASSERT_TRUE(s.SaveAll().empty());
}

class RestartColumn : public WalkFixture {
protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        hooks = GetRestartHooks();
        GetRestartHooks() = RestartHooks{[] { return true; }, [] {}, [] {}, [this] { ended = true; }};
    }
    void TearDown() override
    {
        GetRestartHooks() = hooks;
        WalkFixture::TearDown();
    }

    // The column as the selected device tile has it: its dimmer, its level, on and off for a
    // device there is, nothing for an empty place.
    void expectColumnFollowsSelection(const char* when)
    {
        SCOPED_TRACE(when);
        TAppUIHandler& devices = *overview().DeviceHandler;
        const int room = devices.CurrentRoom;
        const int index = devices.SelectedIndex();
        ASSERT_GE(room, 0);
        ASSERT_GE(index, 0);
        const TLoadSave& s = *GetLoadSave();
        const RoomRecord& shownRoom = s.Rooms[static_cast<std::size_t>(room)];
        const bool exists = shownRoom.ImageIndex != -1 && index < shownRoom.DeviceCount();
        const DeviceRecord none = DeviceRecord::Cleared();
        const DeviceRecord& d = exists ? shownRoom.Devices[static_cast<std::size_t>(index)] : none;
        const TfrmRuimteAppButInterface& column = overviewButtons();
        SCOPED_TRACE(testing::Message() << "room " << room << " device " << index << " " << d.Name.toStdString());
        const bool dims = exists && d.IsDimmable != 0;
        EXPECT_EQ(column.ButDimmer->isEnabled(), dims);
        EXPECT_EQ(column.ButDimUp->isEnabled(), dims);
        EXPECT_EQ(column.ButDimDn->isEnabled(), dims);
        EXPECT_EQ(column.LDimmer->isEnabled(), dims);
        if (dims)
            EXPECT_EQ(overview().ButtonHandler->GetDimLevel(), d.DimLevel);
        EXPECT_EQ(column.ButOn->isEnabled(), exists);
        EXPECT_EQ(column.ButOff->isEnabled(), exists);
    }

    // Every room tile and every device tile of it clicked in turn.
    void expectEveryTileFollowed()
    {
        for (int r = 0; r <= GetLoadSave()->RoomCount() && r < 4; ++r) {
            clickRoom(r);
            expectColumnFollowsSelection("room clicked");
            const int count = GetLoadSave()->Rooms[static_cast<std::size_t>(r)].DeviceCount();
            for (int d = 0; d <= count && d < 4; ++d) {
                clickDevice(d);
                expectColumnFollowsSelection("device clicked");
            }
        }
    }

    RestartHooks hooks;
    bool ended = false;
};

} // namespace

TEST_F(RestartColumn, AfterEveryLanguageRestartTheColumnFollowsTheSelectedTile)
{
    ASSERT_NO_FATAL_FAILURE(writeHouse(configDir()));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    expectColumnFollowsSelection("first start");
    for (int language : {2, 0, 9, 1}) {
        SCOPED_TRACE(language);
        // A device that cannot dim selected, after a dimmer at another level.
        clickRoom(0);
        clickDevice(0);
        clickRoom(1);
        clickDevice(0);
        expectColumnFollowsSelection("before the change");
        inSettings([language](QWidget* screen, QWidget* column) {
            auto* languages = screen->findChild<QComboBox*>(QStringLiteral("cmbxTaal"));
            ASSERT_NE(languages, nullptr);
            languages->setCurrentIndex(language); // listed in the table's order
            click(column->findChild<TGradBtn*>(QStringLiteral("ButOK")));
        });
        ASSERT_TRUE(WaitFor([this] { return ended; }));
        ended = false;
        window.reset();
        GetHidLink().Shutdown();
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_EQ(GetLoadSave()->LanguageIndex, language);
        DrainEvents();
        expectColumnFollowsSelection("after the restart");
        expectEveryTileFollowed();
    }
}

TEST_F(RestartColumn, AHouseReplacedWhileTheWindowRunsLeavesNoColumnOfTheOldOne)
{
    ASSERT_NO_FATAL_FAILURE(writeHouse(configDir()));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const struct {
        const char* name;
        std::function<void(TLoadSave&)> change;
    } houses[] = {
        {"an empty house", [](TLoadSave& s) { s.ClearRoomsAndScenes(); }},
        {"a first room without devices", [](TLoadSave& s) {
             std::swap(s.Rooms[0], s.Rooms[2]);
         }},
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.name);
        clickRoom(1);
        clickDevice(1); // the dimmer at 3
        // As a loaded configuration or another program's house taken over is shown.
        h.change(*GetLoadSave());
        overview().SettingsClosed(true);
        expectColumnFollowsSelection("replaced");
        expectEveryTileFollowed();
        ASSERT_NO_FATAL_FAILURE(writeHouse(configDir()));
        window.reset();
        GetHidLink().Shutdown();
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }
}
