/*
 * Runs the overview screen: a row of rooms, below it the devices of the selected room, and buttons
 * that switch or dim the selected device. Both rows share one base that pages through items four
 * at a time and addresses a record as page times four plus tile. Selecting a room makes the
 * devices row load that room, and selecting a device sets the buttons. A double click packs the
 * record into an EditorRequest; the editor's answer returns through ApplyEdit, which writes it to
 * the shared store and refills the page. Leaving saves the house first and then, with a controller
 * connected, compares it with what the controller holds.
 */
#include "ui/rooms/RuimteAppUIHandler.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "core/Removal.h"
#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "ui/common/HouseConflict.h"
#include "ui/common/FrozenPanel.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/Melding.h"
#include "ui/common/TileRow.h"
#include "ui/common/TransferProgress.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppSelHandler.h"
#include "ui/scenes/ScenesOverzichtHandler.h"
#include "ui/timers/TimerHandler.h"
#include "ui/settings/ExtraHandler.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QFileInfo>
#include <QLabel>

namespace {

// The pointer is not tested, so the store has to exist before the first handler is built.
TLoadSave& store()
{
    return *GetLoadSave();
}

// Wraps a getter rather than an editor: the getter runs when a request comes in, so hooking up a
// row does not build its editor.
std::function<void(const EditorRequest&)> opener(std::function<TRuimteAppSelHandler&()> editor)
{
    return [editor = std::move(editor)](const EditorRequest& r) {
        // The slot goes first because it applies to the next Open.
        editor().SetEditedSlot(r.Room, r.Device);
        editor().Open(r.Description, r.ImageIndex, r.IsDimmable, r.CanDelete, r.IsCodeWheel, r.Code, r.OnApply);
    };
}

} // namespace

// --- tile --------------------------------------------------------------------

TRuimteAppUI::TRuimteAppUI(TRuimteAppUIHandler* owner, int index, TPictureBox* background, TPictureBox* picture,
                           TClickLabel* caption, TPictureBox* leds)
    : Owner(owner)
    , Index(index)
    , Background(background)
    , Picture(picture)
    , Caption(caption)
    , Leds(leds)
{
    // The tile registers itself here, so the owner's Row must already exist when a tile is made.
    owner->Row->AddTile(background, {picture, caption, leds}, {caption});
}

void TRuimteAppUI::ShowSelected()
{
    Owner->Row->ShowSelected(Index);
}

void TRuimteAppUI::ShowNotSelected()
{
    Owner->Row->ShowNotSelected(Index);
}

// --- common row ---------------------------------------------------------------

TRuimteAppUIHandler::TRuimteAppUIHandler(QWidget* hostPanel, QWidget* buttonHost, TRuimteApparaat* form, bool isRoom,
                                         const TRuimteApparaat::Row& row)
    : HostPanel(hostPanel)
    , ButtonHost(buttonHost)
    , IsRoom(isRoom)
    , Form(form)
{
    // The order of these three steps matters: Row is given the page indicator's pointer, and each
    // tile adds itself to Row in its constructor. The lambdas call virtual methods, which reach
    // the derived row because they run on later clicks and not during construction.
    PageIndicator = std::make_unique<TIndicatorHandler>(4, [this](QWidget* sender) { PageIndicatorClick(sender); });
    for (TPictureBox* indicator : row.Indicators)
        PageIndicator->AddIndicator(indicator);
    Row = std::make_unique<TTileRow>(
        4, PageIndicator.get(), [this](QWidget* control) { SelectTile(control); },
        [this](QWidget* control) { EditTile(control); });
    for (std::size_t i = 0; i < Tiles.size(); ++i)
        Tiles[i] = std::make_unique<TRuimteAppUI>(this, static_cast<int>(i), row.TileBackgrounds[i], row.Pictures[i],
                                                  row.Captions[i]);
}

TRuimteAppUIHandler::~TRuimteAppUIHandler() = default;

// Has a side effect: on success SelectedTile already holds the new tile, on refusal the old one is
// put back. The place just after the last item is allowed, since that is where an item is added.
// With 5 items on page 1, tile 0 gives 4 and tile 1 gives 5, both accepted; tile 2 gives 6 and is
// refused.
bool TRuimteAppUIHandler::CanSelect(QWidget* control)
{
    const int remembered = SelectedTile;
    SelectedTile = TUtilities::ControlTag(control);
    if (SelectedTile >= 0 && PageIndicator->CurrentPage * 4 + SelectedTile <= ItemCount())
        return true;
    SelectedTile = remembered;
    return false;
}

void TRuimteAppUIHandler::SelectTile(QWidget* control)
{
    // Must be read before CanSelect, which overwrites SelectedTile. Unlighting the old tile before
    // lighting the new one keeps a tile lit when it is selected again.
    const int old = SelectedTile;
    if (CanSelect(control)) {
        Tiles[static_cast<std::size_t>(old)]->ShowNotSelected();
        Tiles[static_cast<std::size_t>(SelectedTile)]->ShowSelected();
    }
}

// Also serves as the refresh after a change: called with the current page it refills the tiles and
// leaves the selection alone. Only a page that differs from the old one moves the selection to the
// first tile.
void TRuimteAppUIHandler::GoToPage(int page)
{
    FrozenPanel frozen(Form->pnlRuimteApparaat);
    const int old = PageIndicator->CurrentPage;
    PageIndicator->ShowPage(page, ItemCount());
    FillTiles(PageIndicator->CurrentPage * 4);
    // SelectTile is virtual, so in the rooms row turning a page also loads the devices of that
    // page's first room.
    if (page != old)
        SelectTile(Tiles[0]->Background);
}

// Page 2 with tile 3 gives 11. The result can equal ItemCount() when the add place is selected, so
// it does not prove that an item exists there.
int TRuimteAppUIHandler::SelectedIndex() const
{
    return PageIndicator->CurrentPage * 4 + SelectedTile;
}

void TRuimteAppUIHandler::PageIndicatorClick(QWidget* sender)
{
    GoToPage(TUtilities::ControlTag(sender));
}

// Changes the look only. It matches SelectedTile's starting value of 0 and lets the constructor
// light the first tiles without going through SelectTile, which would already load a room.
void TRuimteAppUIHandler::ResetTileLook()
{
    Tiles[0]->ShowSelected();
    for (std::size_t i = 1; i < Tiles.size(); ++i)
        Tiles[i]->ShowNotSelected();
}

// A null picture is allowed and leaves the tile with just its name, as for an item whose entry is
// not in the used list.
void TRuimteAppUIHandler::fillTile(int tile, const TilePicture* picture, const QString& name)
{
    TRuimteAppUI& t = *Tiles[static_cast<std::size_t>(tile)];
    if (picture)
        t.Picture->SetPicture(*picture);
    else
        t.Picture->Clear();
    t.Caption->setText(name);
    t.Picture->update();
    // ShowHint reads this flag, so it has to be set first; the tile may have been the add place on
    // the page before.
    t.IsNewItem = false;
    t.ShowHint(store().ShowHints != 0);
}

// Serves both the add place and the blank places after it; newItem tells them apart.
void TRuimteAppUIHandler::clearTile(int tile, bool newItem, const QString& text)
{
    TRuimteAppUI& t = *Tiles[static_cast<std::size_t>(tile)];
    t.Picture->Clear();
    t.Caption->setText(text);
    t.Picture->update();
    t.IsNewItem = newItem;
    t.ShowHint(store().ShowHints != 0);
}

void TRuimteAppUIHandler::showTileHints()
{
    for (auto& tile : Tiles)
        if (tile)
            tile->ShowHint(store().ShowHints != 0);
}

// Tiles are reused from page to page, so the hint is written every time, empty as well, to remove
// one left by an earlier add place.
void TRuimteAppUI::ShowHint(bool hints)
{
    const QString hint = hints && IsNewItem ? GetLangText(Text::DoubleClickToAdd) : QString();
    for (QWidget* control : {static_cast<QWidget*>(Background), static_cast<QWidget*>(Picture),
                             static_cast<QWidget*>(Caption)})
        control->setToolTip(hint);
}

// Two index spaces meet here: libraryIndex counts in the library, imageIndex in the list of
// pictures in use. imageIndex belongs to the caller's record and changes only when a new entry is
// added. If the library has no such picture, neither the list nor the record is touched.
void TRuimteAppUIHandler::copyLibraryPicture(const PictureList& library, PictureList& used, int libraryIndex,
                                             std::int32_t& imageIndex)
{
    const TilePicture* picture = library.Find(libraryIndex);
    if (!picture)
        return;
    // The item's own entry is replaced in place; an item without one (or whose entry was
    // lost with its picture file) gets a new one.
    if (used.Find(imageIndex))
        used.Replace(imageIndex, picture->Image, picture->Key);
    else
        imageIndex = used.Add(picture->Image, picture->Key);
}

// Here imageIndex is the record's index in the used list, not the library index the editor
// returned, so the picture must have been copied before this call.
void TRuimteAppUIHandler::showEditedTile(const QString& caption, bool imageChanged, int imageIndex)
{
    TRuimteAppUI& tile = *Tiles[static_cast<std::size_t>(SelectedTile)];
    tile.Caption->setText(caption);
    if (imageChanged && UsedPictures->Find(imageIndex))
        tile.Picture->SetPicture(*UsedPictures->Find(imageIndex));
    // Refills from the stored records, so the caption ends up as the name that was kept, and a
    // newly added item moves the add place one further.
    GoToPage(PageIndicator->CurrentPage);
}

// --- rooms row ----------------------------------------------------------------

TRuimteUIHandler::TRuimteUIHandler(QWidget* mainPanel, QWidget* buttonPanel)
    : TRuimteUIHandler(mainPanel, buttonPanel, std::make_unique<TRuimteApparaat>())
{
}

// The base class is initialised before m_form, so form is still filled when its pointer and row
// are read; the move comes after. The base keeps a plain pointer to the form that m_form then
// owns.
TRuimteUIHandler::TRuimteUIHandler(QWidget* mainPanel, QWidget* buttonPanel, std::unique_ptr<TRuimteApparaat> form)
    : TRuimteAppUIHandler(mainPanel, buttonPanel, form.get(), true, form->Ruimtes)
    , m_form(std::move(form))
{
    m_form->Ruimtes.Title->setText(GetLangText(Text::Rooms));
    m_form->Apparaten.Title->setText(GetLangText(Text::Devices));

    // Empty picture libraries are filled before anything shows pictures.
    TRuimteAppSelHandler::FillLibraries(store());
    Editor = opener([this]() -> TRuimteAppSelHandler& { return RoomEditor(); });
    // The TAppUIHandler constructor calls back into ApplyHintSetting, which needs m_form and this
    // row's tiles. DeviceHandler is still null during that call, hence the test there; the device
    // tiles get their hints when they are filled.
    DeviceHandler = std::make_unique<TAppUIHandler>(mainPanel, buttonPanel, m_form.get(), this);
    DeviceHandler->Editor = opener([this]() -> TRuimteAppSelHandler& { return DeviceEditor(); });

    ButtonHandler = std::make_unique<TRuimteAppButHandler>(buttonPanel);
    ButtonHandler->BindExit([this] { ExitClick(); });
    ButtonHandler->BindScenes([this] { ScenesClick(); });
    // A plain pointer is enough for the buttons: ButtonHandler is declared after DeviceHandler and
    // is therefore destroyed before it.
    TAppUIHandler* devices = DeviceHandler.get();
    ButtonHandler->BindOn([devices] { devices->SwitchOnClick(); });
    ButtonHandler->BindOff([devices] { devices->SwitchOffClick(); });
    ButtonHandler->BindDimmer([devices] { devices->DimLevelClick(); });
    ButtonHandler->BindDimDown([devices] { devices->DimDownClick(); });
    ButtonHandler->BindDimUp([devices] { devices->DimUpClick(); });
    ButtonHandler->BindExtra([devices] { devices->ExtraClick(); });
    ButtonHandler->BindTimer([this] { TimerClick(); });

    // FillTiles looks pictures up through UsedPictures, so these are set before ShowOverview fills
    // the first page.
    Library = &store().RuimteImageList;
    UsedPictures = &store().CustomRuimteImageList;
    ResetTileLook();
    DeviceHandler->ResetTileLook();
    OnQuit = [] { QApplication::quit(); };
}

// The editor takes the button host first and the panel second, while the timer list and the scenes
// overview take them the other way round. Both are QWidget pointers, so a swap would still
// compile.
TRuimteAppSelHandler& TRuimteUIHandler::RoomEditor()
{
    if (!m_roomEditor)
        m_roomEditor = std::make_unique<TRuimteAppSelHandler>(true, ButtonHost, HostPanel);
    return *m_roomEditor;
}

TRuimteAppSelHandler& TRuimteUIHandler::DeviceEditor()
{
    if (!m_deviceEditor)
        m_deviceEditor = std::make_unique<TRuimteAppSelHandler>(false, ButtonHost, HostPanel);
    return *m_deviceEditor;
}

TTimerHandler& TRuimteUIHandler::TimerList()
{
    if (!m_timerList)
        m_timerList = std::make_unique<TTimerHandler>(HostPanel, ButtonHost);
    return *m_timerList;
}

TRuimteUIHandler::~TRuimteUIHandler() = default;

void TRuimteUIHandler::ApplyHintSetting()
{
    // Children without a hint of their own show the panel's.
    m_form->pnlRuimteApparaat->setToolTip(store().ShowHints ? GetLangText(Text::DoubleClickToEdit) : QString());
    // Called while the rows are still being built, too.
    showTileHints();
    if (DeviceHandler)
        DeviceHandler->showTileHints();
}

void TRuimteUIHandler::ShowOverview()
{
    QWidget* panel = m_form->pnlRuimteApparaat;
    // Qt hides a widget when its parent changes, so show() has to follow. The test spares a panel
    // that is already in place.
    if (panel->parentWidget() != HostPanel)
        panel->setParent(HostPanel);
    panel->move(0, 0);
    panel->show();
    panel->raise();
    // Refreshes the room tiles; the first room is selected, and its devices loaded, only if
    // another page was current before.
    GoToPage(0);
    ButtonHandler->ShowButtons();
}

void TRuimteUIHandler::SettingsClosed(bool changed)
{
    if (changed)
        ReloadImages();
    ApplyHintSetting();
}

// The devices row renews its picture lists first, because selecting a room below makes it draw its
// tiles again. The explicit SelectTile is needed as GoToPage(0) selects nothing when page 0 was
// already showing.
void TRuimteUIHandler::ReloadImages()
{
    Library = &store().RuimteImageList;
    UsedPictures = &store().CustomRuimteImageList;
    DeviceHandler->ReloadImages();
    GoToPage(0);
    SelectTile(Tiles[0]->Background);
}

int TRuimteUIHandler::ItemCount() const
{
    return store().RoomCount();
}

// The second CanSelect tells whether the click was accepted; repeating it gives the same answer
// and the same SelectedTile. A refused click leaves the devices row as it is, while the add place
// loads a room that does not exist yet and so shows no devices.
void TRuimteUIHandler::SelectTile(QWidget* control)
{
    TRuimteAppUIHandler::SelectTile(control);
    if (CanSelect(control))
        DeviceHandler->ShowRoom(SelectedIndex());
}

void TRuimteUIHandler::EditTile(QWidget* control)
{
    // Counts the devices of the room shown below, so the editor offers removal only while that row
    // is empty.
    const int deviceCount = DeviceHandler->ItemCount();
    if (!CanSelect(control) || !Editor)
        return;
    const RoomRecord& room = store().Rooms[static_cast<std::size_t>(SelectedIndex())];
    EditorRequest request;
    request.Description = room.Name;
    request.ImageIndex = room.ImageIndex;
    request.CanDelete = deviceCount == 0;
    // The answer carries no index: ApplyEdit asks for the selected room again, so the selection
    // must stay put while the editor is open.
    request.OnApply = [this](const QString& d, int i, bool changed, bool dim, bool wheel, int code) {
        ApplyEdit(d, i, changed, dim, wheel, code);
    };
    Editor(request);
}

// With 5 rooms and firstIndex 4, tile 0 shows room 4, tile 1 becomes the add place (index 5 equals
// the count), and tiles 2 and 3 stay blank.
void TRuimteUIHandler::FillTiles(int firstIndex)
{
    const int count = ItemCount();
    for (int i = 0; i < 4; ++i) {
        const int index = firstIndex + i;
        if (index < count) {
            const RoomRecord& room = store().Rooms[static_cast<std::size_t>(index)];
            fillTile(i, UsedPictures->Find(room.ImageIndex), room.Name);
        } else {
            // An empty house says where to begin.
            const bool newItem = index == count;
            clearTile(i, newItem, newItem && count == 0 ? GetLangText(Text::DoubleClickToAddRoom) : QString());
        }
    }
}

// An imageIndex of -1 means the user asked for removal. Dimmable, code wheel and code have no
// meaning for a room and are ignored.
void TRuimteUIHandler::ApplyEdit(const QString& description, int imageIndex, bool imageChanged, bool, bool, int)
{
    TLoadSave& s = store();
    const int selected = SelectedIndex();
    if (selected < 0 || selected >= kRoomCount)
        return;
    if (imageIndex == -1) {
        // After the removal this slot holds the next room, which keeps its own name.
        DeleteItem(selected);
        return;
    }
    RoomRecord& room = s.Rooms[static_cast<std::size_t>(selected)];
    if (imageChanged)
        copyLibraryPicture(s.RuimteImageList, s.CustomRuimteImageList, imageIndex, room.ImageIndex);
    // An empty description keeps the old name, unlike in the devices row, where it is stored.
    if (!description.isEmpty())
        room.Name = description.left(kMaxNameLength);
    showEditedTile(description, imageChanged, room.ImageIndex);
    // A room just made: its devices' row offers the place for the first device, as
    // selecting the room does, so the keyboard reaches it too.
    if (DeviceHandler->Row->Selected() < 0)
        DeviceHandler->ShowRoom(selected);
}

// The name is copied for the question, which comes before the removal; a "no" or a failed
// DeleteRoom leaves the screen unchanged.
void TRuimteUIHandler::DeleteItem(int index)
{
    if (index < 0 || index >= kRoomCount)
        return;
    const QString name = store().Rooms[static_cast<std::size_t>(index)].Name;
    if (!TUtilities::ConfirmRemoval(name, RoomRemovalCounts(store(), index)) || !store().DeleteRoom(index))
        return;
    // The page stays the same, so GoToPage does not select anything and the devices row must be
    // told itself. The selected index now means the room that moved up, or the add place if the
    // last room went.
    GoToPage(PageIndicator->CurrentPage);
    DeviceHandler->ShowRoom(SelectedIndex());
}

void TRuimteUIHandler::TimerClick()
{
    TimerList().OpenTimerList(SelectedIndex(), DeviceHandler->SelectedIndex());
}

void TRuimteUIHandler::ScenesClick()
{
    if (!ScenesOverview) {
        ScenesOverview = std::make_unique<TScenesOverzichtHandler>(HostPanel, ButtonHost, false);
        ScenesOverview->OnSceneRun = [devices = DeviceHandler.get()](int scene) { devices->SceneRan(scene); };
    }
    ScenesOverview->ShowScenes(0);
}

// Saves, then compares the controller with the house, and offers to send when they differ. The
// later steps run in callbacks, so this method returns before the exit is complete. Override
// cursors stack in Qt: each one set here is taken off before the failure question or in
// quitAfterExit.
void TRuimteUIHandler::ExitClick()
{
    if (TransferRunning())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<FileProblem> failed = SaveHouseAsking();
    if (!failed.empty()) {
        // The configuration could not be written: say so, and let the user stay.
        QStringList names;
        for (const FileProblem& problem : failed)
            names << QFileInfo(problem.File).fileName();
        QApplication::restoreOverrideCursor();
        const int answer = ShowMeld(GetLangText(Text::SavingFailed) + names.join(QStringLiteral(", ")), failed.front().Problem,
                                    GetLangText(Text::Exit), GetLangText(Text::Cancel));
        // Any answer but the first button stays in the program; the wait cursor is already gone,
        // so returning is enough.
        if (answer != TfrmMeld::kResultOK)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    // Without a controller there is nothing to compare, and the saved files are all that counts.
    if (!GetHidLink().Shown().DeviceConnected) {
        quitAfterExit();
        return;
    }
    // The window keeps painting and shows the progress while the controller is read back.
    // The callbacks come from the event loop: they check that the overview is still there.
    const QPointer<QObject> alive(&m_alive);
    RunTransfer([](TCommunicatie& c) { return c.VerifyControllerSteps(); }, [this, alive](TransferResult verified) {
        if (!alive)
            return;
        // Only a controller that answered every read and holds something else is worth the
        // question; one that went away meanwhile gets nothing.
        if (verified != TransferResult::Differs) {
            quitAfterExit();
            return;
        }
        const int answer = ShowMeld(GetLangText(Text::ChangesOnlyInEffect),
                                    GetLangText(Text::AfterClickingOn) + QStringLiteral(" '")
                                        + GetLangText(Text::SendToOmnivel) + QStringLiteral("'"),
                                    GetLangText(Text::Exit), GetLangText(Text::SendToOmnivel));
        // The second button gives kResultCancel, which here means "send"; every other answer
        // leaves without sending.
        if (answer != TfrmMeld::kResultCancel) {
            quitAfterExit();
            return;
        }
        // The result of sending is not looked at, so a failed transfer also ends the program. The
        // timer has m_alive as its context object, so the pending quit is dropped if the handler
        // goes first.
        RunTransfer([](TCommunicatie& c) { return c.SendConfigurationSteps(); }, [this, alive](TransferResult) {
            // The controller takes its new tables into use before the program goes.
            if (alive)
                QTimer::singleShot(ExitSendPauseMs, alive.data(), [this] { quitAfterExit(); });
        });
    });
}

// Takes off the one wait cursor that ExitClick still has in force, so a new path to this method
// must arrive with exactly one set.
void TRuimteUIHandler::quitAfterExit()
{
    QApplication::restoreOverrideCursor();
    if (OnQuit)
        OnQuit();
}

// --- devices row ----------------------------------------------------------------

TAppUIHandler::TAppUIHandler(QWidget* mainPanel, QWidget* buttonPanel, TRuimteApparaat* form, TRuimteUIHandler* owner)
    : TRuimteAppUIHandler(mainPanel, buttonPanel, form, false, form->Apparaten)
    , Owner(owner)
{
    owner->ApplyHintSetting();
    Library = &store().AppImageList;
    UsedPictures = &store().CustomAppImageList;
}

TAppUIHandler::~TAppUIHandler() = default;

void TAppUIHandler::ExtraClick()
{
    // A new screen each time; the one before is closed and goes now.
    m_settings = std::make_unique<TExtraHandler>(HostPanel, ButtonHost);
    // Owner holds this row and the row holds the screen, so the captured pointer outlives the
    // callback's owner.
    m_settings->Show([owner = Owner](bool changed) { owner->SettingsClosed(changed); });
}

// Zero for a room outside the array lets the paging and filling code run without a room; an index
// below this count therefore implies a valid CurrentRoom.
int TAppUIHandler::ItemCount() const
{
    if (CurrentRoom < 0 || CurrentRoom >= kRoomCount)
        return 0;
    return store().Rooms[static_cast<std::size_t>(CurrentRoom)].DeviceCount();
}

// A room slot with ImageIndex -1 is unused and cannot take devices, not even at the add place.
// Refusing before the base call leaves SelectedTile untouched.
bool TAppUIHandler::CanSelect(QWidget* control)
{
    if (CurrentRoom < 0 || CurrentRoom >= kRoomCount || store().Rooms[static_cast<std::size_t>(CurrentRoom)].ImageIndex == -1)
        return false;
    return TRuimteAppUIHandler::CanSelect(control);
}

void TAppUIHandler::SelectTile(QWidget* control)
{
    TRuimteAppUIHandler::SelectTile(control);
    // Runs after a refused selection too, so that loading an unused room still brings the buttons
    // up to date.
    UpdateButtons();
}

void TAppUIHandler::EditTile(QWidget* control)
{
    if (!CanSelect(control) || !Editor)
        return;
    // The editor receives copies of the fields; the record itself changes only when OnApply runs.
    const DeviceRecord& device = selectedDevice();
    EditorRequest request;
    request.Description = device.Name;
    request.ImageIndex = device.ImageIndex;
    request.IsDimmable = device.IsDimmable != 0;
    request.CanDelete = true;
    request.IsCodeWheel = device.IsCodeWheel != 0;
    request.Code = device.Code;
    request.Room = CurrentRoom;
    request.Device = SelectedIndex();
    request.OnApply = [this](const QString& d, int i, bool changed, bool dim, bool wheel, int code) {
        ApplyEdit(d, i, changed, dim, wheel, code);
    };
    Editor(request);
}

void TAppUIHandler::FillTiles(int firstIndex)
{
    const int count = ItemCount();
    for (int i = 0; i < 4; ++i) {
        const int index = firstIndex + i;
        if (index < count) {
            const DeviceRecord& device =
                store().Rooms[static_cast<std::size_t>(CurrentRoom)].Devices[static_cast<std::size_t>(index)];
            fillTile(i, UsedPictures->Find(device.ImageIndex), device.Name);
        } else {
            // The add place is offered only in a room that exists; otherwise all four tiles stay
            // blank.
            const bool roomExists = CurrentRoom >= 0 && CurrentRoom < kRoomCount
                && store().Rooms[static_cast<std::size_t>(CurrentRoom)].ImageIndex != -1;
            clearTile(i, roomExists && index == count);
        }
    }
    // The mark labels belong to tiles, not devices, so they have to follow whatever the page now
    // shows.
    ShowSentMarks();
}

// Marks are looked up by receiver code, so devices that share a code show the same last command.
void TAppUIHandler::ShowSentMarks()
{
    const int count = ItemCount();
    // CurrentPage is -1 while ShowRoom forces a reload; that counts as the first page here.
    const int first = std::max(0, PageIndicator->CurrentPage) * 4;
    for (int i = 0; i < 4; ++i) {
        QLabel* mark = Form->lblLastCommand[static_cast<std::size_t>(i)];
        const int index = first + i;
        int last = SentCommands::kNone;
        if (index < count && CurrentRoom >= 0 && CurrentRoom < kRoomCount)
            last = Sent.Last(store().Rooms[static_cast<std::size_t>(CurrentRoom)].Devices[static_cast<std::size_t>(index)].Code);
        mark->setText(last == SentCommands::kNone ? QString() : SentCommands::MarkText(last));
        // As wide as its text, at the tile's top right.
        const QRect tile = Form->Apparaten.TileBackgrounds[static_cast<std::size_t>(i)]->geometry();
        // The text is set before this because sizeHint depends on it. For a tile at x 10 that is
        // 100 wide, the mark gets at most 92; one of 30 lands at x 73, as QRect::right() is 109
        // and 109 - 6 - 30 = 73.
        mark->resize(std::min(mark->sizeHint().width(), tile.width() - 8), mark->height());
        mark->move(tile.right() - 6 - mark->width(), mark->y());
        mark->setVisible(last != SentCommands::kNone);
    }
}

void TAppUIHandler::SceneRan(int scene)
{
    if (scene < 0 || scene >= kSceneCount)
        return;
    const TLoadSave& s = store();
    for (const SceneItem& item : s.Scenes[static_cast<std::size_t>(scene)].Items) {
        // The first item without a device ends the list, so entries after it are not read. An item
        // whose target does not exist is merely skipped.
        if (item.DeviceIndex == -1)
            break;
        if (IsDeviceTarget(item.RoomIndex, item.DeviceIndex))
            Sent.Sent(s.Rooms[static_cast<std::size_t>(item.RoomIndex)].Devices[static_cast<std::size_t>(item.DeviceIndex)].Code,
                      item.Command);
    }
    ShowSentMarks();
}

void TAppUIHandler::ShowRoom(int roomIndex)
{
    FrozenPanel frozen(Form->pnlRuimteApparaat);
    // Set before GoToPage, since counting, filling and selecting all read it.
    CurrentRoom = roomIndex;
    // No real page equals -1, so GoToPage(0) sees a change and selects the first device even if
    // page 0 was showing for the previous room.
    PageIndicator->CurrentPage = -1;
    GoToPage(0);
    // CanSelect refuses every tile of an unused room, so the highlight from the previous room
    // would stay lit without this loop.
    if (CurrentRoom < 0 || CurrentRoom >= kRoomCount || store().Rooms[static_cast<std::size_t>(CurrentRoom)].ImageIndex == -1) {
        for (auto& tile : Tiles)
            tile->ShowNotSelected();
    }
}

// Outside the arrays the buttons keep their state. At the add place the record has ImageIndex -1,
// which turns on, off and timer off.
void TAppUIHandler::UpdateButtons()
{
    const int index = SelectedIndex();
    if (CurrentRoom < 0 || CurrentRoom >= kRoomCount || index < 0 || index >= kDevicesPerRoom)
        return;
    const DeviceRecord& device =
        store().Rooms[static_cast<std::size_t>(CurrentRoom)].Devices[static_cast<std::size_t>(index)];
    TRuimteAppButHandler& buttons = *Owner->ButtonHandler;
    const bool dimmable = device.IsDimmable != 0;
    buttons.EnableDimmer(dimmable);
    buttons.EnableDimDown(dimmable);
    buttons.EnableDimUp(dimmable);
    buttons.SetDimLevel(device.DimLevel);
    const bool exists = device.ImageIndex != -1;
    buttons.EnableOff(exists);
    buttons.EnableOn(exists);
    buttons.EnableTimer(exists);
}

void TAppUIHandler::ReloadImages()
{
    Library = &store().AppImageList;
    UsedPictures = &store().CustomAppImageList;
    GoToPage(0);
}

void TAppUIHandler::ApplyEdit(const QString& description, int imageIndex, bool imageChanged, bool isDimmable,
                              bool isCodeWheel, int code)
{
    TLoadSave& s = store();
    const int selected = SelectedIndex();
    if (CurrentRoom >= 0 && CurrentRoom < kRoomCount && selected >= 0 && selected < kDevicesPerRoom) {
        DeviceRecord& device = s.Rooms[static_cast<std::size_t>(CurrentRoom)].Devices[static_cast<std::size_t>(selected)];
        if (imageIndex == -1) {
            // The removal asks its own question and refills the page, so nothing else of the
            // answer is stored.
            DeleteItem(selected);
        } else {
            if (imageChanged)
                copyLibraryPicture(s.AppImageList, s.CustomAppImageList, imageIndex, device.ImageIndex);
            device.Name = description.left(kMaxNameLength);
            device.IsDimmable = isDimmable ? 1 : 0;
            device.IsCodeWheel = isCodeWheel ? 1 : 0;
            device.Code = code;
            showEditedTile(description, imageChanged, device.ImageIndex);
        }
    }
    // Refilling the same page does not go through SelectTile, so changed dimming or a new device
    // would not reach the buttons without this call.
    UpdateButtons();
}

void TAppUIHandler::DeleteItem(int index)
{
    if (!IsDeviceTarget(CurrentRoom, index))
        return;
    // A copy of the name and the counts are taken while the device still exists. The page is
    // refilled whichever answer is given.
    const QString name = store().Rooms[static_cast<std::size_t>(CurrentRoom)].Devices[static_cast<std::size_t>(index)].Name;
    // On "nee" the device stays as it was; the tile shows it again.
    if (TUtilities::ConfirmRemoval(name, DeviceRemovalCounts(store(), CurrentRoom, index)))
        store().DeleteDevice(CurrentRoom, index);
    GoToPage(PageIndicator->CurrentPage);
}

// Does no range check: the caller must have a valid room and a selected index inside its device
// array.
DeviceRecord& TAppUIHandler::selectedDevice() const
{
    return store().Rooms[static_cast<std::size_t>(CurrentRoom)].Devices[static_cast<std::size_t>(SelectedIndex())];
}

// Both checks return before anything is posted, so without a connection or a usable code no mark
// changes.
void TAppUIHandler::sendCommand(int command)
{
    const DeviceRecord& device = selectedDevice();
    if (!TUtilities::CheckConnected())
        return;
    if (!TUtilities::CheckDeviceCode(device.Code))
        return;
    // On the link's thread: a controller that hangs must not hold the window.
    const std::int32_t code = device.Code;
    // The command byte is worked out now, and code and command are captured by value, because the
    // selection may have moved by the time the result comes. The mark is thus recorded for the
    // receiver that was addressed, and only when the transfer is Done.
    PostReceiverCommand(GetHidLink(), code, TCommunicatie::ReceiverCommandByte(device.IsCodeWheel != 0, command),
                        QCoreApplication::instance(), [this, code, command](TransferResult result) {
                            if (result != TransferResult::Done)
                                return;
                            Sent.Sent(code, command);
                            ShowSentMarks();
                        });
}

void TAppUIHandler::SwitchOnClick()
{
    // 17 lies just above the dim levels, which DimUpClick and DimDownClick keep between 1 and 16;
    // 0 switches off.
    sendCommand(17);
}

void TAppUIHandler::SwitchOffClick()
{
    sendCommand(0);
}

void TAppUIHandler::DimLevelClick()
{
    const DeviceRecord& device = selectedDevice();
    sendCommand(device.DimLevel);
}

void TAppUIHandler::DimDownClick()
{
    // Checked here as well as in sendCommand, so that the stored level does not move while no
    // controller is connected.
    if (!TUtilities::CheckConnected())
        return;
    DeviceRecord& device = selectedDevice();
    // Level 5 becomes 4, while 1 stays 1 and is sent again; the buttons never dim down to 0, which
    // is the off command.
    if (device.DimLevel > 1)
        device.DimLevel -= 1;
    Owner->ButtonHandler->SetDimLevel(device.DimLevel);
    // Reads the level back from the record, so the change must be stored before this call. The new
    // level stays stored even if the transfer fails.
    DimLevelClick();
}

void TAppUIHandler::DimUpClick()
{
    if (!TUtilities::CheckConnected())
        return;
    DeviceRecord& device = selectedDevice();
    // Stops at 16, so stepping up never reaches 17, the command for on; at 16 the same level is
    // sent once more.
    if (device.DimLevel < 16)
        device.DimLevel += 1;
    Owner->ButtonHandler->SetDimLevel(device.DimLevel);
    DimLevelClick();
}
