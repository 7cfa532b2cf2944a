#include "ui/scenes/SceneSamenstellenUIHandler.h"

#include "core/Language.h"
#include "core/SceneData.h"
#include "ui/common/Backdrop.h"
#include "ui/common/FrozenPanel.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/KeyRouting.h"
#include "ui/common/TileRow.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteApparaat.h"
#include "core/LanguageRows.h"

#include <QLabel>

namespace {

TLoadSave& store()
{
    return *GetLoadSave();
}

} // namespace

// --- tile --------------------------------------------------------------------

TSceneSamenstellenUI::TSceneSamenstellenUI(TSceneSamenstellenUIHandler* owner, int index, TPictureBox* background,
                                           TPictureBox* picture, TClickLabel* caption, TPictureBox* leds)
    : Owner(owner)
    , Index(index)
    , Background(background)
    , Picture(picture)
    , Caption(caption)
    , Leds(leds)
{
    // The owner's Row must exist by now. The base constructor makes it, so the derived
    // constructors can build their tiles in their own bodies.
    owner->Row->AddTile(background, {picture, caption, leds}, {caption});
}

void TSceneSamenstellenUI::ShowHighlighted()
{
    Owner->Row->ShowSelected(Index);
}

void TSceneSamenstellenUI::ShowNotHighlighted()
{
    Owner->Row->ShowNotSelected(Index);
    if (Leds)
        Leds->SetPicture(GetImageFetcher()->imgLedsNone());
}

// --- common level -----------------------------------------------------------------

TSceneSamenstellenUIHandler::TSceneSamenstellenUIHandler(QWidget* hostPanel, QWidget* buttonHost, bool timerMode,
                                                         TRuimteAppButHandler* buttons, TRuimteApparaat* form)
    : HostPanel(hostPanel)
    , ButtonHost(buttonHost)
    , TimerMode(timerMode)
    , ButtonHandler(buttons)
    , Form(form)
{
    // The indicator comes before Row, which is given its raw pointer. The sender's tag is the page
    // number, and the tile lambda calls the virtual TileClicked, so each level reacts in its own
    // way.
    PageIndicator = std::make_unique<TIndicatorHandler>(
        4, [this](QWidget* sender) { GoToPage(TUtilities::ControlTag(sender)); });
    Row = std::make_unique<TTileRow>(4, PageIndicator.get(), [this](QWidget* control) { TileClicked(control); },
                                     TTileRow::TileAction{});
}

// Defined here because the header only forward-declares TTileRow, and unique_ptr needs the
// complete type to delete it.
TSceneSamenstellenUIHandler::~TSceneSamenstellenUIHandler() = default;

// Page 1 with tile 2 highlighted gives 1 x 4 + 2 = 6. The result is not checked against ItemCount,
// so an empty level still yields a number and callers must check that an item is there.
int TSceneSamenstellenUIHandler::CurrentIndex() const
{
    return PageIndicator->CurrentPage * 4 + HighlightedTile;
}

bool TSceneSamenstellenUIHandler::highlight(QWidget* control)
{
    const int old = HighlightedTile;
    const int tile = TUtilities::ControlTag(control);
    // With 6 items on page 1, tile 1 is item 5 and passes, while tile 2 would be item 6 and is
    // refused.
    if (tile < 0 || tile > 3 || PageIndicator->CurrentPage * 4 + tile >= ItemCount())
        return false;
    // The old tile is cleared before the new one is lit. In the other order, a click on the tile
    // that is already highlighted would leave it looking unselected.
    Tiles[static_cast<std::size_t>(old)]->ShowNotHighlighted();
    HighlightedTile = tile;
    Tiles[static_cast<std::size_t>(tile)]->ShowHighlighted();
    return true;
}

void TSceneSamenstellenUIHandler::TileClicked(QWidget* control)
{
    highlight(control);
}

void TSceneSamenstellenUIHandler::GoToPage(int page)
{
    if (page < 0 || page >= PageIndicator->IndicatorCount())
        return;
    FrozenPanel frozen(Form->pnlRuimteApparaat);
    // Read before ShowPage, so the test below can tell a real page change from a refill of the
    // same page.
    const int old = PageIndicator->CurrentPage;
    // Pages start at the last index, not the count: a full page has no empty page after it.
    PageIndicator->ShowPage(page, ItemCount() - 1);
    FillPage(page * 4);
    // A new page starts with its first tile clicked. A refill, as after RemoveItem, clicks nothing
    // and leaves HighlightedTile as it was.
    if (page != old)
        TileClicked(Tiles[0]->Background);
}

// Clears only the looks. HighlightedTile and the page stay, so CurrentIndex gives the same answer
// afterwards.
void TSceneSamenstellenUIHandler::CloseChooser()
{
    for (auto& tile : Tiles)
        tile->ShowNotHighlighted();
}

void TSceneSamenstellenUIHandler::fillTile(int tile, int index, const QString& name, int imageIndex)
{
    TSceneSamenstellenUI& t = *Tiles[static_cast<std::size_t>(tile)];
    // The picture stays null past the last item, without a picture list, or when the list has no
    // such image; the tile is then cleared so that it does not keep the previous page's picture.
    const TilePicture* picture = index < ItemCount() && Pictures ? Pictures->Find(imageIndex) : nullptr;
    if (picture)
        t.Picture->SetPicture(*picture);
    else
        t.Picture->Clear();
    t.Caption->setText(index < ItemCount() ? name : QString());
    if (t.Leds) {
        // The strip belonged to the item shown here before, so it goes back to no command. The
        // click that follows a page change sets it again for the highlighted device.
        t.Leds->SetPicture(GetImageFetcher()->imgLedsNone());
        t.Leds->setVisible(index < ItemCount());
    }
}

// --- devices level -------------------------------------------------------------------

TSceneAppUIHandler::TSceneAppUIHandler(QWidget* hostPanel, QWidget* buttonHost, bool timerMode,
                                       TRuimteAppButHandler* buttons, TRuimteApparaat* form)
    : TSceneSamenstellenUIHandler(hostPanel, buttonHost, timerMode, buttons, form)
{
    form->Apparaten.Title->setText(GetLangText(Text::SceneDevices));
    for (std::size_t i = 0; i < Tiles.size(); ++i) {
        TPictureBox* leds = timerMode ? nullptr : form->imgLeds[i];
        Tiles[i] = std::make_unique<TSceneSamenstellenUI>(this, static_cast<int>(i), form->Apparaten.TileBackgrounds[i],
                                                          form->Apparaten.Pictures[i], form->Apparaten.Captions[i], leds);
    }
    for (TPictureBox* indicator : form->Apparaten.Indicators)
        PageIndicator->AddIndicator(indicator);
    Pictures = &store().CustomAppImageList;
}

int TSceneAppUIHandler::ItemCount() const
{
    // A room that is not in use shows no devices, whatever its slot holds.
    if (Room < 0 || Room >= store().RoomCount())
        return 0;
    return store().Rooms[static_cast<std::size_t>(Room)].DeviceCount();
}

void TSceneAppUIHandler::FillPage(int firstIndex)
{
    for (int i = 0; i < 4; ++i) {
        const int index = firstIndex + i;
        if (index < ItemCount()) {
            const DeviceRecord& d = store().Rooms[static_cast<std::size_t>(Room)].Devices[static_cast<std::size_t>(index)];
            fillTile(i, index, d.Name, d.ImageIndex);
        } else {
            fillTile(i, index, QString(), -1);
        }
    }
}

void TSceneAppUIHandler::RemoveItem(int index)
{
    // The page is refilled only when the store reports a deletion, since the devices behind the
    // tiles may then have moved.
    if (store().DeleteDevice(Room, index))
        GoToPage(PageIndicator->CurrentPage);
}

void TSceneAppUIHandler::ShowRoom(int room)
{
    Room = room;
    Pictures = &store().CustomAppImageList;
    // Page -1 makes page 0 count as a change in GoToPage, so the first device is clicked even if
    // page 0 of another room was showing.
    PageIndicator->CurrentPage = -1;
    GoToPage(0);
    // In an empty room the click from GoToPage is refused, which would leave the previous room's
    // highlight on the tiles.
    if (ItemCount() == 0) {
        for (auto& tile : Tiles)
            tile->ShowNotHighlighted();
        updateButtons();
    }
}

void TSceneAppUIHandler::TileClicked(QWidget* control)
{
    // A click on an empty tile leaves the highlight and the chosen command alone.
    if (!highlight(control)) {
        updateButtons();
        return;
    }
    const int current = CurrentIndex();
    // The first accepted click after a reset to -1 fixes which device number gets the initial
    // command back.
    if (InitialDevice == -1)
        InitialDevice = current;
    // Only the device index is compared: the initial command comes back on that device
    // number in any room.
    if (current == InitialDevice) {
        Command = InitialItem.Command;
        ShowCommand(Command);
    } else {
        // Another device starts at off. If device 2 began with on, clicking device 3 gives off and
        // a red strip, and clicking 2 again restores on with a green one.
        Command = kCommandOff;
        setLeds(GetImageFetcher()->imgLedsRed());
    }
    updateButtons();
}

// Draws on the tile of InitialItem, not on the highlighted one, so the page holding that device
// must be showing. An item without a device has no strip to draw.
void TSceneAppUIHandler::ShowCommand(int command)
{
    if (TimerMode || InitialItem.DeviceIndex == -1)
        return;
    TSceneSamenstellenUI& tile = *Tiles[static_cast<std::size_t>(TIndicatorHandler::IndexInPage(InitialItem.DeviceIndex))];
    if (!tile.Leds)
        return;
    const TImageFetcher& pictures = *GetImageFetcher();
    if (command >= kMinDimLevel && command <= kMaxDimLevel) {
        tile.Leds->SetPicture(pictures.imgLedsYellow());
        // The level goes to the display too, so that the next dim up or down steps from the stored
        // command and not from the level left by an earlier choice.
        ButtonHandler->SetDimLevel(command);
    } else if (command == kCommandOff) {
        tile.Leds->SetPicture(pictures.imgLedsRed());
    } else {
        tile.Leds->SetPicture(pictures.imgLedsGreen());
    }
}

const DeviceRecord* TSceneAppUIHandler::highlightedDevice() const
{
    const int index = CurrentIndex();
    // Checks the array bounds, not the used counts, so it can return an unused slot. updateButtons
    // tests ItemCount first for that reason.
    if (Room < 0 || Room >= kRoomCount || index < 0 || index >= kDevicesPerRoom)
        return nullptr;
    return &store().Rooms[static_cast<std::size_t>(Room)].Devices[static_cast<std::size_t>(index)];
}

void TSceneAppUIHandler::setLeds(const QImage& picture)
{
    // Null in timer mode, where there are no strips to colour.
    TPictureBox* leds = Tiles[static_cast<std::size_t>(HighlightedTile)]->Leds;
    if (leds)
        leds->SetPicture(picture);
}

void TSceneAppUIHandler::updateButtons()
{
    // An unused slot (an empty room) enables nothing: there is nothing to choose.
    const DeviceRecord* device = CurrentIndex() < ItemCount() ? highlightedDevice() : nullptr;
    // Dimming depends on the device's own flag, but on, off and OK need a picture: a device with
    // ImageIndex -1 cannot be confirmed.
    const bool dimmable = device && device->IsDimmable != 0;
    const bool exists = device && device->ImageIndex != -1;
    ButtonHandler->EnableDimmer(dimmable);
    ButtonHandler->EnableDimDown(dimmable);
    ButtonHandler->EnableDimUp(dimmable);
    ButtonHandler->EnableOff(exists);
    ButtonHandler->EnableOn(exists);
    ButtonHandler->EnableOK(exists);
}

void TSceneAppUIHandler::OnClick()
{
    Command = kCommandOn;
    setLeds(GetImageFetcher()->imgLedsGreen());
}

void TSceneAppUIHandler::OffClick()
{
    Command = kCommandOff;
    setLeds(GetImageFetcher()->imgLedsRed());
}

// The level itself is the command, which is why ShowCommand recognises a dim command by its range.
void TSceneAppUIHandler::DimmerClick()
{
    Command = ButtonHandler->GetDimLevel();
    setLeds(GetImageFetcher()->imgLedsYellow());
}

void TSceneAppUIHandler::DimDownClick()
{
    // At the lowest level the number stays put, but DimmerClick still runs, so a device that was
    // on or off becomes dimmed at that level. DimUpClick does the same at the top.
    const int level = ButtonHandler->GetDimLevel();
    if (level > kMinDimLevel)
        ButtonHandler->SetDimLevel(level - 1);
    DimmerClick();
}

void TSceneAppUIHandler::DimUpClick()
{
    const int level = ButtonHandler->GetDimLevel();
    if (level < kMaxDimLevel)
        ButtonHandler->SetDimLevel(level + 1);
    DimmerClick();
}

// --- rooms level and the chooser ------------------------------------------------------

TSceneRuimteUIHandler::TSceneRuimteUIHandler(QWidget* hostPanel, bool timerMode, QWidget* buttonHost)
    : TSceneSamenstellenUIHandler(hostPanel, buttonHost, timerMode, nullptr, nullptr)
    , m_form(std::make_unique<TRuimteApparaat>())
    , m_buttons(std::make_unique<TRuimteAppButHandler>(buttonHost))
{
    Form = m_form.get();
    ButtonHandler = m_buttons.get();
    // The chooser covers its caller's screen and buttons.
    TBackdrop::AddTo(m_form->pnlRuimteApparaat);
    TBackdrop::AddTo(m_buttons->Form().MainBtnContainer);
    m_devices = std::make_unique<TSceneAppUIHandler>(hostPanel, buttonHost, timerMode, m_buttons.get(), m_form.get());

    m_buttons->BindOK([this] { OKClick(); });
    m_buttons->BindExit([this] { BackClick(); });
    MarkOKButton(m_buttons->Form().ButOK);
    MarkCancelButton(m_buttons->Form().ButExit);
    if (!timerMode) {
        TSceneAppUIHandler* devices = m_devices.get();
        m_buttons->BindOn([devices] { devices->OnClick(); });
        m_buttons->BindDimmer([devices] { devices->DimmerClick(); });
        m_buttons->BindDimDown([devices] { devices->DimDownClick(); });
        m_buttons->BindDimUp([devices] { devices->DimUpClick(); });
        m_buttons->BindOff([devices] { devices->OffClick(); });
        // The level display starts at the top level until a command sets it.
        m_buttons->SetDimLevel(kMaxDimLevel);
    }

    m_buttons->Form().ButExit->SetCaption(GetLangText(Text::Back));
    m_form->Ruimtes.Title->setText(GetLangText(Text::SceneRooms));
    for (std::size_t i = 0; i < Tiles.size(); ++i)
        Tiles[i] = std::make_unique<TSceneSamenstellenUI>(this, static_cast<int>(i), m_form->Ruimtes.TileBackgrounds[i],
                                                          m_form->Ruimtes.Pictures[i], m_form->Ruimtes.Captions[i],
                                                          nullptr);
    for (TPictureBox* indicator : m_form->Ruimtes.Indicators)
        PageIndicator->AddIndicator(indicator);
    Pictures = &store().CustomRuimteImageList;
    CloseChooser();
}

TSceneRuimteUIHandler::~TSceneRuimteUIHandler() = default;

void TSceneRuimteUIHandler::SetTitles(int roomsRow, int devicesRow)
{
    m_form->Ruimtes.Title->setText(GetLangText(roomsRow));
    m_form->Apparaten.Title->setText(GetLangText(devicesRow));
}

int TSceneRuimteUIHandler::ItemCount() const
{
    return store().RoomCount();
}

void TSceneRuimteUIHandler::FillPage(int firstIndex)
{
    for (int i = 0; i < 4; ++i) {
        const int index = firstIndex + i;
        if (index < ItemCount()) {
            const RoomRecord& room = store().Rooms[static_cast<std::size_t>(index)];
            fillTile(i, index, room.Name, room.ImageIndex);
        } else {
            fillTile(i, index, QString(), -1);
        }
    }
}

void TSceneRuimteUIHandler::RemoveItem(int index)
{
    if (store().DeleteRoom(index))
        GoToPage(PageIndicator->CurrentPage);
}

void TSceneRuimteUIHandler::TileClicked(QWidget* control)
{
    // A room beyond the used ones changes neither the highlight nor the devices shown.
    if (highlight(control))
        m_devices->ShowRoom(CurrentIndex());
}

void TSceneRuimteUIHandler::CloseChooser()
{
    TSceneSamenstellenUIHandler::CloseChooser();
    m_devices->CloseChooser();
    m_form->pnlRuimteApparaat->hide();
    m_buttons->HideButtons();
}

bool TSceneRuimteUIHandler::IsShown() const
{
    // A panel shown inside a hidden host still counts as shown, because isHidden looks only at the
    // panel's own state.
    return !m_form->pnlRuimteApparaat->isHidden();
}

void TSceneRuimteUIHandler::Choose(const SceneItem& selection, ChosenHandler onChosen)
{
    OnChosen = std::move(onChosen);
    Pictures = &store().CustomRuimteImageList;

    // A target that no longer exists (a file from elsewhere) starts like an empty item.
    SceneItem start = selection;
    if (selection.RoomIndex != -1 || selection.DeviceIndex != -1) {
        // Room and device are dropped together, but the command is kept as the starting command.
        if (!ExistingDevice(store(), selection.RoomIndex, selection.DeviceIndex))
            start = SceneItem{-1, -1, selection.Command};
    }
    const int r = start.RoomIndex == -1 ? 0 : start.RoomIndex;
    const int d = start.DeviceIndex == -1 ? 0 : start.DeviceIndex;
    TSceneAppUIHandler& devices = *m_devices;

    FrozenPanel frozen(m_form->pnlRuimteApparaat);
    HighlightedTile = TIndicatorHandler::IndexInPage(r);
    devices.HighlightedTile = TIndicatorHandler::IndexInPage(d);
    devices.Command = start.Command;
    devices.InitialItem = start;
    // -1 means that no device has been taken as the initial one yet; the next accepted device
    // click fills it in.
    devices.InitialDevice = -1;

    // Integer division truncates toward zero, so -1 / 4 is page 0, the same page as for room 0.
    // Room 6 gives page 1.
    GoToPage(start.RoomIndex / 4);
    TileClicked(Tiles[static_cast<std::size_t>(TIndicatorHandler::IndexInPage(r))]->Background);
    // Without rooms nothing above shows a room: the devices level must not keep the last one.
    if (devices.Room != r || ItemCount() == 0)
        devices.ShowRoom(r);

    devices.GoToPage(start.DeviceIndex / 4);
    // Showing the room clicked its first device, and the page change may have clicked another, so
    // InitialDevice may hold the wrong number. Resetting it lets the click below record the real
    // start: for device 6, that is 6 and not 0 or 4.
    devices.InitialItem = start;
    devices.InitialDevice = -1;
    devices.TileClicked(devices.Tiles[static_cast<std::size_t>(TIndicatorHandler::IndexInPage(d))]->Background);
    if (devices.InitialDevice == -1) {
        // Nothing to highlight (an empty room): the start still decides what comes back.
        devices.InitialDevice = d;
        devices.Command = start.Command;
    }
    devices.ShowCommand(start.Command);

    QWidget* panel = m_form->pnlRuimteApparaat;
    // Reparenting hides a widget in Qt, so the show has to come after it.
    if (panel->parentWidget() != HostPanel)
        panel->setParent(HostPanel);
    panel->move(0, 0);
    panel->show();
    panel->raise();
    m_buttons->ShowButtons();
}

void TSceneRuimteUIHandler::OKClick()
{
    const int room = CurrentIndex();
    const int device = m_devices->CurrentIndex();
    const DeviceRecord* chosen = ExistingDevice(store(), room, device);
    // OK is enabled only for a device with a picture; a key press must not get past that.
    if (!chosen || chosen->ImageIndex == -1)
        return;
    // Command and handler are copied before closing. The handler may call Choose, which replaces
    // OnChosen, and a function must not be overwritten while it is running.
    const int command = m_devices->Command;
    const ChosenHandler handler = OnChosen;
    // Closed first, so the caller may open the chooser again from its handler.
    CloseChooser();
    if (handler)
        handler(room, device, command);
}

void TSceneRuimteUIHandler::BackClick()
{
    CloseChooser();
}
