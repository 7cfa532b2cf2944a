#include "ui/timers/TimerHandler.h"

#include "core/ConfigRules.h"
#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "core/SceneData.h"
#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "ui/common/ArrowKeys.h"
#include "ui/common/Backdrop.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/Melding.h"
#include "ui/common/TransferProgress.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/scenes/SceneSamenstellenUIHandler.h"
#include "ui/scenes/ScenesOverzichtHandler.h"
#include "ui/timers/ProgSelAktie.h"
#include "ui/timers/ProgSelDayDate.h"
#include "ui/timers/ProgSelMonth.h"
#include "ui/timers/ProgSetTime.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int kTargetPanelX = 12;
// The same value as the sixth entry of kLineY in TimerForm.cpp; a change there needs one here to
// keep the target panels level with that row.
constexpr int kLine6Y = 332;

// Dereferences the pointer without a check, so GetLoadSave() must already return an object when
// the timer list is used.
TLoadSave& store()
{
    return *GetLoadSave();
}

} // namespace

TTimerHandler::TTimerHandler(QWidget* hostPanel, QWidget* buttonHost)
    : HostPanel(hostPanel)
    , ButtonHost(buttonHost)
    , Form(std::make_unique<TfrmTimer>())
{
    Buttons = std::make_unique<TTimerButHandler>(buttonHost);
    // The screen below must not shine through.
    TBackdrop::AddTo(Form->pnlTimer);
    TBackdrop::AddTo(Buttons->Form().MainBtnContainer);

    Form->pnlTimer->hide();
    Form->lblCaption->setText(GetLangText(Text::ProgramTimer));
    TImageFetcher& pictures = *GetImageFetcher();
    Form->LinesUp->SetPicture(pictures.imgPlineUpU());
    Form->LinesDn->SetPicture(pictures.imgPlineDnU());
    Form->LinesUp->OnMouseDown = [this](QWidget*) { Form->LinesUp->SetPicture(GetImageFetcher()->imgPlineUpD()); };
    Form->LinesUp->OnMouseUp = [this](QWidget*) { Form->LinesUp->SetPicture(GetImageFetcher()->imgPlineUpU()); };
    Form->LinesDn->OnMouseDown = [this](QWidget*) { Form->LinesDn->SetPicture(GetImageFetcher()->imgPlineDnD()); };
    Form->LinesDn->OnMouseUp = [this](QWidget*) { Form->LinesDn->SetPicture(GetImageFetcher()->imgPlineDnU()); };
    Form->LinesUp->OnClick = [this](QWidget*) { ScrollUp(); };
    Form->LinesDn->OnClick = [this](QWidget*) { ScrollDown(); };

    SelectedApp = std::make_unique<TSelectedAppUI>(*Form);
    SelectedScene = std::make_unique<TSelectedSceneUI>(*Form);
    for (QWidget* panel : {SelectedApp->Panel, SelectedScene->Panel}) {
        panel->setParent(ButtonHost);
        panel->hide();
    }
    SelectedApp->Bind([this] { TargetClick(); }, [this] { TargetDblClick(); });
    SelectedScene->Bind([this] { TargetClick(); }, [this] { TargetDblClick(); });

    Buttons->BindOK([this] { OKClick(); });
    Buttons->BindExit([this] { TerugClick(); });
    Buttons->BindToevoegen([this] { AddClick(); });
    Buttons->BindKopie([this] { CopyClick(); });
    Buttons->BindWissen([this] { DeleteClick(); });

    for (int i = 0; i < kLineCount; ++i)
        Lines[static_cast<std::size_t>(i)] = std::make_unique<PlineClass>(this, Form->Lines[static_cast<std::size_t>(i)], i);
    GroupMode = false;

    ChooseDevice = [this](int room, int device, std::function<void(int, int)> chosen) {
        deviceChooser().Choose(SceneItem{room, device, 0},
                               [chosen = std::move(chosen)](int r, int d, int) { chosen(r, d); });
    };
    ChooseScene = [this](int scene, std::function<void(int)> chosen) {
        sceneChooser().ShowScenes(scene, std::move(chosen));
    };
}

TSceneRuimteUIHandler& TTimerHandler::deviceChooser()
{
    if (!m_deviceChooser) {
        m_deviceChooser = std::make_unique<TSceneRuimteUIHandler>(HostPanel, true, ButtonHost);
        m_deviceChooser->SetTitles(Text::TimerRooms, Text::TimerDevices);
    }
    return *m_deviceChooser;
}

TScenesOverzichtHandler& TTimerHandler::sceneChooser()
{
    if (!m_sceneChooser) {
        m_sceneChooser = std::make_unique<TScenesOverzichtHandler>(HostPanel, ButtonHost, true);
        m_sceneChooser->SetCaption(Text::TimerScenes);
    }
    return *m_sceneChooser;
}

// Tests the pointers first, so asking does not build a chooser.
bool TTimerHandler::chooserShown() const
{
    return (m_deviceChooser && m_deviceChooser->IsShown()) || (m_sceneChooser && m_sceneChooser->IsShown());
}

TTimerHandler::~TTimerHandler()
{
    // The key handler captures this and must not outlive it. It is cleared only while the list is
    // open, because close() has already released it otherwise and another screen may have set its
    // own. Form still exists here: members are destroyed after this body.
    if (TArrowKeyHost* host = ArrowKeyHostOf(HostPanel); host && IsOpen())
        host->ArrowKeyHandler = nullptr;
}

bool TTimerHandler::IsOpen() const
{
    // isVisibleTo ignores whether HostPanel itself is hidden at the moment. The parent test rules
    // out a panel that is not placed in this host yet.
    return Form->pnlTimer->isVisibleTo(HostPanel) && Form->pnlTimer->parentWidget() == HostPanel;
}

void TTimerHandler::OpenTimerList(int roomIndex, int deviceIndex)
{
    if (TArrowKeyHost* host = ArrowKeyHostOf(HostPanel))
        host->ArrowKeyHandler = [this](int key) { KeyDown(key); };
    Form->pnlTimer->hide();
    ShownRoomIndex = roomIndex;
    ShownDeviceIndex = deviceIndex;

    List = std::make_unique<ProgAktieList>(roomIndex, deviceIndex, store().TimerActions.CopyItems());
    List->Resort();
    int first = -1;
    for (std::size_t i = 0; i < List->Items.size(); ++i) {
        const ProgAktie& a = *List->Items[i].Aktie;
        if (a.RoomIndex == roomIndex && a.DeviceIndex == deviceIndex) {
            first = static_cast<int>(i);
            break;
        }
    }
    List->SelectIndex(first);
    for (const auto& line : Lines)
        line->List = List.get();

    List->Resort();
    UpdateButtons();
    ShowLines(List->IndexOfCurrent());

    QWidget* panel = Form->pnlTimer;
    if (panel->parentWidget() != HostPanel)
        panel->setParent(HostPanel);
    panel->move(0, 0);
    Buttons->ShowButtons();
    for (QWidget* target : {SelectedApp->Panel, SelectedScene->Panel}) {
        target->move(DesignUnits::Px(kTargetPanelX), DesignUnits::Px(kLine6Y));
        target->raise();
    }
    panel->show();
    panel->raise();

    const bool hints = store().ShowHints != 0;
    panel->setToolTip(hints ? GetLangText(Text::DoubleClickToSetUpTimer) : QString());
    SelectedApp->Panel->setToolTip(hints ? GetLangText(Text::DoubleClickForOtherDevice) : QString());
    SelectedScene->Panel->setToolTip(hints ? GetLangText(Text::DoubleClickForOtherScene) : QString());
}

int TTimerHandler::lineOneIndex() const
{
    const ProgAktiePtr& first = Lines[0]->Aktie;
    if (!first)
        return 0;
    // By identity: an edit may have changed its key.
    for (std::size_t i = 0; i < List->Items.size(); ++i) {
        if (List->Items[i].Aktie == first)
            return static_cast<int>(i);
    }
    return List->FindKeyIndex(*first);
}

int TTimerHandler::TopIndex() const
{
    return List ? lineOneIndex() : 0;
}

void TTimerHandler::ShowLines(int top)
{
    setGroupMode(false);
    // Must be read before Resort: this is an index in the old order, which the shift below
    // corrects.
    if (top == -1)
        top = lineOneIndex();
    // The selection's index before and after sorting gives its shift d: negative when it moved
    // down, positive when it moved up. From 3 to 20, d is -17, so a top of 0 becomes 17 and the
    // selection stays on the fourth line.
    const int before = List->IndexOfCurrent();
    List->Resort();
    const int selected = List->IndexOfCurrent();
    const int d = before - selected;
    // The view follows an action that moved down, or up by more than a page.
    if (d > 9 || d < 0)
        top -= d;
    // These two limits bring the selection into view: with top 5 the lines show 5 to 14, so a
    // selection at 15 makes top 6.
    if (selected < top)
        top = selected;
    if (selected > top + kLineCount - 1)
        top = selected - (kLineCount - 1);
    const int count = static_cast<int>(List->Items.size());
    // Keeps the last page full: with 25 actions a top of 16 or more becomes 15, showing 15 to 24.
    // Fewer than ten actions give a negative top, so the limit at 0 must come last.
    if (top >= count - 9)
        top = count - kLineCount;
    if (top < 0)
        top = 0;
    for (int i = 0; i < kLineCount; ++i)
        Lines[static_cast<std::size_t>(i)]->Show(List->GetItem(top + i), List->Current);
    showCounters();
}

void TTimerHandler::showCounters()
{
    // How many actions lie above and below the selection.
    const int selected = List->IndexOfCurrent();
    const int count = static_cast<int>(List->Items.size());
    // The index equals the number of actions above: at index 7 of 25 the counters show 7 and 17.
    Form->lblUp->setText(QString::number(selected));
    Form->lblDown->setText(QString::number(count - selected - 1));
}

// Redraws for a changed selection without sorting or moving the view.
void TTimerHandler::drawLines()
{
    for (const auto& line : Lines)
        line->Draw(List->Current);
}

void TTimerHandler::ShowTarget(int roomIndex, int deviceIndex)
{
    // Remembered because TargetDblClick starts its chooser from this target.
    ShownRoomIndex = roomIndex;
    ShownDeviceIndex = deviceIndex;
    if (IsSceneTarget(roomIndex)) {
        // The two panels share one position, so the other is hidden before this one is filled and
        // shown.
        SelectedApp->Panel->hide();
        SelectedScene->ShowScene(SceneOfTarget(roomIndex));
        SelectedScene->Panel->show();
    } else {
        SelectedScene->Panel->hide();
        SelectedApp->ShowDevice(roomIndex, deviceIndex);
        SelectedApp->Panel->show();
    }
}

// Keeps the flag and the highlight of both target panels together; a panel is set only when its
// state differs.
void TTimerHandler::setGroupMode(bool on)
{
    GroupMode = on;
    if (SelectedApp->Highlighted() != on)
        SelectedApp->SetHighlighted(on);
    if (SelectedScene->Highlighted() != on)
        SelectedScene->SetHighlighted(on);
}

bool TTimerHandler::RandomAllowed() const
{
    return List && List->RandomAllowed();
}

bool TTimerHandler::selectionComplete() const
{
    return List && List->Current && List->Current->IsValid();
}

// Needs a list. Call it after a change that can alter whether an action is complete, since the
// answers are not kept up to date by themselves.
void TTimerHandler::UpdateButtons()
{
    Buttons->EnableKopie(List->CanCopy());
    Buttons->EnableToevoegen(List->CanAdd());
    Buttons->EnableOK(List->CanCommit());
    Buttons->EnableWissen(!List->Items.empty());
    // The scroll pictures follow the rule in LineClick: an incomplete action is not left by
    // scrolling.
    const bool scroll = selectionComplete();
    Form->LinesUp->setEnabled(scroll);
    Form->LinesDn->setEnabled(scroll);
}

void TTimerHandler::KeyDown(int virtualKey)
{
    // A chooser covers the list: the keys are not for it then.
    if (!List || (virtualKey != kKeyUp && virtualKey != kKeyDown) || chooserShown())
        return;
    if (!selectionComplete())
        return;
    const int direction = virtualKey == kKeyUp ? -1 : 1;
    // In group mode the arrow keys jump to another target's action instead of the next line.
    if (GroupMode)
        GroupJump(direction);
    else if (direction < 0)
        ScrollUp();
    else
        ScrollDown();
}

void TTimerHandler::ScrollUp()
{
    if (!List || !selectionComplete())
        return;
    const int s = List->IndexOfCurrent();
    int top = Lines[0]->Aktie ? lineOneIndex() : 0;
    if (s > 0) {
        List->SelectIndex(s - 1);
        if (s == top)
            top -= 1;
    }
    ShowLines(top);
}

void TTimerHandler::ScrollDown()
{
    if (!List || !selectionComplete())
        return;
    const int s = List->IndexOfCurrent();
    int top = Lines[0]->Aktie ? lineOneIndex() : 0;
    if (s < static_cast<int>(List->Items.size()) - 1) {
        List->SelectIndex(s + 1);
        // The mirror case on the last line: top 5 and selection 14 become 6 and 15.
        if (s == top + kLineCount - 1)
            top += 1;
    }
    ShowLines(top);
}

void TTimerHandler::GroupJump(int direction)
{
    const int found = List->FindOtherTarget(direction);
    // A negative result means there is no other target in that direction; selection and view then
    // stay as they are.
    if (found < 0)
        return;
    List->SelectIndex(found);
    List->Resort();
    UpdateButtons();
    ShowLines(List->IndexOfCurrent());
    // Has to come last, because ShowLines switches group mode off.
    setGroupMode(true);
}

void TTimerHandler::LineClick(int line)
{
    if (!List)
        return;
    setGroupMode(false);
    const ProgAktiePtr& aktie = Lines[static_cast<std::size_t>(line)]->Aktie;
    if (!aktie)
        return;
    // ColumnDblClick reads this flag: a double click sends its first click here, and a refused one
    // must not open a dialog for the action that stayed selected.
    SelectionRefused = false;
    if (aktie == List->Current || selectionComplete()) {
        List->Select(aktie);
        drawLines();
        showCounters();
    } else {
        // An incomplete action is finished, deleted or abandoned before another is chosen.
        SelectionRefused = true;
    }
}

void TTimerHandler::ColumnDblClick(int line, int column)
{
    if (!List || SelectionRefused || !List->Current)
        return;
    // The dialogs change List->Current, not the line's own action, so they count on the click
    // before having selected it.
    const bool showsAction = Lines[static_cast<std::size_t>(line)]->Aktie != nullptr;
    switch (column) {
    case PlineClass::Month:
        if (showsAction)
            editMonth();
        break;
    case PlineClass::Day:
        if (showsAction)
            editDay();
        break;
    case PlineClass::Time:
        if (showsAction)
            editTime();
        break;
    case PlineClass::Action:
        // The command dialog is for device actions; a scene action does not open it.
        if (!List->Current->IsScene())
            editCommand();
        break;
    default:
        break;
    }
}

QWidget* TTimerHandler::dialogParent() const
{
    return HostPanel ? HostPanel->window() : nullptr;
}

void TTimerHandler::editMonth()
{
    ProgAktie& a = *List->Current;
    TFormMaand dialog(a.Month, dialogParent());
    // Cancel leaves the action untouched; editDay and editTime work the same way.
    if (dialog.exec() != QDialog::Accepted)
        return;
    a.Month = dialog.Month;
    ShowLines(-1);
    UpdateButtons();
}

void TTimerHandler::editDay()
{
    ProgAktie& a = *List->Current;
    TFormDagDatum dialog(a.Day, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    a.Day = dialog.Day;
    ShowLines(-1);
    UpdateButtons();
}

void TTimerHandler::editTime()
{
    ProgAktie& a = *List->Current;
    // The dialog gets a function rather than a value, so it can ask the list itself whether a
    // random time is allowed.
    TFormTijd dialog(a.Hour, a.Minute, a.SunOffset, a.IsRandom, [this] { return RandomAllowed(); }, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    a.Hour = dialog.Hour;
    a.Minute = dialog.Minute;
    a.SunOffset = dialog.SunOffset;
    a.IsRandom = static_cast<std::uint8_t>(dialog.IsRandom);
    ShowLines(-1);
    UpdateButtons();
}

void TTimerHandler::editCommand()
{
    ProgAktie& a = *List->Current;
    bool dimmable = false;
    // The check guards the two array lookups. A target that fails it counts as not dimmable.
    if (IsDeviceTarget(a.RoomIndex, a.DeviceIndex))
        dimmable = store().Rooms[static_cast<std::size_t>(a.RoomIndex)]
                       .Devices[static_cast<std::size_t>(a.DeviceIndex)]
                       .IsDimmable == 1;
    TFormAktie dialog(a.Command, dimmable, dialogParent());
    if (dialog.exec() == QDialog::Accepted) {
        a.Command = static_cast<std::uint8_t>(dialog.Command);
        ShowLines(-1);
        UpdateButtons();
    }
    // Done after a cancel too, so the panel shows this action's target either way.
    ShowTarget(a.RoomIndex, a.DeviceIndex);
}

void TTimerHandler::TargetClick()
{
    setGroupMode(true);
}

void TTimerHandler::TargetDblClick()
{
    if (!List || !List->Current)
        return;
    // The shared pointer is copied into the callbacks: the choice goes to the action that was
    // selected when the chooser opened, and keeps it alive until then.
    const ProgAktiePtr aktie = List->Current;
    if (IsSceneTarget(ShownRoomIndex)) {
        if (!ChooseScene)
            return;
        ChooseScene(SceneOfTarget(ShownRoomIndex), [this, aktie](int scene) {
            // Only the room index is rewritten, as it alone tells which scene is meant.
            aktie->RoomIndex = SceneTarget(scene);
            ShowTarget(SceneTarget(scene), ShownDeviceIndex);
            ShowLines(-1);
        });
    } else {
        if (!ChooseDevice)
            return;
        // The list's current target stays: new actions keep the last selected one's.
        ChooseDevice(ShownRoomIndex, ShownDeviceIndex, [this, aktie](int room, int device) {
            ShowTarget(room, device);
            aktie->RoomIndex = room;
            aktie->DeviceIndex = device;
            // A dim level the new receiver cannot follow is chosen again (shown red).
            const DeviceRecord* target = ExistingDevice(store(), room, device);
            // A receiver that does not exist counts as not dimmable. The command may come back as
            // not chosen, which is why the buttons are updated below.
            aktie->Command = static_cast<std::uint8_t>(
                ConfigRules::CommandForTarget(aktie->Command, target && target->IsDimmable != 0, kCommandNotChosen));
            ShowLines(-1);
            UpdateButtons();
        });
    }
}

void TTimerHandler::AddClick()
{
    if (!List || !List->CanAdd())
        return;
    // Selection and top are read before Add, which can shift the indexes.
    const int s = List->IndexOfCurrent();
    int top = lineOneIndex();
    const int p = List->Add(std::make_shared<ProgAktie>());
    if (s == top + kLineCount - 1)
        top += 1;
    else if (p < top)
        top = p;
    ShowLines(top);
    UpdateButtons();
}

void TTimerHandler::CopyClick()
{
    if (!List || !List->CanCopy())
        return;
    // Read before copying for the same reason as in AddClick.
    const int s = List->IndexOfCurrent();
    int top = lineOneIndex();
    List->CopyCurrent();
    if (s == top + kLineCount - 1)
        top += 1;
    ShowLines(top);
    UpdateButtons();
}

void TTimerHandler::DeleteClick()
{
    if (!List || List->Items.empty())
        return;
    // The deletion reaches the configuration through List->Deleted when OK merges it.
    List->Delete(List->Current);
    ShowLines(-1);
    UpdateButtons();
}

// Hides the screen and gives the arrow keys back. List stays until the next OpenTimerList replaces
// it.
void TTimerHandler::close()
{
    Form->pnlTimer->hide();
    Buttons->HideButtons();
    SelectedApp->Panel->hide();
    SelectedScene->Panel->hide();
    if (TArrowKeyHost* host = ArrowKeyHostOf(HostPanel))
        host->ArrowKeyHandler = nullptr;
}

void TTimerHandler::OKClick()
{
    if (!List || !List->CanCommit())
        return;
    // Merged before the transfer starts, so a failed or skipped transfer does not undo the change
    // in the configuration.
    store().TimerActions.Merge(List->Items, List->Deleted);
    close();
    sendToController();
}

void TTimerHandler::sendToController()
{
    if (!GetHidLink().Shown().DeviceConnected)
        return;
    // The configuration holds the program either way; the controller may not.
    RunTransfer([](TCommunicatie& c) { return Then(c.WriteSceneImageSteps(), c.SendTimerImageSteps()); },
                [](TransferResult result) {
                    if (result == TransferResult::Done)
                        SayDone(GetLangText(Text::SentToController));
                    if (result != TransferResult::Done && result != TransferResult::Busy)
                        ShowMeld(GetLangText(Text::Attention), TransferFailureText(result, kNotSentRow), GetLangText(Text::OK), QString());
                });
}

void TTimerHandler::TerugClick()
{
    // Additions and deletions are dropped for lack of a merge, but edits to existing actions are
    // not rolled back.
    close();
}
