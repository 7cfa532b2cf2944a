#pragma once

#include "core/LanguageRows.h"
#include "core/ProgAktie.h"
#include "core/Schedule.h"
#include "ui/timers/SelectedTarget.h"
#include "ui/timers/TimerButHandler.h"
#include "ui/timers/TimerForm.h"
#include "ui/timers/TimerLine.h"

#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <functional>
#include <memory>

class QWidget;
class TSceneRuimteUIHandler;
class TScenesOverzichtHandler;

// The timer list: all timer actions of the configuration, ten lines at a time in sort-key
// order, opened for one target (a device or a scene). Edits of actions that are already
// in the configuration act at once; additions and deletions wait for OK.
class TTimerHandler {
public:
    TTimerHandler(QWidget* hostPanel, QWidget* buttonHost);
    ~TTimerHandler();
    TTimerHandler(const TTimerHandler&) = delete;
    TTimerHandler& operator=(const TTimerHandler&) = delete;

    static constexpr int kLineCount = 10;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyDown = 40;
    // "The timer program was not sent completely"
    static constexpr int kNotSentRow = Text::TimerProgramNotSent;

    // roomIndex 0..15 with a device, or 17 + scene with device 0.
    void OpenTimerList(int roomIndex, int deviceIndex);
    // Re-sorts and draws the ten lines from `top` (-1: keep line 1's action on line 1).
    void ShowLines(int top);
    void ShowTarget(int roomIndex, int deviceIndex);
    bool RandomAllowed() const;
    bool IsOpen() const;

    void KeyDown(int virtualKey);
    void LineClick(int line);
    void ColumnDblClick(int line, int column);
    void ScrollUp();
    void ScrollDown();
    void GroupJump(int direction);
    void TargetClick();
    void TargetDblClick();
    void AddClick();
    void CopyClick();
    void DeleteClick();
    void OKClick();
    void TerugClick();
    void UpdateButtons();

    // The other-target choosers: given the shown target, they call back with the choice
    // on their OK only. By default the target chooser in timer mode and the scenes
    // overview in choose mode, each this list's own, built when first needed.
    std::function<void(int roomIndex, int deviceIndex, std::function<void(int roomIndex, int deviceIndex)> chosen)>
        ChooseDevice;
    std::function<void(int sceneIndex, std::function<void(int sceneIndex)> chosen)> ChooseScene;

    // The clock and time zone that the lines' "next" hints count from.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    QTimeZone Zone = ComputerTimeZone();

    // The choosers once built (null before the first use).
    TSceneRuimteUIHandler* DeviceChooser() const { return m_deviceChooser.get(); }
    TScenesOverzichtHandler* SceneChooser() const { return m_sceneChooser.get(); }

    // The line index (0..9) and the top position the list shows now.
    int TopIndex() const;
    const PlineClass& Line(int index) const { return *Lines[static_cast<std::size_t>(index)]; }

    bool SelectionRefused = false;
    QWidget* HostPanel;
    QWidget* ButtonHost;
    int ShownRoomIndex = 0;
    int ShownDeviceIndex = 0;
    std::unique_ptr<TfrmTimer> Form;
    std::unique_ptr<TSelectedAppUI> SelectedApp;
    std::unique_ptr<TSelectedSceneUI> SelectedScene;
    bool GroupMode = false;
    std::unique_ptr<ProgAktieList> List;
    std::array<std::unique_ptr<PlineClass>, kLineCount> Lines;
    std::unique_ptr<TTimerButHandler> Buttons;

private:
    TSceneRuimteUIHandler& deviceChooser();
    TScenesOverzichtHandler& sceneChooser();
    bool chooserShown() const;
    void drawLines();
    void showCounters();
    void setGroupMode(bool on);
    void close();
    int lineOneIndex() const;
    bool selectionComplete() const;
    void editMonth();
    void editDay();
    void editTime();
    void editCommand();
    void sendToController();
    QWidget* dialogParent() const;

    std::unique_ptr<TSceneRuimteUIHandler> m_deviceChooser;
    std::unique_ptr<TScenesOverzichtHandler> m_sceneChooser;
};
