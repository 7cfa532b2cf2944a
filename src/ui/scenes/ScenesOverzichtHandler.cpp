#include "ui/scenes/ScenesOverzichtHandler.h"
#include "ui/timers/TimerHandler.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "core/SceneData.h"
#include "device/Communicatie.h"
#include "ui/common/Backdrop.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/TileRow.h"
#include "ui/common/Melding.h"
#include "ui/common/TransferProgress.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/scenes/SceneInhoudHandler.h"
#include "ui/scenes/ScenesOverzichtButHandler.h"
#include "core/LanguageRows.h"

#include <QApplication>

namespace {

// Upper left corners by column and row, in design units. Tile i stands at kTileX[i % 4], kTileY[i
// / 4]: i = 6 gives column 2 and row 1, so 378, 188. Rows are 144 apart for tiles 143 high.
constexpr int kTileX[4] = {20, 198, 378, 558};
constexpr int kTileY[4] = {44, 188, 332, 476};

TLoadSave& store()
{
    return *GetLoadSave();
}

// The wait cursor while a transfer blocks the screen.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void styleLabel(TClickLabel* label, bool wrap)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(20));
    label->setFont(font);
    label->setAlignment(wrap ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter);
    label->setWordWrap(wrap);
}

} // namespace

// --- form ---------------------------------------------------------------------------

TfrmScenesOverzicht::TfrmScenesOverzicht()
    : pnl16Scenes(new TRoundPanel)
{
    pnl16Scenes->setObjectName(QStringLiteral("pnl16Scenes"));
    pnl16Scenes->resize(DesignUnits::Size(736, 620));
    pnl16Scenes->SetCornerRadius(10);
    pnl16Scenes->SetTransparentFill();
    // The grid covers the screen beneath it.
    TBackdrop::AddTo(pnl16Scenes);
    Frame = new TRoundPanel(pnl16Scenes);
    DesignUnits::Place(Frame, 0, 0, 736, 620);
    Frame->SetCornerRadius(10);
    Frame->SetFill(QColor(255, 255, 255, 30), QColor(255, 255, 255, 8));
    Frame->SetBorder(QColor(255, 255, 255, 40), 1);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(DesignUnits::FontPx(24));
    Frame->SetCaptionFont(captionFont);
    Frame->SetCaptionColor(QColor(0xFF, 0xFB, 0xF0)); // cream
    Frame->SetCaptionHeight(DesignUnits::Px(40));

    // Siblings are stacked in the order they are created, so the background comes first and the
    // number and name lie over it. Arrays count from 0 and object names from 1: imgS[0] is
    // "imgS1".
    for (int i = 0; i < 16; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int x = kTileX[i % 4];
        const int y = kTileY[i / 4];
        auto* background = new TPictureBox(pnl16Scenes);
        DesignUnits::Place(background, x, y, 160, 143);
        background->SetStretch(true);
        background->setObjectName(QStringLiteral("imgS%1").arg(i + 1));
        imgS[at] = background;

        auto* number = new TClickLabel(QString::number(i + 1), pnl16Scenes);
        DesignUnits::Place(number, x, y + 15, 160, 22);
        styleLabel(number, false);
        number->setObjectName(QStringLiteral("lblNr%1").arg(i + 1));
        lblNr[at] = number;

        auto* name = new TClickLabel(pnl16Scenes);
        DesignUnits::Place(name, x, y + 54, 160, 45);
        styleLabel(name, true);
        name->setObjectName(QStringLiteral("lblS%1").arg(i + 1));
        lblS[at] = name;
    }
}

TfrmScenesOverzicht::~TfrmScenesOverzicht()
{
    if (!pnl16Scenes->parent())
        delete pnl16Scenes;
}

// --- tile ---------------------------------------------------------------------------

TSceneUI::TSceneUI(TScenesOverzichtHandler* owner, int index, TClickLabel* number, TClickLabel* name,
                   TPictureBox* background)
    : Owner(owner)
    , Index(index)
    , lblNr(number)
    , lblS(name)
    , imgS(background)
{
    // All three controls carry the index, so SceneClick finds the scene whichever of them was hit.
    for (QObject* control : {static_cast<QObject*>(lblNr), static_cast<QObject*>(lblS), static_cast<QObject*>(imgS)})
        TUtilities::SetControlTag(control, index);
    // AddTile is given no index, while ShowSelected later addresses the row by Index. The handler
    // creates the tiles from 0 upwards; keep that order.
    owner->Row->AddTile(imgS, {lblNr, lblS}, {lblNr, lblS});
}

void TSceneUI::ShowSelected()
{
    Owner->Row->ShowSelected(Index);
}

void TSceneUI::ShowNotSelected()
{
    Owner->Row->ShowNotSelected(Index);
}

// --- screen ---------------------------------------------------------------------------

TScenesOverzichtHandler::TScenesOverzichtHandler(QWidget* hostPanel, QWidget* buttonHost, bool chooseMode)
    : HostPanel(hostPanel)
    , ChooseMode(chooseMode)
{
    Form.Frame->SetCaption(GetLangText(Text::ScenesOverview));
    Form.pnl16Scenes->hide();

    ButtonHandler = std::make_unique<TScenesOverzichtButHandler>(buttonHost);
    ButtonHandler->BindBack([this] { BackClick(); });
    if (chooseMode)
        ButtonHandler->BindOK([this] { OKClick(); });
    else
        ButtonHandler->BindExecute([this] { ExecuteClick(); }); // "timer": BindTimer

    ContentEditor = std::make_unique<TSceneInhoudHandler>(hostPanel, buttonHost);

    // In choose mode a double click opens nothing: Enter is the grid's OK.
    TTileRow::TileAction open;
    if (!chooseMode)
        open = [this](QWidget* control) { SceneDblClick(control); };
    Row = std::make_unique<TTileRow>(4, nullptr, [this](QWidget* control) { SceneClick(control); }, open, true);
    for (std::size_t i = 0; i < Tiles.size(); ++i)
        Tiles[i] = std::make_unique<TSceneUI>(this, static_cast<int>(i), Form.lblNr[i], Form.lblS[i], Form.imgS[i]);
    Tiles[0]->ShowSelected();
    for (std::size_t i = 1; i < Tiles.size(); ++i)
        Tiles[i]->ShowNotSelected();

    if (!chooseMode) {
        TimerList = std::make_unique<TTimerHandler>(hostPanel, buttonHost);
        BindTimer([timers = TimerList.get()](int room, int device) { timers->OpenTimerList(room, device); });
    }
}

TScenesOverzichtHandler::~TScenesOverzichtHandler() = default;

void TScenesOverzichtHandler::SetCaption(int row)
{
    Form.Frame->SetCaption(GetLangText(row));
}

void TScenesOverzichtHandler::BindTimer(TimerListHandler openTimerList)
{
    if (ChooseMode)
        return; // a timer list choosing a scene opens no timer list of its own
    OpenTimerList = std::move(openTimerList);
    ButtonHandler->BindTimer([this] { TimerClick(); });
    ButtonHandler->EnableTimer(!IsSceneEmpty(Selected));
}

// An index out of range counts as empty, so callers refuse it without a test of their own. The ::
// picks the free function that judges the scene's data; the bare name would find this member.
bool TScenesOverzichtHandler::IsSceneEmpty(int index)
{
    if (index < 0 || index >= kSceneCount)
        return true;
    return ::IsSceneEmpty(store().Scenes[static_cast<std::size_t>(index)]);
}

bool TScenesOverzichtHandler::IsShown() const
{
    // isHidden() asks about the panel's own state, so this stays true while only the host or
    // window around it is hidden.
    return !Form.pnl16Scenes->isHidden();
}

void TScenesOverzichtHandler::ShowScenes(int index, ChosenHandler onChosen)
{
    if (index < 0 || index >= kSceneCount)
        index = 0;
    if (!ChooseMode)
        Form.pnl16Scenes->setToolTip(store().ShowHints ? GetLangText(Text::DoubleClickToSetUpScene) : QString());
    QWidget* panel = Form.pnl16Scenes;
    if (panel->parentWidget() != HostPanel)
        panel->setParent(HostPanel);
    panel->move(0, 0);
    panel->show();
    panel->raise();
    OnChosen = std::move(onChosen);
    for (int i = 0; i < kSceneCount; ++i)
        Form.lblS[static_cast<std::size_t>(i)]->setText(store().Scenes[static_cast<std::size_t>(i)].Name);
    ButtonHandler->ShowButtons();
    select(index);
    RefreshScene(index);
}

void TScenesOverzichtHandler::RefreshScene(int index)
{
    if (index < 0 || index >= kSceneCount)
        return;
    Form.lblS[static_cast<std::size_t>(index)]->setText(store().Scenes[static_cast<std::size_t>(index)].Name);
    if (!ChooseMode) {
        const bool canRun = !IsSceneEmpty(index);
        ButtonHandler->EnableExecute(canRun);
        ButtonHandler->EnableTimer(canRun);
    }
}

// Expects an index already checked by the caller. The old tile is cleared before the new one is
// marked: with index equal to Selected, the reverse order would leave no tile marked.
void TScenesOverzichtHandler::select(int index)
{
    Tiles[static_cast<std::size_t>(Selected)]->ShowNotSelected();
    Selected = index;
    Tiles[static_cast<std::size_t>(Selected)]->ShowSelected();
}

// In choose mode a click on an empty scene returns before select(), so the previous choice stands.
// In overview mode an empty scene can be selected, but its execute and timer buttons are switched
// off.
void TScenesOverzichtHandler::SceneClick(QWidget* control)
{
    const int index = TUtilities::ControlTag(control);
    if (index < 0 || index >= kSceneCount)
        return;
    const bool empty = IsSceneEmpty(index);
    if (ChooseMode) {
        // An empty scene would make a timer action that does nothing.
        if (empty)
            return;
    } else {
        ButtonHandler->EnableExecute(!empty);
        ButtonHandler->EnableTimer(!empty);
    }
    select(index);
}

void TScenesOverzichtHandler::SceneDblClick(QWidget* control)
{
    const int index = TUtilities::ControlTag(control);
    if (ChooseMode || index < 0 || index >= kSceneCount)
        return;
    // The tile edited is the tile selected, also where no single click came first.
    SceneClick(control);
    ContentEditor->EditScene(index, [this](int edited) { RefreshScene(edited); });
}

void TScenesOverzichtHandler::hide()
{
    Form.pnl16Scenes->hide();
    ButtonHandler->HideButtons();
}

void TScenesOverzichtHandler::BackClick()
{
    hide();
}

void TScenesOverzichtHandler::OKClick()
{
    if (!ChooseMode)
        return;
    // Handler and index are copied first: the handler may open this grid again, and ShowScenes
    // would replace OnChosen while it is being called. Hiding before the call keeps the grid from
    // covering what the handler shows.
    const ChosenHandler handler = OnChosen;
    const int chosen = Selected;
    hide();
    if (handler)
        handler(chosen);
}

// Scenes are addressed as rooms from 17 up: scene 4 opens as room 21, device 0.
void TScenesOverzichtHandler::TimerClick()
{
    if (!ChooseMode && OpenTimerList)
        OpenTimerList(17 + Selected, 0);
}

void TScenesOverzichtHandler::ExecuteClick()
{
    if (ChooseMode || IsSceneEmpty(Selected))
        return;
    if (!TUtilities::CheckConnected())
        return;
    // A scene table that did not arrive whole is not run: the controller would run what it
    // held before. The window keeps painting and shows the progress meanwhile.
    const int scene = Selected;
    RunTransfer([scene](TCommunicatie& c) { return Then(c.WriteSceneImageSteps(), c.ExecuteSceneSteps(scene)); },
                [this, scene](TransferResult result) {
                    if (result == TransferResult::Done && OnSceneRun)
                        OnSceneRun(scene);
                    if (result != TransferResult::Done && result != TransferResult::Busy)
                        ShowMeld(GetLangText(Text::Attention), TransferFailureText(result, Text::NotConnected), GetLangText(Text::OK), QString());
                });
}
