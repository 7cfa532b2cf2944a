#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QWidget;
class TClickLabel;
class TGradBtn;
class TPictureBox;
class TRoundPanel;

// Colours of the timer list's lines.
namespace TimerColors {
inline const QColor kCream(252, 248, 229);
inline const QColor kSelectedLine(26, 32, 11);
inline const QColor kOtherTarget(208, 208, 208);
} // namespace TimerColors

// The timer list's controls. Only pnlTimer (in the main panel) and the two target panels
// (in the button host) are ever shown.
class TfrmTimer {
public:
    TfrmTimer();
    ~TfrmTimer();
    TfrmTimer(const TfrmTimer&) = delete;
    TfrmTimer& operator=(const TfrmTimer&) = delete;

    struct Line {
        TClickLabel* pline; // the line panel
        TClickLabel* LM;    // month
        TClickLabel* LD;    // day or date
        TClickLabel* LT;    // time
        TClickLabel* LA;    // action
    };

    TRoundPanel* pnlTimer;
    QLabel* lblCaption; // the panel's caption, drawn over its backdrop
    std::array<Line, 10> Lines{};
    TPictureBox* LinesUp;
    TPictureBox* LinesDn;
    QLabel* lblUp;
    QLabel* lblDown;

    // The device target panel.
    QWidget* selectedApp;
    TPictureBox* imgSI3;
    TClickLabel* lblSR3;
    TPictureBox* imgSA3;
    TClickLabel* lblSA3;

    // The scene target panel.
    QWidget* SelectedScene;
    TPictureBox* imgS1;
    TClickLabel* lblNr1;
    TClickLabel* lblS1;

private:
    // Deleted with the form unless a host already took them down.
    std::array<QPointer<QWidget>, 3> m_panels;
};

// The timer list's button column; only MainBtnContainer is ever shown.
class TfrmTimerInterface {
public:
    TfrmTimerInterface();
    ~TfrmTimerInterface();
    TfrmTimerInterface(const TfrmTimerInterface&) = delete;
    TfrmTimerInterface& operator=(const TfrmTimerInterface&) = delete;

    QWidget* MainBtnContainer;
    TGradBtn* ButExit;
    TGradBtn* ButOK;
    TGradBtn* butToevoegen;
    TGradBtn* ButKopie;
    TGradBtn* ButWissen;

private:
    QPointer<QWidget> m_container;
};
