#pragma once

#include <QString>

class Schedule;
class TLoadSave;

// One picture of a year of the timer program: sunrise and sunset (exact and as the sun
// table gives them), each action's firing times, random windows as bands and the
// summer-time changes. The file's suffix chooses SVG or PNG. False with a message when
// the file cannot be written.
bool WriteScheduleChart(const TLoadSave& store, const Schedule& schedule, int year, const QString& path,
                        QString* error);
