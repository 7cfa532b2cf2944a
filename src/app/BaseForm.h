#pragma once

#include "ui/common/ArrowKeys.h"

#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class HouseAutoSave;
class THidLink;
class TInputTracker;
class TLinkStatusMark;
class TTransferProgress;
class THouseCheck;
class TPictureBox;
class TRoundPanel;
class TRuimteUIHandler;

// The program's one window: borderless and rounded, 800 x 600, dragged by its background.
// Every screen is hosted in its two areas, MainPanel and ButtonPanel.
class TMainForm : public QWidget, public TArrowKeyHost {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TPictureBox* Image1;
    TPictureBox* imgLogo;
    TLinkStatusMark* imgLinkStatus; // beside the logo: is the controller there
    TTransferProgress* TransferProgress; // a running transfer, between the mark and the panels
    TRoundPanel* MainPanel;
    TRoundPanel* ButtonPanel;
    QTimer Timer1;

    TRuimteUIHandler* Overview() const { return m_overview.get(); }
    // Compares the controller's tables with the house: at each connection, after each send and
    // load, and a moment after each change.
    THouseCheck* HouseCheck() const { return m_houseCheck.get(); }

    // The logo is not shown in Dutch.
    void HideLogoForDutch();
    // Brings the window to the front (a second start of the program asks for this).
    void BringToFront();
    // Tells the user of configuration files that could not be read, once the window is up.
    void ReportLoadProblems();

    // A household's very first start (an empty house, nothing chosen yet): whether it has
    // code-wheel receivers, and the place of the PC's time zone for the sun times.
    void AskFirstStartQuestions();
    // A first start with no house: the house of an earlier installation is offered once
    // (Windows; nothing elsewhere finds one). Before the first-start questions, which a
    // house taken answers.
    void OfferEarlierHouse();

    void Timer1Timer();

    // A logout cannot wait for a question: saves the configuration (a failed save is
    // written to stderr); false when a file could not be written.
    bool SaveNow();
    // A termination signal: SaveNow, then the program ends through the overview's OnQuit.
    // False when the save failed (the program then ends with a non-zero status).
    bool EndWithoutQuestions();

    // How long the firmware dialog waits for the controller to come back.
    int UpdateReconnectTimeoutMs;

    // The program's link works on a device thread of its own when this is set before the
    // window is made (the program and its start-up benchmark; the tests drive it on theirs).
    static bool UseDeviceThread;

    // Commits the house a short time after each change and watches for other programs'.
    HouseAutoSave* AutoSave() const { return m_autoSave.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Alt+F4 and the window manager's close run the overview's exit path.
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Tab's way, and where the focus goes when its control is hidden: only through the
    // screen on top.
    bool focusNextPrevChild(bool next) override;

private:
    // The key left over by the focused control: Escape is the screen's way back, Enter
    // its OK.
    bool pressScreenButton(int qtKey);
    // A screen was shown or hidden: the focus must not stay on one that is covered.
    void keepFocusOnTop();
    // The focus of the screen on top when it came back: its last control, else its first
    // (from the keyboard) or the window (after the mouse).
    void restoreFocus();
    void rememberFocus(QWidget* control);

    void FormCreate();
    // Centred on the screen that holds the mouse pointer.
    void placeOnScreen();
    void connectLinkHooks(THidLink& link);
    void openUpdateDialog(const QString& firstLine);
    bool m_updateAsked = false; // Timer1 asked the link to begin an update; no answer yet
    void Image1MouseDown(const QPoint& globalPos);
    // Another program saved a house: asked once nothing else is open on top of the rooms.
    void askAboutOtherHouse();
    // An automatic save failed: said once per reason, when no other message is open.
    void tellSaveProblem(const QString& problem);
    bool overviewOnTop() const;
    static bool isUserInput(QEvent::Type type);
    void dragWindow(QObject* watched, QEvent* e);

    std::unique_ptr<TRuimteUIHandler> m_overview;
    std::unique_ptr<THouseCheck> m_houseCheck;
    std::unique_ptr<TInputTracker> m_inputTracker;
    std::unique_ptr<HouseAutoSave> m_autoSave;
    bool m_otherHousePending = false;
    bool m_askingAboutOtherHouse = false;
    QString m_saveProblem;     // the failure of the automatic save last told
    bool m_saveProblemPending = false;
    QHash<const QWidget*, QPointer<QWidget>> m_lastFocus; // per screen panel
    bool m_movingFocus = false;
    // A restore waits one turn for a closing screen's column, which goes after its panel.
    bool m_focusRetryPending = false;
    bool m_iconSet = false;
    bool m_exitDone = false; // the exit path ran: the close that follows ends the program
    bool m_inExit = false;
    bool m_dragging = false;
    QPoint m_dragOffset; // from the window's corner to the pointer
};

// The program's icon in all its sizes (the window's, the taskbar's).
QIcon ProgramIcon();

