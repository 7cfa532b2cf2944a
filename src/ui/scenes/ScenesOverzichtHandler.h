#pragma once

#include <array>
#include <functional>
#include <memory>

class QWidget;
class TClickLabel;
class TPictureBox;
class TRoundPanel;
class TSceneInhoudHandler;
class TScenesOverzichtButHandler;
class TScenesOverzichtHandler;
class TTileRow;
class TTimerHandler;

// The grid of the sixteen scenes; only pnl16Scenes is ever shown (hosted in the main panel).
class TfrmScenesOverzicht {
public:
    TfrmScenesOverzicht();
    ~TfrmScenesOverzicht();
    TfrmScenesOverzicht(const TfrmScenesOverzicht&) = delete;
    TfrmScenesOverzicht& operator=(const TfrmScenesOverzicht&) = delete;

    TRoundPanel* pnl16Scenes;
    TRoundPanel* Frame; // the grid's rounded frame with the caption, over the backdrop
    std::array<TPictureBox*, 16> imgS;   // imgS1..imgS16
    std::array<TClickLabel*, 16> lblNr;  // lblNr1..lblNr16
    std::array<TClickLabel*, 16> lblS;   // lblS1..lblS16
};

// One scene tile: its number, its name and its background.
class TSceneUI {
public:
    TSceneUI(TScenesOverzichtHandler* owner, int index, TClickLabel* number, TClickLabel* name, TPictureBox* background);

    void ShowSelected();
    void ShowNotSelected();

    TScenesOverzichtHandler* Owner;
    int Index;
    TClickLabel* lblNr;
    TClickLabel* lblS;
    TPictureBox* imgS;
};

// The scenes overview. Overview mode: select, execute, edit a scene (and open its timer
// list). Choose mode (for the timer list): pick a scene that is not empty.
class TScenesOverzichtHandler {
public:
    using ChosenHandler = std::function<void(int sceneIndex)>;
    // Opens the timer list for a target: room 17 + scene, device 0.
    using TimerListHandler = std::function<void(int room, int device)>;
    // Told after a scene was run whole (its devices got their commands).
    std::function<void(int sceneIndex)> OnSceneRun;

    TScenesOverzichtHandler(QWidget* hostPanel, QWidget* buttonHost, bool chooseMode);
    ~TScenesOverzichtHandler();
    TScenesOverzichtHandler(const TScenesOverzichtHandler&) = delete;
    TScenesOverzichtHandler& operator=(const TScenesOverzichtHandler&) = delete;

    // Shows the grid with that scene selected; `onChosen` is called by OK in choose mode.
    void ShowScenes(int index, ChosenHandler onChosen = {});
    // Re-reads the scene's name and, in overview mode, whether it can be executed.
    void RefreshScene(int index);
    // The panel's caption (language row); the timer list shows its own in choose mode.
    void SetCaption(int row);
    // Overview mode: installs the timer list on the "timer" button, which shows it.
    void BindTimer(TimerListHandler openTimerList);

    void SceneClick(QWidget* control);
    void SceneDblClick(QWidget* control);
    void BackClick();
    void OKClick();
    void TimerClick();
    void ExecuteClick();

    bool IsShown() const;
    static bool IsSceneEmpty(int index);

    std::array<std::unique_ptr<TSceneUI>, 16> Tiles;
    // The tiles' clicks, looks and keys (one page, four a line).
    std::unique_ptr<TTileRow> Row;
    QWidget* HostPanel;
    std::unique_ptr<TScenesOverzichtButHandler> ButtonHandler;
    std::unique_ptr<TSceneInhoudHandler> ContentEditor;
    int Selected = 0;
    bool ChooseMode;
    ChosenHandler OnChosen;
    TimerListHandler OpenTimerList;
    TfrmScenesOverzicht Form;
    // Overview mode: this overview's own timer list, on the "timer" button.
    std::unique_ptr<TTimerHandler> TimerList;

private:
    void select(int index);
    void hide();
};
