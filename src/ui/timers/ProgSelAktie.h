#pragma once

#include "ui/timers/TimerDialog.h"

// Chooses the command of a device's timer action: on (17), off (0) or a dim level (1..16).
class TFormAktie : public TTimerDialog {
    Q_OBJECT

public:
    TFormAktie(int command, bool isDimmable, QWidget* parent = nullptr);

    int Command;

    TRoundPanel* pnlAktie;
    TGradBtn* ButOn;
    TGradBtn* ButOff;
    TGradBtn* ButDimmer;
    TGradBtn* ButDimDn;
    TGradBtn* ButDimUp;
    QLabel* LDimmer;

    void OnClick();
    void OffClick();
    void DimmerClick();
    void DimDnClick();
    void DimUpClick();

private:
    int dimLevel() const;
    void showLooks();
};
