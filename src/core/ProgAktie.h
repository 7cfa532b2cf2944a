#pragma once

#include "core/Targets.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A timer action's command before the user chose one (shown red).
inline constexpr std::uint8_t kCommandNotChosen = 18;

// One timer action. Actions are shared between the store's global list and the timer
// list's working list, so they are always held by std::shared_ptr: an action lives as
// long as any list (or the selection) refers to it.
class ProgAktie {
public:
    std::int32_t RoomIndex = -1;   // 0..15 room, 17 + n scene n, -1 not chosen
    std::int32_t DeviceIndex = -1; // 0..15, 0 for a scene, -1 not chosen
    std::int32_t Month = 0;        // 0 not chosen, 1..12, 13 every month
    std::int32_t Day = 0;          // 0 not chosen, 1..31 date, 128 + week-day mask
    std::int32_t Hour = 24;        // 24 not chosen
    std::int32_t Minute = 0;
    std::int32_t SunOffset = 0;    // 0 fixed time, else relative to sunrise/sunset
    std::uint8_t IsRandom = 0;
    std::uint8_t Command = kCommandNotChosen; // 0 off, 1..16 dim level, 17 on, 18 not chosen
    double Created = 0;            // days since 30 December 1899, local time

    ProgAktie(); // Created = now

    std::shared_ptr<ProgAktie> Clone() const;
    bool IsScene() const;
    std::uint8_t SceneNumber() const;
    bool IsDate() const;
    std::uint8_t DayByte() const;
    std::uint8_t GetCommand() const;
    int TimeKind() const;
    bool IsDayValidForMonth() const;
    // A clock time or a moment around the sun has been chosen.
    bool HasTime() const;
    bool IsValid() const;

    QString SortKey() const;
    // Texts in the store's language; the overloads take a language index.
    QString DayText() const;
    QString MonthText() const;
    QString TimeText() const;
    QString CommandText() const;
    QString DayText(int language) const;
    QString MonthText(int language) const;
    QString TimeText(int language) const;
    QString CommandText(int language) const;
};

using ProgAktiePtr = std::shared_ptr<ProgAktie>;

inline constexpr int kMaxRandomActions = 100;

// Two actions have the same target when room and device are equal.
inline bool SameTarget(const ProgAktie& a, const ProgAktie& b)
{
    return a.RoomIndex == b.RoomIndex && a.DeviceIndex == b.DeviceIndex;
}

// A sun-relative time as the user chooses it: minutes before or after sunrise or sunset.
struct SunOffsetChoice {
    bool Sunset = false;
    bool Before = true;
    int Minutes = 0; // 0..59
};
// The choice a SunOffset stands for (see DecodeSunOffset); a clock time reads as "0 minutes
// before sunrise".
SunOffsetChoice SplitSunOffset(std::int32_t sunOffset);
// The SunOffset of a choice (see EncodeSunOffset). Minutes outside 0..59 give 0 (no sun time).
std::int32_t JoinSunOffset(const SunOffsetChoice& choice);

// What the user types into the timer dialogs' two-character fields.
namespace TimerInput {
// The trimmed text as a decimal number, or `noNumber` when it is none.
int Number(const QString& text, int noNumber);
inline bool IsDate(int v) { return v >= 1 && v <= 31; }
inline bool IsHour(int v) { return v >= 0 && v <= 23; }
inline bool IsMinute(int v) { return v >= 0 && v <= 59; }
inline bool IsSunMinutes(int v) { return v >= 0 && v <= kMaxSunMinutes; }
} // namespace TimerInput

inline constexpr int kDaysInMonth[14] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31};

// Now as days since 30 December 1899 with the time of day as fraction (local time).
double CurrentDateTimeValue();

struct AktieEntry {
    QString Key;
    ProgAktiePtr Aktie;
};
using AktieEntries = std::vector<AktieEntry>;

// The timer list's working list over all actions of the configuration.
class ProgAktieList {
public:
    ProgAktieList(std::int32_t roomIndex, std::int32_t deviceIndex, AktieEntries items);

    std::int32_t RoomIndex = 0;
    std::int32_t DeviceIndex = 0;
    ProgAktiePtr Current;
    AktieEntries Items;
    AktieEntries Deleted;

    ProgAktiePtr GetItem(int index) const;
    void Select(const ProgAktiePtr& aktie);
    int Add(const ProgAktiePtr& aktie);
    void AddCopy(const ProgAktiePtr& aktie);
    void SelectIndex(int index);
    void Delete(const ProgAktiePtr& aktie);
    void Resort();
    int IndexOfCurrent() const;
    int CountRandom() const;
    int FindKeyIndex(const ProgAktie& aktie) const;

    // The timer list's limits. A random action may be added or kept while fewer than
    // kMaxRandomActions are random; the selected action does not count against itself.
    bool RandomAllowed() const;
    // Adding needs a complete selection (or an empty list) and room below kMaxTimerActions.
    bool CanAdd() const;
    bool CanCopy() const;
    // Leaving with OK: the selection is complete, or it is the list's only action.
    bool CanCommit() const;
    // Copies the selected action and selects the copy; a copy beyond the random limit is
    // not random.
    void CopyCurrent();
    // Position of the first action from the selection towards the end (direction 1) or the
    // start (-1) whose target differs from the selection's; -1 when there is none.
    int FindOtherTarget(int direction) const;
};

// All actions of the configuration, in insertion order (the store's TimerActions).
class GlobalProgAktieList : public ProgAktieList {
public:
    GlobalProgAktieList();

    AktieEntries All;

    AktieEntries CopyItems() const;
    void AddIfAbsent(const ProgAktiePtr& aktie);
    void Remove(const ProgAktiePtr& aktie);
    void Merge(const AktieEntries& items, const AktieEntries& deleted);
    void DeleteDevice(std::int32_t room, std::int32_t device);
    void DeleteRoom(std::int32_t room);
    // Replaces All by a copy sorted by fresh keys (before the program is sent).
    void SortAll();
};
