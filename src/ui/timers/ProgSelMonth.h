#pragma once

#include "ui/timers/TimerDialog.h"

#include <array>

class TRoundPanel;

// Chooses the month of a timer action: January .. December (1..12) or every month (13).
class TFormMaand : public TTimerDialog {
    Q_OBJECT

public:
    explicit TFormMaand(int month, QWidget* parent = nullptr);

    int Month;

    TRoundPanel* pnlMaand;
    // ButJan .. ButDec, then ButElkeMaand: the button of month m is MonthButtons[m - 1].
    std::array<TGradBtn*, 13> MonthButtons{};

    void MonthClick(int month);
};
