#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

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
    std::uint8_t Command = 18;     // 0 off, 1..16 dim level, 17 on, 18 not chosen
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
