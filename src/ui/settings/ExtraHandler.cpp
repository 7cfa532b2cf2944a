/*
 * Runs the settings screen: edits go into work copies, and OK writes them to the shared store and
 * then sends the store to the controller if one is connected. A chosen country refills the city
 * list, a chosen city fills the coordinate fields, and those are read back into WorkLocation to
 * compute today's sun times. Each step calls the next directly, because m_filling silences the
 * controls while code fills them. Show must run before OK can apply anything sensible, since it
 * fills the copies from the store. A new language takes its own path: save, write the setting,
 * start a new instance, end this one.
 */
#include "ui/settings/ExtraHandler.h"
#include "ui/common/HouseConflict.h"

#include "core/Language.h"
#include "core/Countries.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "core/LocationOverrides.h"
#include "core/SettingsRules.h"
#include "core/Version.h"
#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/Melding.h"
#include "ui/common/FitText.h"
#include "ui/common/TransferProgress.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/settings/Extra.h"
#include "ui/settings/ExtraButHandler.h"
#include "ui/settings/ExtraTexts.h"

#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

namespace {

// Looked up at each call rather than kept in a member, because the store can be another one after
// SaveHouseAsking.
TLoadSave& store()
{
    return *GetLoadSave();
}

// The position in this list is the LanguageIndex that is stored: choosing Deutsch gives 2.
// Reordering the entries would change the meaning of settings already written.
const char* const kLanguageNames[kLanguageCount] = {"Nederlands", "English",  "Deutsch",  "Français", "Español",
                                                    "Português",  "Italiano", "Suomi",    "Magyar",   "Türkçe"};

// Hints may hold the original's carriage returns.
QString hintText(int row)
{
    return GetLangText(row).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Makes programmatic changes of the controls run no change handler.
class Filling {
public:
    explicit Filling(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    // Restores the value found at the start instead of false, so a guard inside another guard's
    // scope does not end the outer one early.
    ~Filling() { m_flag = m_was; }
    // A copy would put the flag back a second time, at the end of its own life.
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

RestartHooks& GetRestartHooks()
{
    // One static object for the whole run, so hooks installed at startup are still there when
    // restart needs them. The two guard hooks start out empty, which is why restart tests each
    // before calling it.
    static RestartHooks hooks{
        [] { return QProcess::startDetached(QCoreApplication::applicationFilePath(), {}); },
        {},
        {},
        [] { QCoreApplication::quit(); },
    };
    return hooks;
}

// Builds the form hidden and binds its controls. The values of the store reach the screen only in
// Show.
TExtraHandler::TExtraHandler(QWidget* host, QWidget* buttonHost)
    : m_host(host)
    , m_buttonHost(buttonHost)
    , m_form(std::make_unique<TfrmExtra>())
{
    TfrmExtra& f = *m_form;
    f.pnlExtra->hide();
    if (m_host)
        f.pnlExtra->setParent(m_host);
    f.pnlExtra->hide();

    configurations().EnsureConfigFolder();

    f.imgOudModelJa->OnClick = [this](QWidget* w) { CodeWheelsClicked(w); };
    f.imgOudModelNee->OnClick = [this](QWidget* w) { CodeWheelsClicked(w); };
    f.imgHintsJa->OnClick = [this](QWidget* w) { HintsClicked(w); };
    f.imgHintsNee->OnClick = [this](QWidget* w) { HintsClicked(w); };
    for (TPictureBox* choice : {f.imgOudModelJa, f.imgOudModelNee, f.imgHintsJa, f.imgHintsNee})
        choice->SetKeyboardClickable(true);
    // The words beside the pictures choose as well.
    f.lblOudModelJa->OnClick = [this](QWidget*) { CodeWheelsClicked(m_form->imgOudModelJa); };
    // Passes the picture and not the label that was clicked: CodeWheelsClicked compares its sender
    // with the yes picture, and anything else counts as no.
    f.lbllblOudModelNee->OnClick = [this](QWidget*) { CodeWheelsClicked(m_form->imgOudModelNee); };
    f.lblHintsJa->OnClick = [this](QWidget*) { HintsClicked(m_form->imgHintsJa); };
    f.lblHintsNee->OnClick = [this](QWidget*) { HintsClicked(m_form->imgHintsNee); };

    m_buttons = std::make_unique<TExtraButHandler>(m_buttonHost);
    m_buttons->BindCancel([this] { CancelAndClose(); });
    m_buttons->BindOK([this] { ApplyAndClose(); });
    m_buttons->BindTakeHouse([this] { TakeHouseClick(); });
    m_buttons->BindSend([this] { SendToController(); });

    FillConfigurationList();
    f.ButLaden->OnClick = [this](TGradBtn*) { LoadClick(); };
    f.ButOpslaan->OnClick = [this](TGradBtn*) { SaveAsClick(); };
    f.butVerwijderen->OnClick = [this](TGradBtn*) { RemoveClick(); };
    f.butExport->OnClick = [this](TGradBtn*) { ExportClick(); };
    f.butImport->OnClick = [this](TGradBtn*) { ImportClick(); };

    {
        Filling filling(m_filling);
        // Each country by its name in the language, sorted so; the stored name is the value.
        for (const std::string& country : CountriesByName(store().LanguageIndex))
            f.cmbxLand->addItem(CountryName(country, store().LanguageIndex), QString::fromStdString(country));
    }
    // The flag is tested here and not inside CountryChanged, so that code can still call
    // CountryChanged itself after a silent fill. The panel is the context object, which ends the
    // connection when the panel goes.
    QObject::connect(f.cmbxLand, &QComboBox::currentIndexChanged, f.pnlExtra, [this] {
        if (!m_filling)
            CountryChanged();
    });
    QObject::connect(f.cmbxPlaats, &QComboBox::currentIndexChanged, f.pnlExtra, [this] {
        if (!m_filling)
            CityChanged();
    });
    // Connected without a test of m_filling, because LocationChanged makes that test itself.
    for (QComboBox* hemisphere : {f.cmbxLatNS, f.cmbxLonEW})
        QObject::connect(hemisphere, &QComboBox::currentIndexChanged, f.pnlExtra, [this] { LocationChanged(); });
    for (QLineEdit* edit : {f.edLatEB, f.edLatEBmin, f.edLonEB, f.edLonEBmin})
        QObject::connect(edit, &QLineEdit::textChanged, f.pnlExtra, [this] { LocationChanged(); });

    {
        // The first item added to an empty combo box becomes current and signals a change. The
        // hemisphere boxes are already connected, so without the guard LocationChanged would run
        // while the form is half filled.
        Filling filling(m_filling);
        f.pnlFrame->SetCaption(GetLangText(Text::Extra));
        f.lblLanguage->setText(GetLangText(Text::LanguageChoice));
        f.lblHints->setText(GetLangText(Text::ShowHints));
        f.lblHintsJa->setText(GetLangText(Text::Yes));
        f.lblHintsNee->setText(GetLangText(Text::No));
        f.lblOudModel->setText(GetLangText(Text::CodeWheels));
        f.lblOudModelJa->setText(GetLangText(Text::Yes));
        f.lbllblOudModelNee->setText(GetLangText(Text::No));
        f.lblBestand->setText(GetLangText(Text::Settings));
        f.ButLaden->SetCaption(GetLangText(Text::Load));
        f.ButOpslaan->SetCaption(GetLangText(Text::Save));
        f.butVerwijderen->SetCaption(GetLangText(Text::Remove));
        f.butImport->SetCaption(GetLangText(Text::Import));
        f.butExport->SetCaption(GetLangText(Text::Export));
        f.lblLocatie->setText(GetLangText(Text::Location));
        f.lblLand->setText(GetLangText(Text::Country));
        f.lblPlaats->setText(GetLangText(Text::City));
        // The order counts: position 1 means west here and south in the next box. fillCoordinates
        // and LocationChanged both rely on it.
        f.cmbxLonEW->addItems({GetLangText(Text::EastLongitude), GetLangText(Text::WestLongitude)});
        f.cmbxLatNS->addItems({GetLangText(Text::NorthLatitude), GetLangText(Text::SouthLatitude)});
        f.lblSunRise->setText(GetLangText(Text::SunRise));
        f.lblSunSet->setText(GetLangText(Text::SunSet));
        for (const char* name : kLanguageNames)
            f.cmbxTaal->addItem(QString::fromUtf8(name));
    }
}

// Defined here because the header only forward-declares the form and button classes, and
// unique_ptr needs the complete types to delete them.
TExtraHandler::~TExtraHandler() = default;

NamedConfigurations TExtraHandler::configurations() const
{
    return NamedConfigurations(ConfigDirectory());
}

void TExtraHandler::Show(ClosedHandler onClosed)
{
    TfrmExtra& f = *m_form;
    OnClosed = std::move(onClosed);
    if (m_host && f.pnlExtra->parentWidget() != m_host)
        f.pnlExtra->setParent(m_host);
    TUtilities::RoundButtons(f.pnlExtra);

    f.lblVersie->setText(GetLangText(Text::Version) + QString::fromLatin1(ProgramVersionText));
    f.lblVersie->setToolTip(GetLangText(Text::Version) + ProgramVersion());

    f.pnlExtra->move(0, 0);
    f.pnlExtra->show();
    f.pnlExtra->raise();
    m_buttons->ShowButtons();

    ConfigurationLoaded = 0;
    // Without a remembered load, OK takes over all the work copies.
    m_afterLoad.reset();
    fillFromStore();
    Filling filling(m_filling);
    // The language has no work copy: the combo box holds the choice until ApplyAndClose compares
    // it with the store.
    f.cmbxTaal->setCurrentIndex(store().LanguageIndex);
}

// Works from the outside in: country, its city list, the city, then the coordinates. The boxes are
// set silently and the handlers called by hand, so they also run when an index happens to stay the
// same.
void TExtraHandler::fillFromStore()
{
    TfrmExtra& f = *m_form;
    WorkCodeWheels = store().CodeWheels;
    WorkShowHints = store().ShowHints;
    setChoicePictures();
    applyHints();

    // The store's place stands in for its table entry for the rest of the run: for an own
    // location that is the country's own-location entry, with the user's coordinates.
    const LocationRecord location = store().Location;
    // Has to come before the boxes are set, because CityChanged gets its coordinates through
    // tableEntry, which asks these overrides.
    LocationOverrides().StandIn(location);
    {
        Filling filling(m_filling);
        // Searches the stored name, as the visible text is translated. A country that is not in
        // the list gives -1, which leaves nothing chosen and storedCountry empty.
        f.cmbxLand->setCurrentIndex(f.cmbxLand->findData(QString::fromStdString(location.Country)));
    }
    CountryChanged();
    {
        Filling filling(m_filling);
        // A city that is not in the list gives -1 and falls back to entry 0, the own location.
        const int city = f.cmbxPlaats->findText(QString::fromStdString(location.City));
        f.cmbxPlaats->setCurrentIndex(city < 0 ? 0 : city);
    }
    // CountryChanged has just passed through entry 0 and overwritten WorkLocation. With the stored
    // record back in place, a field that takeField refuses keeps the stored value.
    WorkLocation = location;
    CityChanged();
    LocationChanged();
}

std::string TExtraHandler::storedCountry() const
{
    return m_form->cmbxLand->currentData().toString().toStdString();
}

LocationRecord TExtraHandler::tableEntry(const std::string& country, const std::string& city) const
{
    return LocationOverrides().Entry(country, city);
}

void TExtraHandler::setChoicePictures()
{
    const TImageFetcher& pictures = *GetImageFetcher();
    TfrmExtra& f = *m_form;
    // In each pair one picture shows the selection and the other the disabled look. The click
    // handlers stay bound, so the disabled look only marks the choice not taken.
    f.imgOudModelJa->SetPicture(WorkCodeWheels ? pictures.imgPIsel() : pictures.imgPIDisabled());
    f.imgOudModelNee->SetPicture(WorkCodeWheels ? pictures.imgPIDisabled() : pictures.imgPIsel());
    f.imgHintsJa->SetPicture(WorkShowHints ? pictures.imgPIsel() : pictures.imgPIDisabled());
    f.imgHintsNee->SetPicture(WorkShowHints ? pictures.imgPIDisabled() : pictures.imgPIsel());
}

// Goes by the store and not by WorkShowHints, so a hints choice that is not yet confirmed leaves
// the tooltips as they are.
void TExtraHandler::applyHints()
{
    TfrmExtra& f = *m_form;
    const bool hints = store().ShowHints != 0;
    f.cmbxPlaats->setToolTip(hints ? hintText(Text::ChooseCityOrMyLocation) : QString());
    const bool ownLocation = f.cmbxPlaats->currentIndex() == 0;
    // This hint tells the user to pick the own location before editing, so it is left out when
    // entry 0 is already chosen and the fields are open.
    f.ImgCoords->setToolTip(hints && !ownLocation ? hintText(Text::ChooseMyLocationToEdit) : QString());
}

// Drops the work copies without writing to the store. The callback still learns whether a
// configuration was loaded, just as after OK.
void TExtraHandler::CancelAndClose()
{
    if (OnClosed)
        OnClosed(ConfigurationLoaded != 0);
    m_form->pnlExtra->hide();
    m_buttons->HideButtons();
}

// Without a load all three values go to the store. After a load each is compared with what the
// load showed: if it showed CodeWheels 1 and the copy is still 1, the store's value is not
// written.
void TExtraHandler::ApplyAndClose()
{
    TLoadSave& s = store();
    // After a load the loaded house keeps whatever the user left as the load showed it.
    if (!m_afterLoad || WorkCodeWheels != m_afterLoad->CodeWheels)
        s.CodeWheels = WorkCodeWheels;
    if (!m_afterLoad || WorkShowHints != m_afterLoad->ShowHints)
        s.ShowHints = WorkShowHints;
    if (!m_afterLoad || WorkLocation != m_afterLoad->Location) {
        s.Location = WorkLocation;
        // Typed coordinates of an own location come back whichever city is chosen next.
        LocationOverrides().StandInForOwnLocation(WorkLocation);
    }
    // The store is up to date by now, so the callback can read the new settings. The code below
    // still uses the form and the buttons, so the callback must not destroy this handler.
    if (OnClosed)
        OnClosed(ConfigurationLoaded != 0);
    m_form->pnlExtra->hide();
    m_buttons->HideButtons();

    const int language = m_form->cmbxTaal->currentIndex();
    // An index of -1, nothing chosen, never counts as a change of language.
    const bool restartNeeded = language >= 0 && language != store().LanguageIndex;
    if (!GetHidLink().Shown().DeviceConnected) {
        if (restartNeeded)
            restart();
        return;
    }
    // A new language restarts the program only once the controller has its tables.
    const QPointer<QObject> alive(&m_alive);
    // The pointer becomes null when the handler is destroyed during the transfer. The restart is
    // then dropped, as it reads the language from the form.
    sendConfiguration([this, alive, restartNeeded] {
        if (alive && restartNeeded)
            restart();
    });
}

// The order matters: the house is saved first, then the language is written, and only then is a
// new instance started. A failure at any step leaves this program running with a message.
void TExtraHandler::restart()
{
    // Override cursors stack, so each way out of this function has to restore exactly once, and
    // before its message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Asked about another program's house first: the store may be another one after it.
    const std::vector<FileProblem> failed = SaveHouseAsking();
    TLoadSave& s = store();
    if (!failed.empty()) {
        // Restarting now would lose what could not be saved.
        QApplication::restoreOverrideCursor();
        ShowMeld(GetLangText(Text::SavingFailed) + FileNames(failed), failed.front().Problem, GetLangText(Text::OK), QString());
        return;
    }
    const int previous = s.LanguageIndex;
    s.LanguageIndex = m_form->cmbxTaal->currentIndex();
    if (!s.WriteLanguageSetting()) {
        // The old index goes back because the setting was not written. Otherwise the next OK would
        // see no difference and not try again.
        s.LanguageIndex = previous;
        QApplication::restoreOverrideCursor();
        ShowMeld(GetLangText(Text::RestartFailed), GetLangText(Text::StartAgain), GetLangText(Text::OK), QString());
        return;
    }
    RestartHooks& hooks = GetRestartHooks();
    if (hooks.ReleaseInstanceGuard)
        hooks.ReleaseInstanceGuard();
    // An empty start hook counts as a failed start, so the guard is taken back and this program
    // stays.
    const bool started = hooks.StartNewInstance && hooks.StartNewInstance();
    QApplication::restoreOverrideCursor();
    if (!started) {
        // The new language is stored; it shows at the next start.
        if (hooks.ReacquireInstanceGuard)
            hooks.ReacquireInstanceGuard();
        ShowMeld(GetLangText(Text::RestartFailed), GetLangText(Text::StartAgain), GetLangText(Text::OK), QString());
        return;
    }
    if (hooks.EndProgram)
        hooks.EndProgram();
}

// The callback captures only the continuation and not this handler, so it can still run after the
// screen is gone.
void TExtraHandler::sendConfiguration(std::function<void()> then)
{
    RunTransfer([](TCommunicatie& c) { return c.SendConfigurationSteps(); }, [then](TransferResult result) {
        // Without a controller nothing was meant to go; anything short of the whole is worth saying.
        if (result != TransferResult::Done && result != TransferResult::NotConnected && result != TransferResult::Busy)
            ShowMeld(GetLangText(Text::Attention), TransferFailureText(result, Text::SendNotCompleted), GetLangText(Text::OK), QString());
        if (result == TransferResult::Done)
            SayDone(GetLangText(Text::SentToController));
        // Called whatever the result was, after any message. SendToController passes an empty
        // function, and calling that would throw.
        if (then)
            then();
    });
}

void TExtraHandler::SendToController()
{
    // The store as it is: the screen's own changes wait for OK.
    if (TUtilities::CheckConnected())
        sendConfiguration({});
}

void TExtraHandler::CodeWheelsClicked(QWidget* sender)
{
    WorkCodeWheels = sender == m_form->imgOudModelJa ? 1 : 0;
    setChoicePictures();
}

void TExtraHandler::HintsClicked(QWidget* sender)
{
    WorkShowHints = sender == m_form->imgHintsJa ? 1 : 0;
    setChoicePictures();
}

void TExtraHandler::CountryChanged()
{
    TfrmExtra& f = *m_form;
    {
        Filling filling(m_filling);
        f.cmbxPlaats->clear();
        for (const std::string& city : store().GetCities(storedCountry()))
            f.cmbxPlaats->addItem(QString::fromStdString(city));
        // Entry 0 of the list is the own location, and other code recognises it by its index, not
        // its text. A country without cities gets the entry added, so index 0 exists in either
        // case.
        if (f.cmbxPlaats->count() > 0)
            f.cmbxPlaats->setItemText(0, GetLangText(Text::MyLocation));
        else
            f.cmbxPlaats->addItem(GetLangText(Text::MyLocation));
        f.cmbxPlaats->setCurrentIndex(0);
    }
    // Called after the guard's block has ended: with m_filling still set, LocationChanged would
    // return at once and WorkLocation would keep the previous place.
    CityChanged();
}

// Degrees are stored without a sign, next to a flag for the hemisphere: 33 degrees 52 south is 33,
// 52 and LatSouth 1, which selects position 1. The guard keeps LocationChanged from running on a
// mix of old and new fields.
void TExtraHandler::fillCoordinates(const LocationRecord& entry)
{
    TfrmExtra& f = *m_form;
    Filling filling(m_filling);
    f.edLatEB->setText(QString::number(entry.LatDegrees));
    f.edLatEBmin->setText(QString::number(entry.LatMinutes));
    f.edLonEB->setText(QString::number(entry.LonDegrees));
    f.edLonEBmin->setText(QString::number(entry.LonMinutes));
    f.cmbxLatNS->setCurrentIndex(entry.LatSouth ? 1 : 0);
    f.cmbxLonEW->setCurrentIndex(entry.LonWest ? 1 : 0);
}

void TExtraHandler::CityChanged()
{
    TfrmExtra& f = *m_form;
    fillCoordinates(tableEntry(storedCountry(), f.cmbxPlaats->currentText().toStdString()));
    const bool ownLocation = f.cmbxPlaats->currentIndex() == 0;
    // Only the own location can be edited; for a listed city the fields just show its entry.
    for (QWidget* control : f.coordinateControls)
        control->setEnabled(ownLocation);
    applyHints();
    // The fill above was silent, so this one call reads all the fields back together.
    LocationChanged();
}

void TExtraHandler::takeField(QLineEdit* edit, int maximum, std::uint8_t& field)
{
    // A field being retyped (or holding pasted text) keeps its last valid value.
    const std::optional<std::uint8_t> value = ParseCoordinateField(edit->text(), maximum);
    // The mark follows each change, so it disappears as soon as the text is accepted. With 52 in
    // the field and a refused text, the value stays 52 and the edit is marked.
    TfrmExtra::MarkInvalid(edit, !value);
    if (value)
        field = *value;
}

namespace {
// The sun rise and sun set captions' own width beside their times.
constexpr int kSunCaptionWidth = 150;
} // namespace

// Reads the whole screen back into WorkLocation and shows the sun times for it. Refused fields
// keep their last valid value, so there is a location to compute with even during typing.
void TExtraHandler::LocationChanged()
{
    if (m_filling)
        return;
    TfrmExtra& f = *m_form;
    const QString country = QString::fromStdString(storedCountry());
    const QString city = f.cmbxPlaats->currentText();
    const LocationRecord entry = tableEntry(country.toStdString(), city.toStdString());

    WorkLocation.Country = LocationName(country);
    WorkLocation.City = LocationName(city);
    takeField(f.edLatEB, kMaxLatitudeDegrees, WorkLocation.LatDegrees);
    takeField(f.edLatEBmin, kMaxMinutes, WorkLocation.LatMinutes);
    takeField(f.edLonEB, kMaxLongitudeDegrees, WorkLocation.LonDegrees);
    takeField(f.edLonEBmin, kMaxMinutes, WorkLocation.LonMinutes);
    WorkLocation.LatSouth = f.cmbxLatNS->currentIndex() == 1 ? 1 : 0;
    WorkLocation.LonWest = f.cmbxLonEW->currentIndex() == 1 ? 1 : 0;
    // The screen has no control for the time zone, so it comes from the entry of the chosen place.
    WorkLocation.TimeZoneHours = entry.TimeZoneHours;
    WorkLocation.TimeZoneWest = entry.TimeZoneWest;

    const SunTimesToday sun = ComputeSunTimesToday(WorkLocation, Now(), TimeZone);
    // The value is optional; when it is absent the label keeps its previous text.
    if (sun.DaylightSaving)
        f.lblDaylight->setText(GetLangText(*sun.DaylightSaving ? Text::DaylightSavingTime : Text::StandardTime));
    // A day without the event says so across the caption and the time.
    const struct {
        QLabel* caption;
        QLabel* time;
        const SunTime& at;
        bool happens;
        int sign;
        int row;
    } events[] = {{f.lblSunRise, f.lblZonOp, sun.Sunrise, sun.HasSunrise, kSunRise, Text::SunRise},
                  {f.lblSunSet, f.lblZonOnder, sun.Sunset, sun.HasSunset, kSunSet, Text::SunSet}};
    for (const auto& e : events) {
        const QString text = e.happens ? GetLangText(e.row) : SunEventText(e.at, false, e.sign);
        // Without the event the caption stretches to 30 pixels past the right edge of the time
        // label. With a caption at x 20 and a time ending at 240 that is 240 + 30 - 20 = 250.
        const int width = e.happens ? kSunCaptionWidth : e.time->geometry().right() + 30 - e.caption->x();
        e.caption->resize(width, e.caption->height());
        // Starts from the time label's font, which this loop leaves alone. The caption's own font
        // may be the result of an earlier fit, and sizes would build up on each other.
        e.caption->setFont(FitFont(e.time->font(), text, width));
        e.caption->setText(text);
        e.time->setText(e.happens ? FormatSunTime(e.at) : QString());
    }
}
