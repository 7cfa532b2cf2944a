#pragma once

#include "ui/timers/TimerDialog.h"

#include <array>

// Chooses the day of a timer action: week days (128 + a mask, Sunday 1 .. Saturday 64,
// 255 every day) or a date of the month (1..31). 0 is "not chosen".
class TFormDagDatum : public TTimerDialog {
    Q_OBJECT

public:
    explicit TFormDagDatum(int day, QWidget* parent = nullptr);

    int Day;

    TGradBtn* ButWeekdagen;
    TGradBtn* ButDatum;
    TRoundPanel* pnlDagen;
    TRoundPanel* pnlDatum;
    // ButMaandag .. ButZaterdag, ButZondag, in the order of the screen.
    std::array<TGradBtn*, 7> DayButtons{};
    std::array<int, 7> DayTags{};
    TGradBtn* ButElkeDag;
    QLineEdit* EdDatum;

    void WeekdagenClick();
    void DatumClick();
    void DayClick(int tag);
    void ElkeDagClick();

protected:
    void OKClick() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showDays();
    void dateChanged();
    bool dateValid() const;
    void storeDate();
};
