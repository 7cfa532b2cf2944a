/*
 * Edits one scene on a panel of eight tiles a page. EditScene copies the scene from the store into
 * WorkingCopy, and choosing, replacing and deleting items change only that copy; OK writes it back
 * and reports the index, while Cancel just hides the panel. The current page and SelectedSlot
 * together name the item being edited. After a change to the items, GoToPage redraws the page from
 * the copy through drawSlot.
 */
#include "ui/scenes/SceneInhoudHandler.h"

#include "core/Language.h"
#include "core/SceneData.h"
#include "ui/common/Backdrop.h"
#include "ui/common/FrozenPanel.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/IndicatorHandler.h"
#include "ui/common/TileRow.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/DesignUnits.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/scenes/SceneSamenstellenUIHandler.h"
#include "core/LanguageRows.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Tiles on a page, four columns by two rows. Item index = page * 8 + slot.
constexpr int kSlots = 8;
constexpr int kTileX[4] = {18, 198, 378, 558};
// A tile is 244 high, so the upper row ends at 288, and the lower one at 533, above the
// description field at 562.
constexpr int kTileY[2] = {44, 289};
constexpr int kDescriptionLength = 20;

TLoadSave& store()
{
    return *GetLoadSave();
}

QFont arial(int designPx)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(DesignUnits::FontPx(designPx));
    return font;
}

TClickLabel* tileLabel(QWidget* parent, int x, int y, const QString& name)
{
    auto* label = new TClickLabel(parent);
    DesignUnits::Place(label, x, y, 160, 44);
    label->setFont(arial(20));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

} // namespace

// --- form ---------------------------------------------------------------------------

TfrmSceneInhoudInterface::TfrmSceneInhoudInterface()
    : pnlScene(new TRoundPanel)
{
    pnlScene->setObjectName(QStringLiteral("pnlScene"));
    pnlScene->resize(DesignUnits::Size(736, 620));
    pnlScene->SetCornerRadius(10);
    pnlScene->SetTransparentFill();
    // The editor covers the scenes overview beneath it.
    TBackdrop::AddTo(pnlScene);
    // Made before the tiles and labels, which therefore stack above it.
    Frame = new TRoundPanel(pnlScene);
    DesignUnits::Place(Frame, 0, 0, 736, 620);
    Frame->SetCornerRadius(10);
    Frame->SetFill(QColor(255, 255, 255, 30), QColor(255, 255, 255, 8));
    Frame->SetBorder(QColor(255, 255, 255, 40), 1);
    Frame->SetCaptionFont(arial(24));
    Frame->SetCaptionColor(QColor(0xFF, 0xFB, 0xF0)); // cream
    Frame->SetCaptionHeight(DesignUnits::Px(40));

    for (int s = 0; s < kSlots; ++s) {
        const auto at = static_cast<std::size_t>(s);
        // Slot 5 falls in column 5 % 4 = 1 and row 5 / 4 = 1, so at x 198 and y 289.
        const int x = kTileX[s % 4];
        const int y = kTileY[s / 4];
        auto* background = new TPictureBox(pnlScene);
        DesignUnits::Place(background, x, y, 160, 244);
        background->SetStretch(true);
        background->setObjectName(QStringLiteral("imgSI%1").arg(s + 1));
        imgSI[at] = background;

        // From top to bottom within a tile: room name at 15, picture at 62, device name at 163 and
        // LEDs at 221. Each part ends before the next begins.
        lblSR[at] = tileLabel(pnlScene, x, y + 15, QStringLiteral("lblSR%1").arg(s + 1));

        auto* picture = new TPictureBox(pnlScene);
        DesignUnits::Place(picture, x, y + 62, 160, 98);
        picture->SetStretch(true);
        picture->setObjectName(QStringLiteral("imgSA%1").arg(s + 1));
        imgSA[at] = picture;

        lblSA[at] = tileLabel(pnlScene, x, y + 163, QStringLiteral("lblSA%1").arg(s + 1));

        auto* leds = new TPictureBox(pnlScene);
        DesignUnits::Place(leds, x + 41, y + 221, 79, 19);
        leds->SetStretch(true);
        leds->setObjectName(QStringLiteral("imgSL%1").arg(s + 1));
        imgSL[at] = leds;
    }
    for (int i = 0; i < 2; ++i) {
        auto* indicator = new TPictureBox(pnlScene);
        // Sits in the caption strip, ending at 37, above the tiles that start at 44.
        DesignUnits::Place(indicator, i == 0 ? 18 : 62, 6, 30, 31);
        indicator->SetStretch(true);
        indicator->setCursor(Qt::PointingHandCursor);
        indicator->setObjectName(QStringLiteral("imgPI%1").arg(i + 1));
        imgPI[static_cast<std::size_t>(i)] = indicator;
    }

    Label1 = new QLabel(pnlScene);
    DesignUnits::Place(Label1, 18, 562, 200, 36);
    Label1->setFont(arial(20));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->setObjectName(QStringLiteral("Label1"));

    edtOmschrijving = new QLineEdit(pnlScene);
    DesignUnits::Place(edtOmschrijving, 232, 562, 345, 36);
    edtOmschrijving->setFont(arial(20));
    edtOmschrijving->setMaxLength(kDescriptionLength);
    edtOmschrijving->setObjectName(QStringLiteral("edtOmschrijving"));
}

TfrmSceneInhoudInterface::~TfrmSceneInhoudInterface()
{
    // A panel that was never shown has no parent and is deleted here. After EditScene has placed
    // it in the host, the host deletes it.
    if (!pnlScene->parent())
        delete pnlScene;
}

// --- tile ---------------------------------------------------------------------------

TSceneItemUI::TSceneItemUI(TSceneInhoudHandler* owner, int slot, TClickLabel* device, TClickLabel* room,
                           TPictureBox* background, TPictureBox* picture, TPictureBox* leds)
    : Owner(owner)
    , Slot(slot)
    , lblSA(device)
    , lblSR(room)
    , imgSI(background)
    , imgSA(picture)
    , imgSL(leds)
{
    // All five controls carry the slot number, so a click on any of them leads to the same slot.
    for (QWidget* control : {static_cast<QWidget*>(lblSA), static_cast<QWidget*>(lblSR), static_cast<QWidget*>(imgSI),
                             static_cast<QWidget*>(imgSA), static_cast<QWidget*>(imgSL)})
        TUtilities::SetControlTag(control, slot);
    // The owner's Row must exist by now, so the handler creates it before its tiles.
    owner->Row->AddTile(imgSI, {lblSR, imgSA, lblSA, imgSL}, {lblSR, lblSA});
}

void TSceneItemUI::ShowSelected()
{
    Owner->Row->ShowSelected(Slot);
}

void TSceneItemUI::ShowNotSelected()
{
    Owner->Row->ShowNotSelected(Slot);
}

// --- screen ---------------------------------------------------------------------------

TSceneInhoudHandler::TSceneInhoudHandler(QWidget* hostPanel, QWidget* buttonHost)
    : HostPanel(hostPanel)
{
    Form.Frame->SetCaption(GetLangText(Text::Scene));
    Form.pnlScene->hide();
    Form.Label1->setText(GetLangText(Text::Description));

    ButtonHandler = std::make_unique<TRuimteAppSelButHandler>(buttonHost);
    ButtonHandler->BindCancel([this] { CancelClick(); });
    ButtonHandler->BindOK([this] { OKClick(); });
    ButtonHandler->BindDelete([this] { DeleteClick(); });

    // textChanged also fires when code sets the text, not only when the user types; EditScene
    // blocks it for that reason.
    QObject::connect(Form.edtOmschrijving, &QLineEdit::textChanged, Form.edtOmschrijving,
                     [this] { DescriptionChanged(); });

    Chooser = std::make_unique<TSceneRuimteUIHandler>(hostPanel, false, buttonHost);

    PageIndicator = std::make_unique<TIndicatorHandler>(
        kSlots, [this](QWidget* sender) { GoToPage(TUtilities::ControlTag(sender)); });
    for (TPictureBox* indicator : Form.imgPI)
        PageIndicator->AddIndicator(indicator);
    // Takes a plain pointer to PageIndicator, which has to be created first.
    Row = std::make_unique<TTileRow>(
        4, PageIndicator.get(), [this](QWidget* control) { SelectSlot(control); },
        [this](QWidget* control) { ChooseItem(control); });

    for (int s = 0; s < kSlots; ++s) {
        const auto at = static_cast<std::size_t>(s);
        Tiles[at] = std::make_unique<TSceneItemUI>(this, s, Form.lblSA[at], Form.lblSR[at], Form.imgSI[at],
                                                   Form.imgSA[at], Form.imgSL[at]);
        Tiles[at]->ShowNotSelected();
        Form.imgSL[at]->SetPicture(GetImageFetcher()->imgLedsNone());
    }
}

TSceneInhoudHandler::~TSceneInhoudHandler() = default;

// EditScene sets the page to -1 for a moment to force a fresh start; that reads as page 0 here.
int TSceneInhoudHandler::CurrentPage() const
{
    return PageIndicator->CurrentPage < 0 ? 0 : PageIndicator->CurrentPage;
}

// Page 1 with slot 3 gives 1 * 8 + 3 = 11. The result equals ItemCount() when the first empty slot
// is selected, so it need not name an existing item.
int TSceneInhoudHandler::SelectedItem() const
{
    return CurrentPage() * kSlots + SelectedSlot;
}

// Tells whether the panel itself was hidden, so it stays true while only a parent is out of sight.
bool TSceneInhoudHandler::IsShown() const
{
    return !Form.pnlScene->isHidden();
}

// An index outside the scenes is ignored, and onDone is then never called. Otherwise onDone is
// kept and called only by an accepted OK.
void TSceneInhoudHandler::EditScene(int index, CompletionHandler onDone)
{
    if (index < 0 || index >= kSceneCount)
        return;
    // A copy, so the store keeps the old scene until OK.
    WorkingCopy = store().Scenes[static_cast<std::size_t>(index)];
    setDescriptionColour(false);
    SceneIndex = index;
    OnDone = std::move(onDone);
    SelectedSlot = 0;
    {
        // Setting the text must not mark the new scene's field.
        const QSignalBlocker quiet(Form.edtOmschrijving);
        TUtilities::ShowName(Form.edtOmschrijving, WorkingCopy.Name, kDescriptionLength);
    }
    // Called by hand, because with the signal blocked DescriptionChanged did not run.
    updateCaption();
    Form.pnlScene->setToolTip(store().ShowHints ? GetLangText(Text::DoubleClickToSelect) : QString());

    // Page 0 is drawn as new, its first slot selected.
    PageIndicator->CurrentPage = -1;
    // The page differs from -1, so GoToPage also resets the selection.
    GoToPage(0);
    SelectSlot(Tiles[0]->imgSI);
    ButtonHandler->ShowButtons();

    QWidget* panel = Form.pnlScene;
    // Setting a parent hides a widget, so show() has to come after this.
    if (panel->parentWidget() != HostPanel)
        panel->setParent(HostPanel);
    panel->move(0, 0);
    panel->show();
    panel->raise();
    Form.edtOmschrijving->setFocus();
}

// Called with another page, it moves the selection to the first slot. Called with the current
// page, it only redraws and keeps the selection, which is how changes to the items reach the
// screen. A page without an indicator is ignored.
void TSceneInhoudHandler::GoToPage(int page)
{
    if (page < 0 || page >= PageIndicator->IndicatorCount())
        return;
    FrozenPanel frozen(Form.pnlScene);
    // Read before ShowPage, so that the comparison below still sees the page that was open.
    const int old = PageIndicator->CurrentPage;
    // The count itself, not count - 1: a full first page opens the second for the next item.
    PageIndicator->ShowPage(page, ItemCount());
    for (int s = 0; s < kSlots; ++s)
        drawSlot(s);
    if (page != old) {
        Tiles[static_cast<std::size_t>(SelectedSlot)]->ShowNotSelected();
        SelectedSlot = 0;
        Tiles[0]->ShowSelected();
    }
}

// Draws one slot of the current page from WorkingCopy. Every branch sets or clears each part,
// since the tile may still show an item of another page.
void TSceneInhoudHandler::drawSlot(int slot)
{
    TSceneItemUI& tile = *Tiles[static_cast<std::size_t>(slot)];
    const TImageFetcher& pictures = *GetImageFetcher();
    const int index = CurrentPage() * kSlots + slot;
    // Beyond the used items there is nothing to draw, so the index is checked before the list is
    // read.
    const SceneItem* item = index < ItemCount() ? &WorkingCopy.Items[static_cast<std::size_t>(index)] : nullptr;
    // An item whose device is gone shows as an empty slot; it stays in the list until
    // the user replaces or deletes it.
    const DeviceRecord* device = item ? SceneItemDevice(store(), *item) : nullptr;
    if (!device) {
        tile.imgSA->Clear();
        tile.lblSR->clear();
        tile.lblSA->clear();
        tile.imgSL->SetPicture(pictures.imgLedsNone());
        return;
    }
    // Red for off, green for on, and yellow for every other command.
    if (item->Command == kCommandOff)
        tile.imgSL->SetPicture(pictures.imgLedsRed());
    else if (item->Command == kCommandOn)
        tile.imgSL->SetPicture(pictures.imgLedsGreen());
    else
        tile.imgSL->SetPicture(pictures.imgLedsYellow());
    // Without a picture for the device the old one has to be cleared, or the tile would show
    // another device's picture beside this name.
    if (const TilePicture* picture = store().CustomAppImageList.Find(device->ImageIndex))
        tile.imgSA->SetPicture(*picture);
    else
        tile.imgSA->Clear();
    tile.lblSR->setText(store().Rooms[static_cast<std::size_t>(item->RoomIndex)].Name);
    tile.lblSA->setText(device->Name);
}

// With 3 items, slots 0 to 3 of the first page can be selected and 4 to 7 cannot. With 8 items the
// first page is full, and slot 0 of the second passes as 8 < 9.
bool TSceneInhoudHandler::canSelect(int slot) const
{
    // A used item, or the first empty one.
    return slot >= 0 && slot < kSlots && CurrentPage() * kSlots + slot < ItemCount() + 1;
}

void TSceneInhoudHandler::SelectSlot(QWidget* control)
{
    const int slot = TUtilities::ControlTag(control);
    if (!canSelect(slot))
        return;
    // The old tile is unmarked before SelectedSlot changes, as that is the only record of which
    // tile is marked.
    Tiles[static_cast<std::size_t>(SelectedSlot)]->ShowNotSelected();
    SelectedSlot = slot;
    Tiles[static_cast<std::size_t>(SelectedSlot)]->ShowSelected();
}

// Opens the chooser for a slot and puts the outcome in WorkingCopy. A used slot is replaced, and
// the first empty one gets a new item.
void TSceneInhoudHandler::ChooseItem(QWidget* control)
{
    const int slot = TUtilities::ControlTag(control);
    if (!canSelect(slot))
        return;
    // Makes SelectedItem() name this slot, which both the start value and the callback below
    // depend on.
    SelectSlot(control);
    const SceneItem selection = WorkingCopy.Items[static_cast<std::size_t>(CurrentPage() * kSlots + slot)];
    // An empty slot offers the chooser nothing: it starts at the first room and device.
    const SceneItem start = SelectedItem() < ItemCount() ? selection : SceneItem{-1, -1, selection.Command};
    // SelectedItem() is evaluated when the choice comes back, not now, so the selection must not
    // move in between.
    Chooser->Choose(start, [this](int room, int device, int command) {
        // The chooser only hands back existing devices, and the slot keeps the list
        // compact; the store's rule checks both all the same.
        SetSceneItem(store(), WorkingCopy, SelectedItem(), SceneItem{room, device, command});
        // Redraws the page and passes on the new item count: the eighth item opens the second
        // page.
        GoToPage(CurrentPage());
        Form.edtOmschrijving->setFocus();
    });
}

// Changes only the working copy, so Cancel brings the item back. The selection stays on the same
// slot.
void TSceneInhoudHandler::DeleteClick()
{
    DeleteSceneItem(WorkingCopy, SelectedItem());
    GoToPage(CurrentPage());
}

// Uses the text in the field, not WorkingCopy.Name, which changes only on OK; the caption thus
// follows the typing.
void TSceneInhoudHandler::updateCaption()
{
    Form.Frame->SetCaption(SceneCaption(GetLangText(Text::Scene), SceneIndex, Form.edtOmschrijving->text()));
}

void TSceneInhoudHandler::setDescriptionColour(bool red)
{
    Form.edtOmschrijving->setStyleSheet(red ? QStringLiteral("QLineEdit { background: #FF0000; }")
                                            : QStringLiteral("QLineEdit { background: white; }"));
    // Holds the same state as the colour, readable without parsing the style sheet.
    Form.edtOmschrijving->setProperty("marked", red);
}

// Any edit takes the red mark away, even one that leaves the field empty; the name is checked
// again at the next OK.
void TSceneInhoudHandler::DescriptionChanged()
{
    updateCaption();
    setDescriptionColour(false);
}

// Refuses a nameless scene that has items: the field turns red, the editor stays open and the
// store is untouched. A scene without items may be saved without a name, which is how a scene is
// emptied.
void TSceneInhoudHandler::OKClick()
{
    const QString description = Form.edtOmschrijving->text();
    // A scene with items needs a name to be told apart on the overview and in timers.
    if (description.isEmpty() && ItemCount() > 0) {
        setDescriptionColour(true);
        Form.edtOmschrijving->setFocus();
        return;
    }
    WorkingCopy.Name = StoredSceneName(description);
    close();
    // Stored before OnDone runs, so the callback finds the new scene in the store.
    store().Scenes[static_cast<std::size_t>(SceneIndex)] = WorkingCopy;
    if (OnDone)
        OnDone(SceneIndex);
}

// WorkingCopy is left as it is: the store never saw it, and the next EditScene overwrites it.
// OnDone is not called.
void TSceneInhoudHandler::CancelClick()
{
    close();
}

// Hides the editor for both OK and Cancel without touching WorkingCopy, which OKClick still has to
// store afterwards. The tiles lose their mark and LEDs here, so the next scene does not open with
// those of this one.
void TSceneInhoudHandler::close()
{
    for (auto& tile : Tiles) {
        tile->ShowNotSelected();
        tile->imgSL->SetPicture(GetImageFetcher()->imgLedsNone());
    }
    Form.pnlScene->hide();
    ButtonHandler->HideButtons();
}
