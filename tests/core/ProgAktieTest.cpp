/*
 * Checks the timer actions, the working list in which they are edited, and the global list that
 * keeps them. An action holds a target, a day, a time and a command, and tells whether it is
 * complete, how it sorts and how it reads in a language. Items pair a sort key with a shared
 * pointer, so the working list and the global list refer to the same action objects. Edits in the
 * working list gather in Items and Deleted, and Merge carries both over to the global list.
 */
#include "ConfigFixture.h"
#include "core/Language.h"
#include "support/TimerActions.h"

#include <QLocale>

namespace {

constexpr int kDutch = 0;

} // namespace

TEST(ProgAktie, DefaultsAndValidity)
{
    // Several defaults lie just outside the usable values and mean "not chosen": room -1, hour 24,
    // command 18. A fresh action is therefore incomplete.
    ProgAktie fresh;
    EXPECT_EQ(fresh.RoomIndex, -1);
    EXPECT_EQ(fresh.Hour, 24);
    EXPECT_EQ(fresh.Command, 18);
    EXPECT_FALSE(fresh.IsValid());

    struct Case {
        const char* name;
        int room, device, month, day, hour, sun, command;
        bool valid;
    };
    // Month 13 stands for every month, and a day with 128 added is a set of week days, so 128 + 2
    // + 32 is Monday and Friday and is not held against the length of April. 29 February passes
    // because an action has no year. A sun time makes up for a missing hour, and a scene for a
    // missing command.
    const Case cases[] = {
        {"complete", 0, 0, 1, 1, 7, 0, 17, true},
        {"no target", -1, 0, 1, 1, 7, 0, 17, false},
        {"no device", 0, -1, 1, 1, 7, 0, 17, false},
        {"no month", 0, 0, 0, 1, 7, 0, 17, false},
        {"no day", 0, 0, 1, 0, 7, 0, 17, false},
        {"no time", 0, 0, 1, 1, 24, 0, 17, false},
        {"sun time without clock time", 0, 0, 1, 1, 24, 60, 17, true},
        {"no command", 0, 0, 1, 1, 7, 0, 18, false},
        {"scene needs no command", 17, 0, 1, 1, 7, 0, 18, true},
        {"31 April", 0, 0, 4, 31, 7, 0, 0, false},
        {"29 February", 0, 0, 2, 29, 7, 0, 0, true},
        {"31 every month", 0, 0, 13, 31, 7, 0, 0, true},
        {"week days in April", 0, 0, 4, 128 + 2 + 32, 7, 0, 0, true},
    };
    for (const Case& c : cases) {
        ProgAktie a;
        a.RoomIndex = c.room;
        a.DeviceIndex = c.device;
        a.Month = c.month;
        a.Day = c.day;
        a.Hour = c.hour;
        a.SunOffset = c.sun;
        a.Command = static_cast<std::uint8_t>(c.command);
        EXPECT_EQ(a.IsValid(), c.valid) << c.name;
    }
}

TEST(ProgAktie, AccessorsForTheControllerRecord)
{
    // Room indexes from 17 up stand for scenes: 20 reads as scene 3, while 16 below is still a
    // room and gives scene number 0.
    ProgAktiePtr scene = TimerAction(20, 0, 3, 1, 0, 0, 18);
    scene->SunOffset = 165;
    EXPECT_TRUE(scene->IsScene());
    EXPECT_EQ(scene->SceneNumber(), 3);
    EXPECT_EQ(scene->TimeKind(), 3);
    ProgAktiePtr device = TimerAction(16, 4, 13, 162, 7, 30);
    EXPECT_FALSE(device->IsScene());
    EXPECT_EQ(device->SceneNumber(), 0);
    EXPECT_FALSE(device->IsDate());
    EXPECT_EQ(device->DayByte(), 162);
    EXPECT_EQ(device->TimeKind(), 0);
}

TEST(ProgAktie, SortKeyConcatenatesTheFieldsWithoutSeparators)
{
    ProgAktiePtr a = TimerAction(2, 5, 13, 255, 7, 30);
    a->Created = 46000.5;
    // Reads as 02, 05, 13, 000, 07, 30 and then the creation time. A set of week days goes in as
    // 255 minus its value, so 255 becomes 000 and the 130 further down becomes 125.
    EXPECT_EQ(a->SortKey(), QStringLiteral("0205130000730") + QStringLiteral("46000.5"));
    ProgAktiePtr b = TimerAction(-1, -1, 0, 0, 24, 0);
    b->Created = 45000.123456789012345;
    // Unset indexes keep their sign as -01, and a minus sorts before the digits. The creation time
    // is cut to 45000.123456789.
    EXPECT_EQ(b->SortKey(), QStringLiteral("-01-010000024004") + QStringLiteral("5000.123456789"));
    ProgAktiePtr c = TimerAction(1, 0, 1, 128 + 2, 6, 5);
    c->Created = 1;
    EXPECT_EQ(c->SortKey(), QStringLiteral("010001125060") + QStringLiteral("51"));
}

TEST(ProgAktie, SortKeyIgnoresTheLocale)
{
    const QLocale previous;
    // German writes a decimal comma, which would change the key. The default locale is global to
    // the process, so it is put back at the end for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ProgAktiePtr a = TimerAction(0, 0, 1, 1, 0, 0);
    a->Created = 46000.25;
    EXPECT_TRUE(a->SortKey().endsWith(QStringLiteral("46000.25")));
    QLocale::setDefault(previous);
}

TEST(ProgAktie, TextsInTwoLanguages)
{
    struct Case {
        const char* name;
        int day, month, hour, minute, sun, random, command, room;
        const char* dayNl;
        const char* dayEn;
        const char* monthEn;
        const char* timeNl;
        const char* timeEn;
        const char* commandNl;
        const char* commandEn;
    };
    // Sun times are counted in minutes around a centre: 60 is sunrise and 180 is sunset, so 45 is
    // 15 minutes before sunrise and 200 is 20 minutes after sunset. 0 and 120 both leave the clock
    // time in force. A random time spans one hour and may pass midnight, as 23:15 to 00:15 does.
    // Command 0 is off, 1 to 16 are dim levels and 17 is on, unless room 17 makes the action a
    // scene.
    const Case cases[] = {
        {"nothing chosen", 0, 0, 24, 0, 0, 0, 18, 0, "<dag/datum>", "<day/date>", "<month>", "<tijd>", "<time>",
         "<actie>", "<Command>"},
        {"Monday and Wednesday", 128 + 2 + 8, 13, 7, 5, 0, 0, 17, 0, "ma wo ", "Mo We ", "every month", "07:05",
         "07:05", "aan", "on"},
        {"every day", 255, 12, 23, 15, 0, 1, 8, 0, "zo ma di wo do vr za ", "Su Mo Tu We Th Fr Sa ", "December",
         "tussen 23:15 en 00:15", "between 23:15 and 00:15", "dim 8", "dim 8"},
        {"empty mask", 128, 1, 0, 0, 45, 0, 0, 0, "", "", "January", "15 min voor zon op", "15 before sun rise", "uit",
         "off"},
        {"date", 31, 3, 0, 0, 200, 0, 0, 17, "31", "31", "March", "20 min na zon onder", "20 after sun set",
         "uitvoeren", "execute"},
        {"at sunrise", 1, 1, 0, 0, 60, 0, 1, 0, "1", "1", "January", "zon op", "sun rise", "dim 1", "dim 1"},
        {"after sunrise", 1, 1, 0, 0, 119, 0, 16, 0, "1", "1", "January", "59 min na zon op", "59 after sun rise",
         "dim 16", "dim 16"},
        {"before sunset", 1, 1, 0, 0, 121, 0, 0, 0, "1", "1", "January", "59 min voor zon onder", "59 before sun set",
         "uit", "off"},
        {"at sunset", 1, 1, 9, 0, 180, 0, 0, 0, "1", "1", "January", "zon onder", "sun set", "uit", "off"},
        {"120 counts as fixed", 1, 1, 9, 45, 120, 0, 0, 0, "1", "1", "January", "09:45", "09:45", "uit", "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgAktie a;
        a.RoomIndex = c.room;
        a.Day = c.day;
        a.Month = c.month;
        a.Hour = c.hour;
        a.Minute = c.minute;
        a.SunOffset = c.sun;
        a.IsRandom = static_cast<std::uint8_t>(c.random);
        a.Command = static_cast<std::uint8_t>(c.command);
        EXPECT_EQ(a.DayText(kDutch), QString::fromUtf8(c.dayNl));
        EXPECT_EQ(a.DayText(kEnglish), QString::fromUtf8(c.dayEn));
        EXPECT_EQ(a.MonthText(kEnglish), QString::fromUtf8(c.monthEn));
        EXPECT_EQ(a.TimeText(kDutch), QString::fromUtf8(c.timeNl));
        EXPECT_EQ(a.TimeText(kEnglish), QString::fromUtf8(c.timeEn));
        EXPECT_EQ(a.CommandText(kDutch), QString::fromUtf8(c.commandNl));
        EXPECT_EQ(a.CommandText(kEnglish), QString::fromUtf8(c.commandEn));
    }
    ProgAktie month0;
    EXPECT_EQ(month0.MonthText(kDutch), QStringLiteral("<maand>"));
    month0.Month = 13;
    EXPECT_EQ(month0.MonthText(kDutch), QStringLiteral("elke maand"));
}

// --- lists --------------------------------------------------------------------

TEST(ProgAktieList, AddStampsTheTargetAndGoesBeforeTheCurrentEntry)
{
    ProgAktiePtr first = TimerAction(1, 1, 1, 1, 6, 0);
    ProgAktiePtr second = TimerAction(1, 1, 2, 1, 6, 0);
    ProgAktiePtr third = TimerAction(1, 1, 3, 1, 6, 0);
    // The list gets its target and then the items with their keys. The months 1, 2 and 3 make the
    // keys differ, so the order is known.
    ProgAktieList list(1, 1, {{first->SortKey(), first}, {second->SortKey(), second}, {third->SortKey(), third}});

    // No current entry: append.
    auto a = std::make_shared<ProgAktie>();
    EXPECT_EQ(list.Add(a), 3);
    // The new action had no room; the list filled in its own and made the action current.
    EXPECT_EQ(a->RoomIndex, 1);
    EXPECT_EQ(list.Current, a);

    list.Resort();
    // Selected by pointer, since adding and sorting may have moved the entries; the positions
    // below are compared with each other for the same reason.
    list.Select(second);
    auto b = std::make_shared<ProgAktie>();
    const int at = list.Add(b);
    EXPECT_EQ(list.GetItem(at), b);
    EXPECT_EQ(list.GetItem(at + 1), second);

    // The current entry is the last one: append.
    list.Resort();
    list.Select(list.GetItem(static_cast<int>(list.Items.size()) - 1));
    auto c = std::make_shared<ProgAktie>();
    const int appended = list.Add(c);
    EXPECT_EQ(appended, static_cast<int>(list.Items.size()) - 1);
    // A position outside the list gives null, so callers have to test the result.
    EXPECT_EQ(list.GetItem(100), nullptr);
}

TEST(ProgAktieList, DeleteSelectsANeighbourOfTheSameTarget)
{
    ProgAktiePtr a = TimerAction(1, 1, 1, 1, 6, 0);
    ProgAktiePtr b = TimerAction(1, 1, 2, 1, 6, 0);
    ProgAktiePtr other = TimerAction(2, 0, 1, 1, 6, 0);
    ProgAktieList list(1, 1, {{a->SortKey(), a}, {b->SortKey(), b}, {other->SortKey(), other}});

    list.Delete(a); // b moves to position 0 and has the same target
    EXPECT_EQ(list.Current, b);
    list.Delete(b); // position 0 now holds another target, and there is nothing before
    EXPECT_EQ(list.Current, other);
    // Removed actions are remembered here, because the global list still holds them until a merge.
    ASSERT_EQ(list.Deleted.size(), 2u);

    ProgAktiePtr stranger = TimerAction(1, 1, 1, 1, 6, 0);
    // Deleting an action that is not in the list changes neither the items nor the selection.
    list.Delete(stranger);
    EXPECT_EQ(list.Items.size(), 1u);
    EXPECT_EQ(list.Current, other);

    list.Delete(other); // the list is empty: a fresh default action takes its place
    ASSERT_EQ(list.Items.size(), 1u);
    EXPECT_EQ(list.Current, list.GetItem(0));
    EXPECT_EQ(list.Current->Month, 0);
    // The list was made for room 1, but selecting the action of room 2 moved its target there, and
    // the fresh action takes that.
    EXPECT_EQ(list.Current->RoomIndex, 2);
}

TEST(ProgAktieList, SelectIndexAddCopyCountRandomFindKeyIndex)
{
    ProgAktiePtr a = TimerAction(0, 0, 1, 1, 6, 0);
    a->IsRandom = 1;
    ProgAktiePtr b = TimerAction(0, 1, 1, 1, 6, 0);
    ProgAktieList list(0, 0, {{a->SortKey(), a}, {b->SortKey(), b}});
    list.SelectIndex(1);
    EXPECT_EQ(list.Current, b);
    // Selecting an entry also moves the target of the list to the device of that entry.
    EXPECT_EQ(list.DeviceIndex, 1);
    EXPECT_EQ(list.IndexOfCurrent(), 1);
    list.AddCopy(a);
    EXPECT_EQ(list.Items.size(), 3u);
    EXPECT_NE(list.Current, a);
    EXPECT_EQ(list.Current->DeviceIndex, 1); // the copy takes the list's target
    // The copy keeps the random flag of its source, which makes two.
    EXPECT_EQ(list.CountRandom(), 2);
    list.AddCopy(nullptr);
    EXPECT_EQ(list.Items.size(), 3u);
    list.SelectIndex(-1);
    // An index of -1 selects nothing that exists; a new action is added instead.
    EXPECT_EQ(list.Items.size(), 4u);
    list.Resort();
    EXPECT_EQ(list.FindKeyIndex(*TimerAction(0, 0, 0, 0, 0, 0)), 0);
    // Gives the place where a key would be inserted, so a key behind all four entries returns 4
    // and is not a valid index.
    EXPECT_EQ(list.FindKeyIndex(*TimerAction(9, 0, 0, 0, 0, 0)), 4);
}

TEST(GlobalProgAktieList, MergeAddsValidNewActionsAndRemovesDeletedOnes)
{
    GlobalProgAktieList global;
    ProgAktiePtr kept = TimerAction(0, 0, 1, 1, 6, 0);
    ProgAktiePtr deleted = TimerAction(0, 1, 1, 1, 6, 0);
    global.AddIfAbsent(kept);
    global.AddIfAbsent(deleted);
    // The same action a second time is ignored, which leaves two entries.
    global.AddIfAbsent(kept);
    ASSERT_EQ(global.All.size(), 2u);

    ProgAktieList work(0, 0, global.CopyItems());
    EXPECT_EQ(work.Items[0].Aktie, kept); // shared, not copied
    work.Delete(deleted);
    ProgAktiePtr fresh = TimerAction(0, 0, 2, 1, 6, 0);
    auto incomplete = std::make_shared<ProgAktie>();
    // Pushed directly into Items, which skips the target and selection handling of Add.
    work.Items.push_back({fresh->SortKey(), fresh});
    work.Items.push_back({incomplete->SortKey(), incomplete});
    kept->Month = 0; // already in the list: it stays even though it became invalid

    // The complete new action comes in, the incomplete one is dropped, and the one in Deleted goes
    // out.
    global.Merge(work.Items, work.Deleted);
    ASSERT_EQ(global.All.size(), 2u);
    EXPECT_EQ(global.All[0].Aktie, kept);
    EXPECT_EQ(global.All[1].Aktie, fresh);
}

TEST(GlobalProgAktieList, DeleteDeviceAndRoomRenumber)
{
    GlobalProgAktieList global;
    ProgAktiePtr gone = TimerAction(3, 2, 1, 1, 6, 0);
    ProgAktiePtr moved = TimerAction(3, 5, 1, 1, 6, 0);
    ProgAktiePtr before = TimerAction(3, 1, 1, 1, 6, 0);
    ProgAktiePtr otherRoom = TimerAction(4, 5, 1, 1, 6, 0);
    ProgAktiePtr scene = TimerAction(17, 0, 1, 1, 6, 0);
    for (const auto& a : {gone, moved, before, otherRoom, scene})
        global.AddIfAbsent(a);

    // Device 2 of room 3 goes, so its actions go too and device 5 becomes 4. Device 1 lies before
    // the gap and room 4 is another room, so both stay as they are.
    global.DeleteDevice(3, 2);
    EXPECT_EQ(global.All.size(), 4u);
    EXPECT_EQ(moved->DeviceIndex, 4);
    EXPECT_EQ(before->DeviceIndex, 1);
    EXPECT_EQ(otherRoom->DeviceIndex, 5);

    // Rooms 3 and 4 move down by one. The scene must keep 17, because 16 would turn it into an
    // ordinary room.
    global.DeleteRoom(2);
    EXPECT_EQ(moved->RoomIndex, 2);
    EXPECT_EQ(otherRoom->RoomIndex, 3);
    EXPECT_EQ(scene->RoomIndex, 17);
}

TEST(GlobalProgAktieList, SortAllOrdersByKey)
{
    GlobalProgAktieList global;
    ProgAktiePtr late = TimerAction(5, 0, 1, 1, 6, 0);
    ProgAktiePtr early = TimerAction(0, 0, 1, 1, 6, 0);
    ProgAktiePtr scene = TimerAction(17, 0, 1, 1, 6, 0);
    for (const auto& a : {scene, late, early})
        global.AddIfAbsent(a);
    // The keys begin with 00, 05 and 17. They are compared as text, so the padding to two digits
    // is what puts 5 before 17.
    global.SortAll();
    EXPECT_EQ(global.All[0].Aktie, early);
    EXPECT_EQ(global.All[1].Aktie, late);
    EXPECT_EQ(global.All[2].Aktie, scene);
}
