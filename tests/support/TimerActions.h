#pragma once

#include "core/ProgAktie.h"

#include <memory>

// A timer action for a test, written as target, month, day, time and command, with the
// rarer fields added on: TimerAction(0, 1, 12, 31, 23, 59, 5).Random().
class TimerAction {
public:
    TimerAction(int room, int device, int month, int day, int hour, int minute, int command = 17);

    TimerAction& Sun(int sunOffset);
    TimerAction& Random();
    TimerAction& Created(double created);

    operator ProgAktiePtr() const { return m_aktie; }
    ProgAktie& operator*() const { return *m_aktie; }
    ProgAktie* operator->() const { return m_aktie.get(); }

private:
    ProgAktiePtr m_aktie;
};
