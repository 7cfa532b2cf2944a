#pragma once

#include "core/LanguageRows.h"

#include <QDateTime>
#include <QList>

#include <optional>

// The three tables the controller keeps.
enum class ControllerTable { SceneTable, SunTable, TimerProgram };

// The language row that says the controller now holds part of the new table.
inline int PartlyNewRow(ControllerTable table)
{
    switch (table) {
    case ControllerTable::SceneTable:
        return Text::PartOfSceneTable;
    case ControllerTable::SunTable:
        return Text::PartOfSunTable;
    case ControllerTable::TimerProgram:
        break;
    }
    return Text::PartOfTimerProgram;
}

// What the program knows of the house the controller holds, compared with the one it shows.
struct ControllerHouse {
    enum class Match {
        Unknown,     // not compared since it was connected
        ThisHouse,   // the three tables equal what this house would send
        AnotherHouse // a table differs, or a send was cut off
    };
    Match State = Match::Unknown;
    // The tables that differ (when AnotherHouse), in the order scene, sun, timer.
    QList<ControllerTable> Differing;
    // The table a cut-off send left partly new, until a whole send has gone.
    std::optional<ControllerTable> PartlyNew;
    // When this house was last sent whole in this run (invalid: not yet).
    QDateTime LastWholeSend;
};
