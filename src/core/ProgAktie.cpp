/*
 * Holds the rules for timer actions: when one is complete, how it reads as text, and how lists of
 * them are sorted, edited and merged. A working list is filled with entries that share their
 * actions with the global list, so editing an action changes it in both, while adding and deleting
 * reach the global list through Merge. Each entry carries a sort key computed when the entry was
 * made; changing the action leaves that key stale until Resort or SortAll computes it anew.
 * Actions are told apart by pointer, not by content, so two equal ones can stand side by side.
 */
#include "core/ProgAktie.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>

namespace {

// Decimal with at least `digits` digits; a negative value keeps its sign in front ("-01").
QString padded(int value, int digits)
{
    // Widened before abs, because the smallest int has no positive counterpart in int.
    const QString magnitude = QString::number(std::abs(static_cast<long long>(value))).rightJustified(digits, u'0');
    return value < 0 ? QStringLiteral("-") + magnitude : magnitude;
}

QString twoDigits(int value)
{
    return padded(value, 2);
}

bool keyLess(const AktieEntry& a, const AktieEntry& b)
{
    return a.Key < b.Key;
}

} // namespace

// The fraction is the share of the day gone by: noon on 1 January 1900 gives 2.5, two days after
// the epoch and half a day.
double CurrentDateTimeValue()
{
    const QDateTime now = QDateTime::currentDateTime();
    static const QDate epoch(1899, 12, 30);
    return static_cast<double>(epoch.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

ProgAktie::ProgAktie()
    : Created(CurrentDateTimeValue())
{
}

// Created is left out on purpose of the copied fields: the constructor has set it to now, so the
// copy gets its own place in the sort order among otherwise equal actions.
ProgAktiePtr ProgAktie::Clone() const
{
    auto copy = std::make_shared<ProgAktie>();
    copy->RoomIndex = RoomIndex;
    copy->DeviceIndex = DeviceIndex;
    copy->Month = Month;
    copy->Day = Day;
    copy->Hour = Hour;
    copy->Minute = Minute;
    copy->SunOffset = SunOffset;
    copy->IsRandom = IsRandom;
    copy->Command = Command;
    return copy;
}

bool ProgAktie::IsScene() const
{
    return IsSceneTarget(RoomIndex);
}

std::uint8_t ProgAktie::SceneNumber() const
{
    return IsScene() ? static_cast<std::uint8_t>(SceneOfTarget(RoomIndex)) : 0;
}

// Week-day masks start at 128. A day not chosen yet is 0 and counts as a date here too.
bool ProgAktie::IsDate() const
{
    return Day < 128;
}

std::uint8_t ProgAktie::DayByte() const
{
    return static_cast<std::uint8_t>(Day);
}

std::uint8_t ProgAktie::GetCommand() const
{
    return Command;
}

// Bit 1 stands for a scene and bit 0 for a sun-relative time, so a scene at a clock time gives 2
// and a device around sunset gives 1.
int ProgAktie::TimeKind() const
{
    return (IsScene() ? 2 : 0) | (IsSunRelative(SunOffset) ? 1 : 0);
}

// Week days fit any month. A date is checked against the month's longest length, so 29 February
// passes and 30 February does not; "every month" (13) allows 31. Month 0 has length 0 and refuses
// every date from 1 up.
bool ProgAktie::IsDayValidForMonth() const
{
    if (Day > 128)
        return true;
    if (Month < 0 || Month > 13)
        return false;
    return kDaysInMonth[Month] >= Day;
}

// A scene needs no command, so the "not chosen" value 18 is accepted for it and for nothing else.
bool ProgAktie::IsValid() const
{
    return RoomIndex != -1 && DeviceIndex != -1 && Month != 0 && HasTime() && Day != 0
        && (Command != 18 || IsScene()) && IsDayValidForMonth();
}

// A sun-relative action may keep Hour at 24, so the hour alone does not tell whether a time was
// chosen.
bool ProgAktie::HasTime() const
{
    return Hour != 24 || IsSunRelative(SunOffset);
}

// Fixed widths let plain string comparison follow the numbers. Room 3, device 1, every month, all
// week days, 07:30 gives "03", "01", "13", "000", "07", "30" and then Created. An index of -1
// becomes "-01", and the minus sign sorts before any digit.
QString ProgAktie::SortKey() const
{
    // Inverting the mask puts fuller weeks first: all seven days (255) give 0, while the lowest
    // bit alone (129) gives 126.
    const int dayKey = Day <= 128 ? Day : 255 - Day;
    // Created only orders actions in memory, so it is written the same way in every locale.
    return padded(RoomIndex, 2) + padded(DeviceIndex, 2) + padded(Month, 2) + padded(dayKey, 3) + padded(Hour, 2)
        + padded(Minute, 2) + QString::number(Created, 'g', 15);
}

QString ProgAktie::DayText(int language) const
{
    if (Day == 0)
        return LanguageText(Text::DayOrDate, language);
    if (Day < 128)
        return QString::number(Day);
    QString text;
    // Bit 0 is Sunday and the text rows follow in bit order, so 130 (128 + 2) yields the one row
    // after SundayShort. A mask with no bit set gives an empty text.
    for (int bit = 0; bit < 7; ++bit) {
        if (Day & (1 << bit))
            text += LanguageText(Text::SundayShort + bit, language);
    }
    return text;
}

QString ProgAktie::MonthText(int language) const
{
    if (Month >= 1 && Month <= 12)
        return LanguageText(Text::Month + Month, language);
    if (Month == 13)
        return LanguageText(Text::EveryMonth, language);
    return LanguageText(Text::MonthPlaceholder, language);
}

QString ProgAktie::TimeText(int language) const
{
    // The sun time is looked at first, since Hour and Minute play no part in the text once an
    // offset is set.
    if (const auto sun = DecodeSunOffset(SunOffset)) {
        const bool sunrise = sun->Event == SunEvent::Sunrise;
        if (sun->Minutes == 0)
            return LanguageText(sunrise ? Text::SunRise : Text::SunSet, language);
        const int row = sun->Minutes < 0 ? (sunrise ? Text::MinutesBeforeSunRise : Text::MinutesBeforeSunSet)
                                         : (sunrise ? Text::MinutesAfterSunRise : Text::MinutesAfterSunSet);
        return QString::number(std::abs(sun->Minutes)) + LanguageText(row, language);
    }
    if (Hour == 24)
        return LanguageText(Text::TimePlaceholder, language);
    const QString from = twoDigits(Hour) + u':' + twoDigits(Minute);
    if (IsRandom == 1) {
        // A random action is shown as a span of one hour, wrapping at midnight: 23:30 reads as
        // between 23:30 and 00:30.
        const int nextHour = Hour == 23 ? 0 : Hour + 1;
        return LanguageText(Text::Between, language) + from + LanguageText(Text::And, language) + twoDigits(nextHour) + u':'
            + twoDigits(Minute);
    }
    return from;
}

QString ProgAktie::CommandText(int language) const
{
    // Tested before the command, which for a scene may still be "not chosen".
    if (IsScene())
        return LanguageText(Text::Execute, language);
    if (Command == 0)
        return LanguageText(Text::Off, language);
    if (Command >= 1 && Command <= 16)
        return LanguageText(Text::Dim, language) + QString::number(Command);
    if (Command == 17)
        return LanguageText(Text::On, language);
    return u'<' + LanguageText(Text::Command, language) + u'>';
}

QString ProgAktie::DayText() const
{
    return DayText(GetLoadSave()->LanguageIndex);
}

QString ProgAktie::MonthText() const
{
    return MonthText(GetLoadSave()->LanguageIndex);
}

QString ProgAktie::TimeText() const
{
    return TimeText(GetLoadSave()->LanguageIndex);
}

QString ProgAktie::CommandText() const
{
    return CommandText(GetLoadSave()->LanguageIndex);
}

// ---------------------------------------------------------------------------

ProgAktieList::ProgAktieList(std::int32_t roomIndex, std::int32_t deviceIndex, AktieEntries items)
    : RoomIndex(roomIndex)
    , DeviceIndex(deviceIndex)
    , Items(std::move(items))
{
}

ProgAktiePtr ProgAktieList::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return nullptr;
    return Items[static_cast<std::size_t>(index)].Aktie;
}

// The list's target follows the selection. Selecting null leaves the target alone, so the next Add
// still uses the last one.
void ProgAktieList::Select(const ProgAktiePtr& aktie)
{
    Current = aktie;
    if (aktie) {
        RoomIndex = aktie->RoomIndex;
        DeviceIndex = aktie->DeviceIndex;
    }
}

// Puts the action at the selection's place rather than where its own key belongs; Resort brings
// the list into key order. With three entries and the selection at 1, the new one goes to 1 and
// pushes the old one to 2; with the selection last, it is appended at 3. It is also appended when
// the selection's present key is not found. The action must not be null.
int ProgAktieList::Add(const ProgAktiePtr& aktie)
{
    // The list's target overwrites the action's own, and has to do so before the key is computed
    // from it.
    aktie->RoomIndex = RoomIndex;
    aktie->DeviceIndex = DeviceIndex;
    AktieEntry entry{aktie->SortKey(), aktie};

    int position = static_cast<int>(Items.size());
    if (Current) {
        const QString currentKey = Current->SortKey();
        const auto it = std::lower_bound(Items.begin(), Items.end(), AktieEntry{currentKey, nullptr}, keyLess);
        if (it != Items.end() && it->Key == currentKey) {
            const int found = static_cast<int>(it - Items.begin());
            if (found != static_cast<int>(Items.size()) - 1)
                position = found;
        }
    }
    Items.insert(Items.begin() + position, std::move(entry));
    Select(aktie);
    return position;
}

void ProgAktieList::AddCopy(const ProgAktiePtr& aktie)
{
    if (aktie)
        Add(aktie->Clone());
}

// An index outside the list, as for any index into an empty one, adds a blank action with the
// list's target, so something is selected afterwards in either case.
void ProgAktieList::SelectIndex(int index)
{
    if (index != -1 && index >= 0 && index < static_cast<int>(Items.size()))
        Select(Items[static_cast<std::size_t>(index)].Aktie);
    else
        Add(std::make_shared<ProgAktie>());
}

void ProgAktieList::Delete(const ProgAktiePtr& aktie)
{
    const auto it = std::find_if(Items.begin(), Items.end(), [&](const AktieEntry& e) { return e.Aktie == aktie; });
    if (it == Items.end())
        return;
    const int n = static_cast<int>(it - Items.begin());
    // Kept so the removal can be passed on to GlobalProgAktieList::Merge; erasing it here does not
    // touch the global list.
    Deleted.push_back(*it);
    Items.erase(it);

    // After the erase, n names the entry that followed. It is selected if it has the same target,
    // otherwise the one before. If the deleted action was the only one, index 0 is out of range
    // and SelectIndex adds a blank one.
    int next = 0;
    if (n < static_cast<int>(Items.size()) && Items[static_cast<std::size_t>(n)].Aktie->RoomIndex == aktie->RoomIndex
        && Items[static_cast<std::size_t>(n)].Aktie->DeviceIndex == aktie->DeviceIndex)
        next = n;
    else if (n > 0)
        next = n - 1;
    SelectIndex(next);
}

void ProgAktieList::Resort()
{
    // Keys are renewed before sorting, because actions may have been edited since theirs were
    // stored. Equal keys keep their order.
    for (AktieEntry& entry : Items)
        entry.Key = entry.Aktie->SortKey();
    std::stable_sort(Items.begin(), Items.end(), keyLess);
}

// Returns 0 also when the selection is missing or null, so 0 alone does not prove that the first
// entry is selected.
int ProgAktieList::IndexOfCurrent() const
{
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].Aktie == Current)
            return static_cast<int>(i);
    }
    return 0;
}

int ProgAktieList::CountRandom() const
{
    return static_cast<int>(
        std::count_if(Items.begin(), Items.end(), [](const AktieEntry& e) { return e.Aktie->IsRandom != 0; }));
}

// A binary search that relies on Items being in key order. It gives the first entry whose key is
// not smaller, or the size of the list when there is none, so the result may not be a valid index.
int ProgAktieList::FindKeyIndex(const ProgAktie& aktie) const
{
    const auto it = std::lower_bound(Items.begin(), Items.end(), AktieEntry{aktie.SortKey(), nullptr}, keyLess);
    return static_cast<int>(it - Items.begin());
}

bool ProgAktieList::RandomAllowed() const
{
    // An action that is random already takes no new place, also where a house holds more
    // random actions than the list lets one add: its time dialog keeps it random.
    if (Current && Current->IsRandom != 0)
        return true;
    return CountRandom() < kMaxRandomActions;
}

bool ProgAktieList::CanAdd() const
{
    const bool complete = Current && Current->IsValid();
    return (complete || Items.empty()) && static_cast<int>(Items.size()) < kMaxTimerActions;
}

bool ProgAktieList::CanCopy() const
{
    return Current && Current->IsValid() && static_cast<int>(Items.size()) < kMaxTimerActions;
}

bool ProgAktieList::CanCommit() const
{
    return (Current && Current->IsValid()) || Items.size() == 1;
}

void ProgAktieList::CopyCurrent()
{
    if (!Current)
        return;
    // A random copy is a new random action.
    const bool randomLeft = CountRandom() < kMaxRandomActions;
    // The limit is read before this call because the copy would count itself. Afterwards Current
    // is the copy, so the original keeps its setting: with 99 random actions a random copy stays
    // random, with 100 it does not. IsRandom is not part of the sort key, so the stored key stays
    // right.
    AddCopy(Current);
    if (!randomLeft)
        Current->IsRandom = 0;
}

// With targets A, A, B and the first entry selected, direction 1 gives 2 and direction -1 gives
// -1.
int ProgAktieList::FindOtherTarget(int direction) const
{
    if (!Current || direction == 0)
        return -1;
    const int step = direction > 0 ? 1 : -1;
    const int count = static_cast<int>(Items.size());
    for (int i = IndexOfCurrent() + step; i >= 0 && i < count; i += step) {
        if (!SameTarget(*Items[static_cast<std::size_t>(i)].Aktie, *Current))
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------

SunOffsetChoice SplitSunOffset(std::int32_t sunOffset)
{
    const auto sun = DecodeSunOffset(sunOffset);
    if (!sun)
        return {};
    // Zero minutes count as "before", so "0 after" and "0 before" come back as the same choice.
    return {sun->Event == SunEvent::Sunset, sun->Minutes <= 0, std::abs(sun->Minutes)};
}

std::int32_t JoinSunOffset(const SunOffsetChoice& choice)
{
    if (!TimerInput::IsSunMinutes(choice.Minutes))
        return 0;
    return EncodeSunOffset(choice.Sunset ? SunEvent::Sunset : SunEvent::Sunrise,
                           choice.Before ? -choice.Minutes : choice.Minutes);
}

// Base 10 is fixed, so "08" reads as 8. Empty text or "7a" gives noNumber.
int TimerInput::Number(const QString& text, int noNumber)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : noNumber;
}

// ---------------------------------------------------------------------------

GlobalProgAktieList::GlobalProgAktieList()
    : ProgAktieList(0, 0, {})
{
}

// The entries are new and get fresh keys, but they point to the same actions as All.
AktieEntries GlobalProgAktieList::CopyItems() const
{
    AktieEntries copy;
    copy.reserve(All.size());
    for (const AktieEntry& entry : All)
        copy.push_back({entry.Aktie->SortKey(), entry.Aktie});
    return copy;
}

void GlobalProgAktieList::AddIfAbsent(const ProgAktiePtr& aktie)
{
    const bool present = std::any_of(All.begin(), All.end(), [&](const AktieEntry& e) { return e.Aktie == aktie; });
    if (!present)
        All.push_back({aktie->SortKey(), aktie});
}

void GlobalProgAktieList::Remove(const ProgAktiePtr& aktie)
{
    const auto it = std::find_if(All.begin(), All.end(), [&](const AktieEntry& e) { return e.Aktie == aktie; });
    if (it != All.end())
        All.erase(it);
}

// Removal comes last, so an action found in both lists ends up gone. Incomplete actions are not
// added.
void GlobalProgAktieList::Merge(const AktieEntries& items, const AktieEntries& deleted)
{
    for (const AktieEntry& entry : items) {
        if (entry.Aktie && entry.Aktie->IsValid())
            AddIfAbsent(entry.Aktie);
    }
    for (const AktieEntry& entry : deleted)
        Remove(entry.Aktie);
}

void GlobalProgAktieList::DeleteDevice(std::int32_t room, std::int32_t device)
{
    // Erased before the indexes move down; the other way round, the next device's actions would
    // take the removed number and be erased as well. Removing device 2 turns 3 into 2 and 4 into
    // 3.
    std::erase_if(All, [&](const AktieEntry& e) { return e.Aktie->RoomIndex == room && e.Aktie->DeviceIndex == device; });
    for (AktieEntry& entry : All) {
        if (entry.Aktie->RoomIndex == room && entry.Aktie->DeviceIndex > device)
            entry.Aktie->DeviceIndex -= 1;
    }
}

void GlobalProgAktieList::DeleteRoom(std::int32_t room)
{
    for (AktieEntry& entry : All) {
        // Scene targets lie above the room numbers in the same field, so without this test they
        // would be moved down and name another scene.
        if (entry.Aktie->RoomIndex >= room && !IsSceneTarget(entry.Aktie->RoomIndex))
            entry.Aktie->RoomIndex -= 1;
    }
}

void GlobalProgAktieList::SortAll()
{
    // Sorting works on freshly computed keys, since DeleteDevice and DeleteRoom change indexes
    // without updating the stored ones.
    AktieEntries sorted = CopyItems();
    std::stable_sort(sorted.begin(), sorted.end(), keyLess);
    All = std::move(sorted);
}
