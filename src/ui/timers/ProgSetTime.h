#pragma once

#include "core/ProgAktie.h"
#include "ui/timers/TimerDialog.h"

#include <functional>

// Sets the time of a timer action: a clock time, fixed or random within the following
// hour, or an offset of up to 59 minutes before or after sunrise or sunset.
class TFormTijd : public TTimerDialog {
    Q_OBJECT

public:
    // randomAllowed: the timer list's answer whether this action may be random.
    TFormTijd(int hour, int minute, int sunOffset, int isRandom, std::function<bool()> randomAllowed,
              QWidget* parent = nullptr);

    int Hour;
    int Minute;
    int SunOffset;
    int IsRandom;

    TGradBtn* ButTijdstip;
    TGradBtn* ButDaglicht;
    TRoundPanel* pnlTijd;
    QLineEdit* EdUur;
    QLineEdit* EdMinuut;
    QLabel* LRandom;
    TGradBtn* ButVasteTijd;
    TGradBtn* ButRandom;
    TRoundPanel* pnlDaglicht;
    QLineEdit* EdZonOffset;
    QLabel* Loffset;
    TGradBtn* ButVoor;
    TGradBtn* ButNa;
    TGradBtn* ButZonOp;
    TGradBtn* ButZonOnder;

    void TijdstipClick();
    void DaglichtClick();
    void VasteTijdClick();
    void RandomClick();
    void DaylightChoice(bool sunset, bool before);

protected:
    void OKClick() override;

private:
    bool validateHour();
    bool validateMinute();
    bool validateTime();
    bool validateOffset();
    void showOffset();
    void showChoice();

    SunOffsetChoice m_choice;
};
