/*
 * Checks the rules behind timer editing: how many actions and random actions a list admits, where
 * the search for another target stops, how a sun offset splits and joins, and how typed numbers
 * are read. The list tests build a working list in memory, sort it, select an action and then ask
 * what is allowed, because the answers depend on the selection as well as on the counts. The other
 * tests call plain functions with tables of input and expected output.
 */
#include "core/LoadSave.h"
#include "core/ProgAktie.h"
#include "support/TimerActions.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The remainder keeps the hour in 0 to 23 when a caller passes a running index: 25 becomes 1.
ProgAktiePtr complete(int room, int device, int hour, bool random = false)
{
    TimerAction a(room, device, 13, 255, hour % 24, 0);
    if (random)
        a.Random();
    return a;
}

// A working list of `count` complete actions of room 0, the first `random` of them random,
// with the action at `selected` selected.
ProgAktieList listOf(int count, int random, int selected = 0)
{
    // Devices repeat every 16 actions and hours every 24, so action 48 has the same device and
    // hour as action 0. Long lists therefore hold duplicates.
    AktieEntries items;
    for (int i = 0; i < count; ++i) {
        ProgAktiePtr a = complete(0, i % 16, i, i < random);
        items.push_back({a->SortKey(), a});
    }
    ProgAktieList list(0, 0, std::move(items));
    // Sorting comes before selecting, so `selected` is a position in the sorted list and not the
    // order of creation.
    list.Resort();
    if (count > 0)
        list.Select(list.GetItem(selected));
    return list;
}

} // namespace

TEST(TimerLimits, RandomIsAllowedBelowOneHundredOrForAnActionThatIsRandomAlready)
{
    struct Case {
        const char* name;
        int random;
        bool selectedRandom;
        bool allowed;
    };
    // With 100 random actions a fixed selection is refused, as it would become number 101, while a
    // random selection adds nothing to the count and stays allowed.
    const Case cases[] = {
        {"99 random", 99, false, true},
        {"100 random, selection fixed", 100, false, false},
        {"100 random, selection among them", 100, true, true},
        // A house with more than the list admits (from a file): its random ones stay random,
        // and no fixed one becomes random.
        {"150 random, selection among them", 150, true, true},
        {"101 random, selection fixed", 101, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgAktieList list = listOf(150, c.random);
        // Random actions are the first ones created; pick one inside or outside that group.
        for (const AktieEntry& e : list.Items) {
            // Searched by the flag rather than by index, since sorting may have moved the actions.
            if ((e.Aktie->IsRandom != 0) == c.selectedRandom) {
                list.Select(e.Aktie);
                break;
            }
        }
        EXPECT_EQ(list.RandomAllowed(), c.allowed);
    }
}

TEST(TimerLimits, AddCopyAndOkFollowTheSelectionAndTheThreeHundredLimit)
{
    struct Case {
        const char* name;
        int count;
        bool selectionComplete;
        bool add, copy, commit;
    };
    // At 299 one more still fits; at 300 adding and copying stop but the list can be committed. An
    // incomplete selection blocks all three, except that a list holding only that action can still
    // be committed.
    const Case cases[] = {
        {"complete selection", 10, true, true, true, true},
        {"incomplete selection", 10, false, false, false, false},
        {"incomplete only action", 1, false, false, false, true},
        {"299 actions", 299, true, true, true, true},
        {"300 actions", 300, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgAktieList list = listOf(c.count, 0);
        if (!c.selectionComplete)
            list.Current->Month = 0;
        EXPECT_EQ(list.CanAdd(), c.add);
        EXPECT_EQ(list.CanCopy(), c.copy);
        EXPECT_EQ(list.CanCommit(), c.commit);
    }

    // With no actions there is no selection to copy and nothing to commit, but a first action can
    // be added.
    ProgAktieList empty(3, 1, {});
    EXPECT_TRUE(empty.CanAdd());
    EXPECT_FALSE(empty.CanCopy());
    EXPECT_FALSE(empty.CanCommit());
}

TEST(TimerLimits, ACopyBeyondTheRandomLimitIsNotRandom)
{
    for (int random : {99, 100, 140}) {
        SCOPED_TRACE(random);
        ProgAktieList list = listOf(150, random);
        list.Select(list.Items.front().Aktie);
        ASSERT_TRUE(list.Current->IsRandom);
        // Kept because CopyCurrent moves the selection to the copy.
        const ProgAktiePtr original = list.Current;
        list.CopyCurrent();
        ASSERT_NE(list.Current, original);
        EXPECT_EQ(list.Current->IsRandom, random < 100 ? 1 : 0);
        // From 99 the random copy makes 100; from 100 or 140 the copy is fixed and the count
        // stays.
        EXPECT_EQ(list.CountRandom(), std::max(random, 100));
        EXPECT_EQ(list.Items.size(), 151u);
    }
}

TEST(TimerLimits, OtherTargetSearchStopsAtBothEnds)
{
    AktieEntries items;
    for (auto [room, device] : {std::pair{0, 0}, {0, 0}, {0, 1}, {0, 1}, {18, 0}}) {
        ProgAktiePtr a = complete(room, device, 8);
        items.push_back({a->SortKey(), a});
    }
    ProgAktieList list(0, 0, std::move(items));
    list.Resort();
    struct Case {
        int selected, direction, found;
    };
    // The result is the nearest position with another room or device, or -1 past either end. From
    // 3 backwards, position 2 has the same target and is skipped, and 1 is found rather than 0,
    // the first of its group.
    for (const Case& c : {Case{0, -1, -1}, Case{1, 1, 2}, Case{3, -1, 1}, Case{3, 1, 4}, Case{4, 1, -1}, Case{2, -1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.selected << " towards " << c.direction);
        list.Select(list.GetItem(c.selected));
        EXPECT_EQ(list.FindOtherTarget(c.direction), c.found);
    }
}

TEST(SunOffset, SplitsIntoMinutesBeforeOrAfterSunriseOrSunset)
{
    struct Case {
        int offset;
        bool sunRelative, sunset, before;
        int minutes;
    };
    // Sunrise lies at 60 and sunset at 180, with up to 59 minutes either side: 45 is 15 before
    // sunrise, 200 is 20 after sunset. The exact moment counts as before with 0 minutes. The
    // bounds 0, 120 and 240 belong to neither.
    const Case cases[] = {
        {0, false, false, true, 0},   {1, true, false, true, 59},   {45, true, false, true, 15},
        {60, true, false, true, 0},   {61, true, false, false, 1},  {119, true, false, false, 59},
        {120, false, false, true, 0}, {121, true, true, true, 59},  {165, true, true, true, 15},
        {180, true, true, true, 0},   {200, true, true, false, 20}, {239, true, true, false, 59},
        {240, false, false, true, 0}, {-5, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(IsSunRelative(c.offset), c.sunRelative);
        const SunOffsetChoice choice = SplitSunOffset(c.offset);
        EXPECT_EQ(choice.Sunset, c.sunset);
        EXPECT_EQ(choice.Before, c.before);
        EXPECT_EQ(choice.Minutes, c.minutes);
        // Other offsets all split into the same default choice, which joins to 60, so they cannot
        // make the round trip.
        if (c.sunRelative)
            EXPECT_EQ(JoinSunOffset(choice), c.offset);
    }
}

TEST(SunOffset, JoinsAChoiceAndRefusesMinutesOutOfRange)
{
    struct Case {
        bool sunset, before;
        int minutes, offset;
    };
    // Minutes outside 0 to 59 give 0, which is not sun-relative. Unchecked, -1 after sunset would
    // become 179, a minute before it.
    const Case cases[] = {
        {true, true, 15, 165}, {false, false, 0, 60}, {true, false, 0, 180}, {false, true, 59, 1},
        {true, false, 59, 239}, {false, true, 60, 0}, {true, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sunset << c.before << c.minutes);
        EXPECT_EQ(JoinSunOffset({c.sunset, c.before, c.minutes}), c.offset);
    }
}

TEST(TimerInput, TypedNumbersAndWhatIsNoNumber)
{
    struct Case {
        const char* text;
        int value;
    };
    // The whole text must be a number apart from outer spaces, so "1a" gives the fallback. A
    // negative number is returned as typed, which leaves range checks to the caller.
    for (const Case& c : {Case{"7", 7}, Case{" 07 ", 7}, Case{"", -99}, Case{"x", -99}, Case{"1a", -99}, Case{"-3", -3}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimerInput::Number(QString::fromLatin1(c.text), -99), c.value);
    }
}
