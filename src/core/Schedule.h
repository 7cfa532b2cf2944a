#pragma once

#include "core/ProgAktie.h"
#include "sun/LocationTable.h"
#include "sun/SunTable.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <map>
#include <optional>
#include <vector>

class TLoadSave;

// One switching of the timer program on one day.
struct Firing {
    QDate Date;
    int Minute = 0;          // minute of Date's day; for a random action the start of its window
    int WindowEnd = -1;      // random actions: Minute + 60 (1440 and more is the next day), else -1
    bool SunRelative = false;
    int ExactMinute = 0;     // sun-relative: the same offset from the exact sun time, from Date's midnight
    bool SummerHour = false; // a sun time that got the summer-time hour
    int Action = -1;         // position in TimerActions.All (-1 for an action not in it)
};

// A day's sun events in minutes of the day, as the controller's table gives them and as
// computed exactly, both on the program's clock (with the summer-time hour when Summer).
struct SunDay {
    int TableRise = 0;
    int TableSet = 0;
    int ExactRise = 0;
    int ExactSet = 0;
    // False on a day the sun does not rise or set (polar night, midnight sun).
    bool HasRise = true;
    bool HasSet = true;
    bool Summer = false;
};

// The month and day rules: every month or one month; a date, which a month without it
// never reaches; or week days.
bool FiresOn(const ProgAktie& aktie, const QDate& date);

// Why an action never fires as programmed ("" when it does).
QString ScheduleProblem(const ProgAktie& aktie);

// "Room / Device" or "scene N Name", as the timer list's target panel names it.
QString TargetText(const TLoadSave& store, const ProgAktie& aktie);
// "HH:MM" of a minute of the day (taken modulo a day).
QString ClockText(int minute);
// "next: Tue 16 Dec 16:21, ..." in the language's words.
QString NextFiringsText(const std::vector<Firing>& firings, int language);

// This computer's time zone. TZ names it where the system follows it (Linux); Windows does
// not, so there a TZ that names a zone Qt knows (an IANA id such as Europe/Amsterdam) is
// taken too, as scripts and tests set it.
QTimeZone ComputerTimeZone();

// The timer program of a configuration over days. Clock times are the controller's clock,
// which the program sets to this computer's local time. Sun times come from the sun table
// the program sends for the date's year (standard time of the place) and, as on the
// settings screen, get one hour more on days the given time zone keeps summer time.
class Schedule {
public:
    Schedule(const TLoadSave& store, QTimeZone zone);

    // Firings of all actions that fire as programmed, from `from` on for `days` days, in
    // time order (date, minute, action position).
    std::vector<Firing> Expand(const QDate& from, int days) const;
    // What fires from `start` on for `days` times 24 hours: what will still switch tonight. A
    // random window that has begun but not ended counts.
    std::vector<Firing> ExpandFrom(const QDateTime& start, int days) const;
    std::vector<Firing> ExpandAction(const ProgAktie& aktie, int index, const QDate& from, int days) const;
    // The next `count` firings at or after `now` (fewer when it fires less within four years).
    std::vector<Firing> NextFirings(const ProgAktie& aktie, int index, const QDateTime& now, int count) const;

    SunDay SunTimes(const QDate& date) const;
    bool IsSummerTime(const QDate& date) const;
    // Positions of the actions that never fire as programmed (see ScheduleProblem).
    std::vector<int> Skipped() const;
    const QTimeZone& Zone() const { return m_zone; }
    const LocationRecord& Location() const { return m_location; }

private:
    void addFirings(const ProgAktie& aktie, int index, const QDate& ruleDate, std::vector<Firing>& out) const;
    const SunTableBytes& table(int year) const;

    const TLoadSave& m_store;
    QTimeZone m_zone;
    LocationRecord m_location;
    mutable std::map<int, SunTableBytes> m_tables;
    mutable std::map<qint64, SunDay> m_days;
};

// The hint of a timer-list line: the action's next `count` firings from `now`, in the
// store's language ("" when it never fires).
QString NextFiringsHint(const TLoadSave& store, const ProgAktie& aktie, const QDateTime& now, const QTimeZone& zone,
                        int count = 3);
