#pragma once

#include "core/ProgAktie.h"
#include "ui/timers/TimerForm.h"

class TTimerHandler;

// The controller of one line of the timer list: its panel and four labels, the action it
// shows (or none) and the working list it belongs to.
class PlineClass {
public:
    PlineClass(TTimerHandler* owner, const TfrmTimer::Line& controls, int index);

    // Shows an action (or none) and draws the line for the given selection.
    void Show(const ProgAktiePtr& aktie, const ProgAktiePtr& selected);
    // Draws it again, for another selection.
    void Draw(const ProgAktiePtr& selected);

    TTimerHandler* Owner;
    TfrmTimer::Line Controls;
    int Index; // 0 for line 1
    ProgAktiePtr Aktie;
    ProgAktieList* List = nullptr;

    enum Column { Month, Day, Time, Action };

private:
    static void setText(TClickLabel* label, const QString& text);
    void updateHint();
};
