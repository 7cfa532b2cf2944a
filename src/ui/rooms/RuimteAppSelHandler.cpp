/*
 * Runs the editor for one room or one device, from filling the form to handing back the result.
 * Open copies the item's values into members and controls, clicks change those members, and OK
 * checks them and passes them to the OnApply callback; cancel closes without calling it.
 * SelectedPicture has two meanings: until ImageChanged is set it indexes UsedPictures, afterwards
 * it indexes Library. A Code of -1 means that no code has been chosen yet. The learn timer
 * repeatedly sends the current code to the receiver until it is stopped or runs out of ticks.
 */
#include "ui/rooms/RuimteAppSelHandler.h"
#include "ui/common/ArrowGrid.h"
#include "core/BuiltInPictures.h"

#include "core/DeviceCodes.h"
#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/IndicatorHandler.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/ImagePickerHandler.h"
#include "ui/rooms/RuimteAppSelButHandler.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kPicturesPerPage = 8;

TLoadSave& store()
{
    return *GetLoadSave();
}

} // namespace

TRuimteAppSelHandler::TRuimteAppSelHandler(bool isRoom, QWidget* buttonHost, QWidget* editorHost)
    : IsRoom(isRoom)
    , m_editorHost(editorHost)
    , m_buttonHost(buttonHost)
{
    // These three bindings hold for rooms and devices alike. The learn button is left unbound, and
    // so hidden, until Open binds it for a device.
    m_buttons = std::make_unique<TRuimteAppSelButHandler>(buttonHost);
    m_buttons->BindCancel([this] { CancelClick(); });
    m_buttons->BindOK([this] { OKClick(); });
    m_buttons->BindDelete([this] { DeleteClick(); });

    // The indicator's Tag is taken as the page number, counted from 0.
    m_pageIndicator = std::make_unique<TIndicatorHandler>(
        4, [this](QWidget* sender) { GoToPage(TUtilities::ControlTag(sender)); });

    TfrmRuimteAppSel& f = m_form;
    f.pnlHeeftCodeSchijf->SetCaption(GetLangText(Text::CodeWheelReceiver));
    f.pnlCode->SetCaption(GetLangText(Text::Code));
    f.pnlDimBaar->SetCaption(GetLangText(Text::DimmableReceiver));
    f.Label1->setText(GetLangText(Text::Yes));
    f.Label2->setText(GetLangText(Text::No));
    f.dimbaarJa->setText(GetLangText(Text::Yes));
    f.dimbaarNee->setText(GetLangText(Text::No));
    // Both colors are read before validation can turn anything red, since they are what the red is
    // later reset to.
    m_defaultDescriptionColor = f.edtOmschrijving->palette().color(QPalette::Base);
    m_defaultMirrorColor = f.pnlSelected->ColorMirror();
    for (TPictureBox* indicator : f.Indicators)
        m_pageIndicator->AddIndicator(indicator);

    FillLibraries(store());

    if (IsRoom) {
        f.pnlDimBaar->hide();
        f.pnlAfbeeldingen->SetCaption(GetLangText(Text::RoomPicture));
        f.pnlOmschrijving->SetCaption(GetLangText(Text::RoomDescription));
    } else {
        f.pnlDimBaar->show();
        f.pnlAfbeeldingen->SetCaption(GetLangText(Text::DevicePicture));
        f.pnlOmschrijving->SetCaption(GetLangText(Text::DeviceDescription));
    }

    for (TPictureBox* image : f.Images) {
        image->OnClick = [this](QWidget* sender) { PictureClick(sender); };
        image->OnDblClick = [this](QWidget* sender) { PictureDblClick(sender); };
    }
    // textChanged also fires when code changes the text, so DeleteClick's clear() passes through
    // DescriptionChange, while Open has to block the signal.
    QObject::connect(f.edtOmschrijving, &QLineEdit::textChanged, f.edtOmschrijving, [this] { DescriptionChange(); });

    // The ja/nee pictures choose; their captions beside them do the same.
    const auto dimmable = [this](QWidget* sender) { DimmableClick(sender); };
    const auto codeWheel = [this](QWidget* sender) { CodeWheelClick(sender); };
    f.imgDimJa->OnClick = dimmable;
    f.imgDimNee->OnClick = dimmable;
    // The captions pass the picture instead of themselves, because DimmableClick compares its
    // argument with imgDimJa; given the caption, a click on yes would count as no. The code wheel
    // captions below do the same.
    f.dimbaarJa->OnClick = [this](QWidget*) { DimmableClick(m_form.imgDimJa); };
    f.dimbaarNee->OnClick = [this](QWidget*) { DimmableClick(m_form.imgDimNee); };
    f.imgCodeSchijfJa->OnClick = codeWheel;
    f.imgCodeSchijfNee->OnClick = codeWheel;
    f.Label1->OnClick = [this](QWidget*) { CodeWheelClick(m_form.imgCodeSchijfJa); };
    f.Label2->OnClick = [this](QWidget*) { CodeWheelClick(m_form.imgCodeSchijfNee); };
    // From the keyboard the pictures are chosen as buttons are pressed.
    for (TPictureBox* image : f.Images)
        image->SetKeyboardClickable(true);
    new TArrowGrid(f.AdvSmoothPanel1, QList<QWidget*>(f.Images.begin(), f.Images.end()));
    for (TPictureBox* choice : {f.imgDimJa, f.imgDimNee, f.imgCodeSchijfJa, f.imgCodeSchijfNee})
        choice->SetKeyboardClickable(true);
    QObject::connect(f.kanaalBox, &QComboBox::currentIndexChanged, f.kanaalBox, [this] { ChannelChange(); });
    QObject::connect(f.nummerBox, &QComboBox::currentIndexChanged, f.nummerBox, [this] { ChannelChange(); });
    QObject::connect(f.timerLeren, &QTimer::timeout, f.timerLeren, [this] { LearnTimerTick(); });

    if (m_editorHost)
        f.AdvSmoothPanel1->setParent(m_editorHost);
    f.AdvSmoothPanel1->hide();
}

// The picker is made at the first double click and then reused. It gets the same two hosts as this
// editor.
TImagePickerHandler& TRuimteAppSelHandler::Picker()
{
    if (!m_picker)
        m_picker = std::make_unique<TImagePickerHandler>(m_editorHost, m_buttonHost);
    return *m_picker;
}

TRuimteAppSelHandler::~TRuimteAppSelHandler()
{
    // The timeout lambda captures this but is tied to the timer's lifetime, so the timer is
    // stopped before the members it uses are destroyed.
    m_form.timerLeren->stop();
}

void TRuimteAppSelHandler::FillLibraries(TLoadSave& s)
{
    BuiltInPictures::FillEmpty(s.RuimteImageList, PictureLibrary::Rooms);
    BuiltInPictures::FillEmpty(s.AppImageList, PictureLibrary::Devices);
}

// Both pointers lead into the store's own lists, so each Open takes them afresh. A room and a
// device editor differ here only in which pair they use.
void TRuimteAppSelHandler::fetchLibraries()
{
    TLoadSave& s = store();
    // A configuration loaded since may have come without library files.
    FillLibraries(s);
    Library = IsRoom ? &s.RuimteImageList : &s.AppImageList;
    UsedPictures = IsRoom ? &s.CustomRuimteImageList : &s.CustomAppImageList;
}

void TRuimteAppSelHandler::Open(const QString& description, int imageIndex, bool isDimmable, bool canDelete,
                                bool isCodeWheel, int code, ApplyHandler onApply)
{
    TfrmRuimteAppSel& f = m_form;
    f.pnlAfbeeldingen->setToolTip(store().ShowHints ? GetLangText(Text::DoubleClickForOwnPicture) : QString());
    fetchLibraries();

    OnApply = std::move(onApply);
    // Must precede ShowLibraryPage: imageIndex refers to UsedPictures, and with a stale true flag
    // the library picture that happens to have the same number would be marked.
    ImageChanged = false;
    SelectedPicture = imageIndex;

    m_pageIndicator->ShowPage(0, Library->Count());
    ShowLibraryPage(0);

    f.pnlSelected->SetMirrorFill(m_defaultMirrorColor, f.pnlSelected->ColorMirrorTo());
    setDescriptionColor(m_defaultDescriptionColor);

    QWidget* panel = f.AdvSmoothPanel1;
    if (m_editorHost && panel->parentWidget() != m_editorHost)
        panel->setParent(m_editorHost);
    panel->move(0, 0);

    if (const TilePicture* own = UsedPictures->Find(imageIndex))
        f.imageSelected->SetPicture(*own);
    else
        f.imageSelected->Clear();
    {
        // Without the block DescriptionChange would run and copy the field's text to LR1, which is
        // given the full description below.
        const QSignalBlocker block(f.edtOmschrijving);
        TUtilities::ShowName(f.edtOmschrijving, description, TfrmRuimteAppSel::kMaxDescriptionLength);
    }
    f.LR1->setText(description);

    IsDimmable = isDimmable;
    IsCodeWheel = isCodeWheel;
    Code = code;
    ShowChoice(f.imgDimJa, IsDimmable);
    ShowChoice(f.imgDimNee, !IsDimmable);
    panel->show();
    panel->raise();

    // Works because the constructor has already bound the delete button; EnableDelete skips a
    // hidden one.
    m_buttons->EnableDelete(canDelete);

    if (IsRoom) {
        f.pnlCode->hide();
        f.pnlHeeftCodeSchijf->hide();
    } else {
        // Binding comes first, since SetLearnState ignores a hidden button, and the CodeWheelClick
        // calls below also set its state. For a room nothing is bound, so later state changes have
        // no effect.
        m_buttons->BindLearn([this] { LearnClick(); });
        m_buttons->SetLearnState(TRuimteAppSelButHandler::LearnIdle);
        // A receiver that already uses a code wheel keeps the choice even when the setting is off;
        // otherwise it could not be edited as one.
        if (store().CodeWheels || IsCodeWheel) {
            f.pnlHeeftCodeSchijf->show();
            ShowChoice(f.imgCodeSchijfJa, false);
            ShowChoice(f.imgCodeSchijfNee, true);
            // A new receiver's wheels start at the first code nobody uses; integer division
            // toward zero would show A and 1, which may well be taken.
            const int shownCode = Code == -1 ? store().FindFreeCode() : Code;
            // Code 37 gives number index 2 and letter index 37 - 32 = 5, which is 3 and F on the
            // wheels. CodeFromWheels turns that back into 37.
            const int numberIndex = shownCode / 16;
            int letterIndex = shownCode - 16 * numberIndex;
            if (letterIndex < 0)
                letterIndex = 0;
            {
                // Setting the boxes would otherwise run ChannelChange, which overwrites Code,
                // first with a half-set pair and also for a receiver whose code was learned.
                const QSignalBlocker blockLetter(f.kanaalBox);
                const QSignalBlocker blockNumber(f.nummerBox);
                f.nummerBox->setCurrentIndex(std::clamp(numberIndex, 0, 15));
                f.kanaalBox->setCurrentIndex(std::clamp(letterIndex, 0, 15));
            }
            // Has to follow the setting of the wheels, because choosing yes reads Code back from
            // them. A new code-wheel receiver gets its free code this way; choosing no leaves Code
            // alone.
            CodeWheelClick(IsCodeWheel ? f.imgCodeSchijfJa : f.imgCodeSchijfNee);
        } else {
            f.pnlHeeftCodeSchijf->hide();
            f.pnlCode->hide();
            // Run for its side effects: it shows the dimmer choice, enables learning and clears
            // IsCodeWheel.
            CodeWheelClick(f.imgCodeSchijfNee);
        }
    }

    showCodeInfo();
    f.edtOmschrijving->setFocus();
    m_buttons->ShowButtons();
}

// CodeInfoText passes this pair on when it looks for devices with the same code. Open already
// builds that text, so the slot has to be set before it.
void TRuimteAppSelHandler::SetEditedSlot(int room, int device)
{
    m_editedRoom = room;
    m_editedDevice = device;
}

// Gives up to two lines: the learned code, left out for code wheels and for a code of -1, and the
// devices that share the code. A room, or a device with neither line, yields an empty string, on
// which showCodeInfo hides the label.
QString TRuimteAppSelHandler::CodeInfoText() const
{
    if (IsRoom)
        return {};
    // A code-wheel receiver with no code yet gets its wheels' code on OK.
    const int code = (Code == -1 && IsCodeWheel) ? CodeFromWheels() : Code;
    QStringList lines;
    if (!IsCodeWheel && code >= 0)
        lines << GetLangText(Text::LearnedCode).arg(DeviceCodes::CodeText(code));
    const TLoadSave& s = store();
    const auto sharers = DeviceCodes::DevicesWithCode(s, code, {m_editedRoom, m_editedDevice});
    if (!sharers.empty())
        lines << GetLangText(Text::CodeAlsoUsedBy)
                     .arg(IsCodeWheel ? DeviceCodes::WheelName(code) : DeviceCodes::CodeText(code),
                          DeviceCodes::DeviceNames(s, sharers));
    return lines.join(QLatin1Char('\n'));
}

void TRuimteAppSelHandler::showCodeInfo()
{
    const QString text = CodeInfoText();
    m_form.lblCodeInfo->setText(text);
    m_form.lblCodeInfo->setVisible(!text.isEmpty());
}

bool TRuimteAppSelHandler::IsOpen() const
{
    return !m_form.AdvSmoothPanel1->isHidden();
}

// The running timer is the sole record that learning is on; LearnClick toggles on it as well.
bool TRuimteAppSelHandler::IsLearning() const
{
    return m_form.timerLeren->isActive();
}

// Fills the eight places from library index first onward, so page 2 shows 16 to 23. Places past
// the end of the library are cleared, otherwise they would keep the previous page's pictures.
void TRuimteAppSelHandler::ShowLibraryPage(int first)
{
    for (int i = 0; i < kPicturesPerPage; ++i) {
        TPictureBox* image = m_form.Images[static_cast<std::size_t>(i)];
        if (const TilePicture* picture = Library ? Library->Find(first + i) : nullptr)
            image->SetPicture(*picture);
        else
            image->Clear();
        // The library picture the edit will take; before a click the item keeps its own.
        image->SetMarked(ImageChanged && SelectedPicture == first + i);
        image->update();
    }
}

void TRuimteAppSelHandler::GoToPage(int page)
{
    if (page < 0 || !Library)
        return;
    m_pageIndicator->ShowPage(page, Library->Count());
    ShowLibraryPage(page * kPicturesPerPage);
}

// The index is page times eight plus the Tag: Tag 3 on page 2 is picture 19. A negative
// CurrentPage counts as page 0.
void TRuimteAppSelHandler::PictureClick(QWidget* image)
{
    const int index = std::max(0, m_pageIndicator->CurrentPage) * kPicturesPerPage + TUtilities::ControlTag(image);
    const TilePicture* picture = Library ? Library->Find(index) : nullptr;
    if (!picture)
        return; // an empty place of a short library
    // Both members are set before the page is redrawn, because ShowLibraryPage derives the mark
    // from them.
    SelectedPicture = index;
    ImageChanged = true;
    ShowLibraryPage(std::max(0, m_pageIndicator->CurrentPage) * kPicturesPerPage);
    m_form.imageSelected->SetPicture(*picture);
    // Takes away the red that IsEditValid sets when no picture is chosen.
    m_form.pnlSelected->SetMirrorFill(m_defaultMirrorColor, m_form.pnlSelected->ColorMirrorTo());
    ImageChanged = true;
}

void TRuimteAppSelHandler::PictureDblClick(QWidget* image)
{
    // The click before has chosen the library picture that a custom one will replace.
    const int index = std::max(0, m_pageIndicator->CurrentPage) * kPicturesPerPage + TUtilities::ControlTag(image);
    // Goes on only if this same place is the chosen one. An empty place fails here, since
    // PictureClick returned without choosing it.
    if (!ImageChanged || SelectedPicture != index || !Library || !Library->Find(index))
        return;
    TilePicture current{m_form.imageSelected->Picture(), m_form.imageSelected->Key()};
    // The picker reports back through one of two callbacks, for a custom or a built-in picture.
    // Both write to the slot in SelectedPicture, at the moment of picking and not on OK.
    Picker().Pick(
        current, [this](const TilePicture& picked) { CustomPicturePicked(picked); }, library(), index,
        [this](int builtIn) { BuiltInPicturePicked(builtIn); });
}

PictureLibrary TRuimteAppSelHandler::library() const
{
    return IsRoom ? PictureLibrary::Rooms : PictureLibrary::Devices;
}

// PutBuiltIn's result decides: on false the form stays as it was.
void TRuimteAppSelHandler::BuiltInPicturePicked(int builtInSlot)
{
    if (!Library || !BuiltInPictures::PutBuiltIn(*Library, library(), SelectedPicture, builtInSlot))
        return;
    showPickedPicture();
}

// The slot must exist and the image must not be null; otherwise the pick is ignored and the
// library keeps its picture.
void TRuimteAppSelHandler::CustomPicturePicked(const TilePicture& picture)
{
    if (!Library || !Library->Find(SelectedPicture) || picture.Image.isNull())
        return;
    Library->Replace(SelectedPicture, picture.Image, picture.Key);
    showPickedPicture();
}

// The slot number stays the same while its contents have changed, so both the page and the preview
// are loaded again. The callers have already made sure that the slot exists.
void TRuimteAppSelHandler::showPickedPicture()
{
    ShowLibraryPage(std::max(0, m_pageIndicator->CurrentPage) * kPicturesPerPage);
    m_form.imageSelected->SetPicture(Library->At(SelectedPicture));
    m_form.AdvSmoothPanel1->update();
}

// Typing also clears the red background that a refused OK leaves on the field.
void TRuimteAppSelHandler::DescriptionChange()
{
    m_form.LR1->setText(m_form.edtOmschrijving->text());
    setDescriptionColor(m_defaultDescriptionColor);
}

void TRuimteAppSelHandler::setDescriptionColor(const QColor& color)
{
    QPalette palette = m_form.edtOmschrijving->palette();
    palette.setColor(QPalette::Base, color);
    m_form.edtOmschrijving->setPalette(palette);
}

void TRuimteAppSelHandler::ShowChoice(TPictureBox* image, bool chosen)
{
    TImageFetcher* fetcher = GetImageFetcher();
    image->SetPicture(chosen ? fetcher->imgPIsel() : fetcher->imgPIDisabled());
}

void TRuimteAppSelHandler::DimmableClick(QWidget* image)
{
    IsDimmable = image == m_form.imgDimJa;
    ShowChoice(m_form.imgDimJa, IsDimmable);
    ShowChoice(m_form.imgDimNee, !IsDimmable);
}

// Switches between wheel codes and learned codes; a sender other than imgCodeSchijfJa counts as
// no. Choosing yes overwrites Code with the wheels' code and clears IsDimmable. Choosing no
// restores neither, so after yes and then no the wheels' code stays in Code.
void TRuimteAppSelHandler::CodeWheelClick(QWidget* image)
{
    TfrmRuimteAppSel& f = m_form;
    if (image == f.imgCodeSchijfJa) {
        // A code-wheel receiver learns nothing: a running teach stops with it.
        StopLearning();
        ShowChoice(f.imgCodeSchijfJa, true);
        ShowChoice(f.imgCodeSchijfNee, false);
        // The code lies where the dimmer choice was: a code-wheel receiver is no dimmer.
        f.pnlCode->show();
        f.pnlCode->raise();
        f.pnlDimBaar->hide();
        // Comes after StopLearning, which restores the idle look; this also disables the button.
        m_buttons->SetLearnState(TRuimteAppSelButHandler::LearnDisabled);
        IsDimmable = false;
        IsCodeWheel = true;
        Code = CodeFromWheels();
    } else {
        ShowChoice(f.imgCodeSchijfJa, false);
        ShowChoice(f.imgCodeSchijfNee, true);
        f.pnlCode->hide();
        f.pnlDimBaar->show();
        m_buttons->SetLearnState(TRuimteAppSelButHandler::LearnEnabled);
        IsCodeWheel = false;
    }
    // The dimmer choice underneath shows again with the flag as it now is.
    ShowChoice(f.imgDimJa, IsDimmable);
    ShowChoice(f.imgDimNee, !IsDimmable);
    showCodeInfo();
}

// Joins both wheels into one number from 0 to 255: A with 1 is 16 + 65 - 81 = 0, F with 3 is 48 +
// 70 - 81 = 37, and P with 16 is 256 + 80 - 81 = 255. An empty box gives -1, the value for no
// code.
int TRuimteAppSelHandler::CodeFromWheels() const
{
    const QString letter = m_form.kanaalBox->currentText().toUpper();
    const int number = m_form.nummerBox->currentText().toInt();
    if (letter.isEmpty() || number < 1)
        return -1;
    // (number x 16) + letter - 81 is (number - 1) x 16 + (letter - 'A').
    return number * 16 + letter.at(0).unicode() - 81;
}

void TRuimteAppSelHandler::ChannelChange()
{
    Code = CodeFromWheels();
    showCodeInfo();
}

void TRuimteAppSelHandler::OKClick()
{
    // The code is settled before validation, because IsEditValid checks it for devices. A learned
    // or wheel code that is already there is kept.
    if (Code == -1) {
        // A code-wheel receiver listens to the code its wheels are set to, even after wissen.
        Code = (!IsRoom && IsCodeWheel) ? CodeFromWheels() : store().FindFreeCode();
    }
    if (IsEditValid())
        apply();
}

// Checks the description first, then the picture, then the code, and stops at the first failure.
// The first two turn red; the marks go away on the next edit or picture click.
bool TRuimteAppSelHandler::IsEditValid()
{
    const QString description = m_form.edtOmschrijving->text();
    if (description.isEmpty()) {
        // An empty description with no picture asks for deletion.
        if (SelectedPicture == -1)
            return true;
        setDescriptionColor(QColor(0xFF, 0, 0));
        m_form.edtOmschrijving->setFocus();
        return false;
    }
    if (SelectedPicture == -1) {
        m_form.pnlSelected->SetMirrorFill(QColor(0xFF, 0, 0), m_form.pnlSelected->ColorMirrorTo());
        return false;
    }
    return IsRoom || TUtilities::CheckDeviceCode(Code);
}

// StopLearning still resets the look of the learn button after HideButtons, because hiding the
// column does not set the button's own hidden flag.
void TRuimteAppSelHandler::closeEditor()
{
    m_form.AdvSmoothPanel1->hide();
    m_buttons->HideButtons();
    StopLearning();
}

// The values sit in members and in the text field, so closing loses none of them, and the callback
// runs with the editor hidden and the timer stopped.
void TRuimteAppSelHandler::apply()
{
    closeEditor();
    if (OnApply)
        OnApply(m_form.edtOmschrijving->text(), SelectedPicture, ImageChanged, IsDimmable, IsCodeWheel, Code);
}

void TRuimteAppSelHandler::CancelClick()
{
    closeEditor();
}

// Only empties the form; the item itself is untouched until OK passes the empty values on, and
// cancel drops them. Typing a description and clicking a picture before OK makes it an ordinary
// edit again.
void TRuimteAppSelHandler::DeleteClick()
{
    StopLearning();
    m_form.LR1->clear();
    m_form.edtOmschrijving->clear();
    m_form.imageSelected->Clear();
    // Set before the page is redrawn: no library place has index -1, so the mark disappears.
    SelectedPicture = -1;
    Code = -1;
    ShowLibraryPage(std::max(0, m_pageIndicator->CurrentPage) * kPicturesPerPage);
    showCodeInfo();
}

// One button starts and stops learning. It is given the active look first, and the last check puts
// back the idle look if this click stopped the timer.
void TRuimteAppSelHandler::LearnClick()
{
    if (!TUtilities::CheckConnected())
        return;
    m_buttons->SetLearnState(TRuimteAppSelButHandler::LearnActive);
    LearnTicks = 0;
    QTimer* timer = m_form.timerLeren;
    if (timer->isActive())
        timer->stop();
    else
        timer->start();
    // The ticks send Code to the receiver, so a device without one gets a free code now instead of
    // on OK.
    if (Code == -1)
        Code = store().FindFreeCode();
    showCodeInfo();
    if (!timer->isActive())
        m_buttons->SetLearnState(TRuimteAppSelButHandler::LearnIdle);
}

// Each tick flips LearnBlink, so the red look and the command come on every other tick: at 750 ms
// per tick, once per 1.5 seconds. Code and IsDimmable are read at that moment, so a dimmer choice
// changed during learning counts from the next command.
void TRuimteAppSelHandler::LearnTimerTick()
{
    LearnTicks += 1;
    // Ends a session that nobody stops by hand. LearnClick sets the count back to zero.
    if (LearnTicks > kMaxLearnTicks) {
        StopLearning();
        return;
    }
    if (LearnBlink) {
        m_buttons->SetLearnState(TRuimteAppSelButHandler::LearnActive);
        // The controller is not asked again: a write while disconnected does nothing.
        PostReceiverCommand(GetHidLink(), Code, TCommunicatie::LearnCommandByte(IsDimmable), QCoreApplication::instance());
    } else {
        m_buttons->SetLearnState(TRuimteAppSelButHandler::LearnBlinkOff);
    }
    LearnBlink = !LearnBlink;
}

// May be called when nothing is running: stopping an idle timer does nothing, and the button just
// gets its idle look again. It leaves Code as it is.
void TRuimteAppSelHandler::StopLearning()
{
    m_form.timerLeren->stop();
    m_buttons->SetLearnState(TRuimteAppSelButHandler::LearnIdle);
}
