#include "app/BaseForm.h"

#include "app/UpdateFlash.h"
#include "core/Countries.h"
#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/HouseAutoSave.h"
#include "core/LoadSave.h"
#include "core/NamedConfigs.h"
#include "core/Schedule.h"
#include "core/TakeHouse.h"
#include "device/HouseCheck.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Accessibility.h"
#include "ui/common/Artwork.h"
#include "ui/common/DialogPlacement.h"
#include "ui/common/HouseConflict.h"
#include "ui/common/KeyRouting.h"
#include "ui/common/ScreenFocus.h"
#include "ui/controls/FocusMark.h"
#include "ui/controls/GradBtn.h"
#include "ui/common/LinkStatusMark.h"
#include "ui/common/Melding.h"
#include "ui/common/TransferProgress.h"
#include "ui/common/RoundForm.h"
#include "ui/common/Utilities.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/RuimteAppUIHandler.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimeZone>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcWindow, "omnivel.window", QtCriticalMsg)

namespace {

// Virtual key codes of the original, which the timer list expects.
int virtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        return 0;
    }
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window | Qt::WindowMinimizeButtonHint)
    , UpdateReconnectTimeoutMs(TfrmUpdate::kDefaultReconnectTimeoutMs)
{
    setObjectName(QStringLiteral("MainForm"));
    setFixedSize(800, 600);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    setFont(font);

    Image1 = new TPictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 800, 600);
    Image1->SetStretch(true);
    Image1->SetTransparent(false);
    Image1->SetPicture(Artwork::MainBackground());

    imgLogo = new TPictureBox(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(38, 26, 130, 39);
    imgLogo->SetPicture(Artwork::Logo());

    imgLinkStatus = new TLinkStatusMark(GetHidLink(), this);
    imgLinkStatus->setGeometry(180, 35, 22, 22);

    MainPanel = new TRoundPanel(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setGeometry(24, 84, 598, 504);
    MainPanel->SetCornerRadius(10);
    MainPanel->SetTransparentFill();

    ButtonPanel = new TRoundPanel(this);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    ButtonPanel->setGeometry(632, 84, 150, 500);
    ButtonPanel->SetCornerRadius(10);
    ButtonPanel->SetTransparentFill();

    TransferProgress = new TTransferProgress({MainPanel, ButtonPanel}, this);
    TransferProgress->setGeometry(214, 30, 400, 36);

    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    FormCreate();
    placeOnScreen();
}

void TMainForm::placeOnScreen()
{
    // Without a window manager the window would stay at 0,0 of whatever screen that is.
    const QScreen* screen = CentreOnPointerScreen(this);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize pixels = size() * screen->devicePixelRatio();
    qCInfo(lcWindow).noquote() << QStringLiteral("placed at %1,%2 on screen '%3' (available %4,%5 %6x%7), %8x%9 pixels")
                                      .arg(x())
                                      .arg(y())
                                      .arg(screen->name())
                                      .arg(area.x())
                                      .arg(area.y())
                                      .arg(area.width())
                                      .arg(area.height())
                                      .arg(pixels.width())
                                      .arg(pixels.height());
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    GetHouseConflictHooks() = HouseConflictHooks{};
    SetBeforeTransferHook({});
    // The hooks reach this window: a link on its device thread stops first (what it waits
    // for here still runs meanwhile), so none is called once the window is gone.
    THidLink& link = GetHidLink();
    if (link.HasDeviceThread())
        link.Shutdown();
    link.Hooks = LinkHooks{};
    SetAfterWriteHook({});
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/omnivel.png").arg(size), QSize(size, size));
    return icon;
}

void TMainForm::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (m_iconSet)
        return;
    m_iconSet = true;
    // The icon's seven sizes are decoded and handed to the window system only once the
    // first frame stands: a start waits for nothing it does not show. Set on the
    // application, it goes to this window and to every dialog after it.
    QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(ProgramIcon()); });
}

void TMainForm::FormCreate()
{
    // Hints: colour, delays and the hint font are installed on the application by main().
    InstallAccessibility();
    m_inputTracker = std::make_unique<TInputTracker>();
    RoundForm(this, 60);
    TUtilities::RoundButtons(this);
    ArrowKeyHandler = nullptr;
    qApp->installEventFilter(this);

    m_overview = std::make_unique<TRuimteUIHandler>(MainPanel, ButtonPanel);
    m_overview->ShowOverview();
    // Ending through the exit button closes this window; that close must not ask again.
    // exit(), not quit(): quit() asks every window to close first, and an open message box
    // refuses, which would leave the program running after it meant to end.
    m_overview->OnQuit = [this] {
        m_exitDone = true;
        QCoreApplication::exit(0);
    };

    THidLink& link = GetHidLink();
    link.DeviceModelName = QStringLiteral("Omnivel");
    link.RequiredFirmwareVersion = QStringLiteral("2.0");
    link.ApplicationProductId = 2050;
    connectLinkHooks(link);
    if (UseDeviceThread)
        link.StartDeviceThread();
    // Made before the link finds the controller, so its first connection is compared too.
    m_houseCheck = std::make_unique<THouseCheck>(link, [] { return GetLoadSave(); });
    SetAfterWriteHook([check = m_houseCheck.get()] { check->Request(); });
    link.SetupHidLink();

    m_autoSave = std::make_unique<HouseAutoSave>([] { return GetLoadSave(); });
    GetHouseConflictHooks() = HouseConflictHooks{
        [this](TLoadSave::SaveMode mode) { return m_autoSave->SaveNow(mode); },
        [this] {
            m_autoSave->Adopt();
            m_overview->SettingsClosed(true);
            m_houseCheck->Request();
        },
        [this] {
            if (m_autoSave->HasChanges())
                SaveHouseAsking();
        }};
    connect(m_autoSave.get(), &HouseAutoSave::Conflict, this, &TMainForm::askAboutOtherHouse);
    connect(m_autoSave.get(), &HouseAutoSave::OtherProgramSaved, this, &TMainForm::askAboutOtherHouse);
    connect(m_autoSave.get(), &HouseAutoSave::SaveFailed, this, &TMainForm::tellSaveProblem);
    connect(m_autoSave.get(), &HouseAutoSave::Saved, this, [this] { m_saveProblem.clear(); });
    SetBeforeTransferHook([save = m_autoSave.get()] { save->CommitSoon(); });

    // The window holds the focus at start (and after a click on its background), so a
    // first Enter presses no button; a button has it only after a click, and shows it.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
}

bool TMainForm::UseDeviceThread = false;

void TMainForm::connectLinkHooks(THidLink& link)
{
    link.LangText = [](int row) { return GetLangText(row); };
    ConnectMessageDialogHooks(link);
    link.Hooks.enableTimer1 = [this] { Timer1.start(); };
    ConnectUpdateDialogHooks(link);
}

void TMainForm::Timer1Timer()
{
    THidLink& link = GetHidLink();
    const LinkView shown = link.Shown();
    if (!shown.HasDevice || shown.FirmwareUpdateActive || m_updateAsked)
        return;
    // The link decides on its own thread; the dialog opens here.
    m_updateAsked = true;
    link.Post([this, &link] {
        const bool begin = link.BeginFirmwareUpdate();
        const QString firstLine = begin ? FirmwareUpdateFirstLine(link) : QString();
        QMetaObject::invokeMethod(this, [this, begin, firstLine] {
            m_updateAsked = false;
            if (begin)
                openUpdateDialog(firstLine);
        }, Qt::AutoConnection);
    });
}

void TMainForm::openUpdateDialog(const QString& firstLine)
{
    THidLink& link = GetHidLink();
    Timer1.stop();
    TfrmUpdate dialog(link, this, UpdateReconnectTimeoutMs);
    dialog.DeviceModelName = link.DeviceModelName;
    dialog.setLabel1(firstLine);
    dialog.exec();
}

void TMainForm::HideLogoForDutch()
{
    imgLogo->setVisible(GetLoadSave()->LanguageIndex != 0);
}

void TMainForm::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TMainForm::ReportLoadProblems()
{
    for (const FileProblem& problem : GetLoadSave()->LoadProblems) {
        // The whole path: the user has to find the file (the copy lies beside it).
        const QString kept =
            problem.CopyPath.isEmpty() ? QString() : GetLangText(Text::CopyKeptAs) + QFileInfo(problem.CopyPath).fileName();
        ShowMeld(GetLangText(Text::DamagedFile) + QDir::toNativeSeparators(QFileInfo(problem.File).absoluteFilePath()), kept,
                 GetLangText(Text::OK), QString());
    }
}

void TMainForm::OfferEarlierHouse()
{
    const QString configDirectory = ConfigDirectory();
    if (!GetLoadSave()->IsFirstStart() || !HouseIsEmpty(configDirectory) || EarlierHouseOffered())
        return;
    const QString earlier = FindEarlierHouse(configDirectory, QCoreApplication::applicationDirPath());
    if (earlier.isEmpty())
        return;
    // Asked once, whatever the answer: a "no" is not asked again at every start.
    SetEarlierHouseOffered();
    const QString shown = QDir::toNativeSeparators(earlier);
    if (ShowMeld(GetLangText(Text::EarlierHouseQuestion).arg(shown), QString(), GetLangText(Text::Yes),
                 GetLangText(Text::No))
        != TfrmMeld::kResultOK)
        return;
    const NamedConfigResult result = TakeHouse(configDirectory, earlier);
    if (!result.Ok()) {
        QString why;
        if (result.Result == NamedConfigResult::Status::Damaged && !result.Problems.empty())
            why = GetLangText(Text::DamagedFile) + QDir::toNativeSeparators(result.Problems.front().File);
        else if (!result.Problems.empty())
            why = result.Problems.front().Problem;
        ShowMeld(GetLangText(Text::HouseNotTaken) + shown, why, GetLangText(Text::OK), QString());
        return;
    }
    // The window shows the house taken, as after taking another program's save.
    ReloadLoadSave();
    if (GetHouseConflictHooks().Reloaded)
        GetHouseConflictHooks().Reloaded();
    SayDone(GetLangText(Text::TookHouseFrom).arg(shown));
}

void TMainForm::AskFirstStartQuestions()
{
    TLoadSave& store = *GetLoadSave();
    if (!store.IsFirstStart())
        return;
    const QString yes = GetLangText(Text::Yes);
    const QString no = GetLangText(Text::No);
    // Code-wheel receivers are offered only once the switch is on, which no one would guess.
    store.CodeWheels = ShowMeld(GetLangText(Text::CodeWheelsQuestion), GetLangText(Text::ChangeLaterInExtra), yes, no)
            == TfrmMeld::kResultOK
        ? 1
        : 0;
    const std::optional<LocationRecord> place = PlaceOfTimeZone(ComputerTimeZone(), QDateTime::currentDateTime());
    if (place && (place->Country != store.Location.Country || place->City != store.Location.City)) {
        const QString where = QStringLiteral("%1 (%2)").arg(QString::fromStdString(place->City),
                                                            CountryName(place->Country, store.LanguageIndex));
        if (ShowMeld(GetLangText(Text::PlaceQuestion), where, yes, no)
            == TfrmMeld::kResultOK)
            store.Location = *place;
    }
    // Answered once: kept even where the answers left the defaults.
    if (m_autoSave)
        m_autoSave->CommitEvenUnchanged();
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    if (m_exitDone) {
        e->accept();
        return;
    }
    if (m_inExit) { // a second close while the exit path asks its question
        e->ignore();
        return;
    }
    // The same way out as the exit button: save, and with a controller the offer to send.
    // With a controller the path goes on from the event loop (the read-back, the question,
    // the send); it ends the program itself when it is through.
    auto ending = std::make_shared<bool>(false);
    std::function<void()> onQuit = m_overview->OnQuit;
    m_overview->OnQuit = [this, ending, onQuit] {
        *ending = true;
        if (m_inExit) // still inside this close: it accepts below
            return;
        m_exitDone = true;
        if (onQuit)
            onQuit();
    };
    m_inExit = true;
    m_overview->ExitClick();
    if (!*ending && TransferRunning()) {
        // The path runs on; further closes wait for it (m_inExit stays set until it ends).
        QPointer<TMainForm> self(this);
        m_overview->OnQuit = [self, onQuit] {
            const std::function<void()> quit = onQuit; // the assignment below ends this lambda
            if (self) {
                self->m_inExit = false;
                self->m_exitDone = true;
                self->m_overview->OnQuit = quit;
            }
            if (quit)
                quit();
        };
        e->ignore();
        return;
    }
    m_inExit = false;
    m_overview->OnQuit = onQuit;
    if (!*ending) { // the save failed and the user stays
        e->ignore();
        return;
    }
    m_exitDone = true;
    e->accept();
    if (onQuit)
        onQuit();
}

bool TMainForm::isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

bool TMainForm::overviewOnTop() const
{
    const QWidget* top = ScreenFocus::TopScreen(MainPanel);
    const QWidget* rooms = m_overview->Tiles.empty() ? nullptr : m_overview->Tiles[0]->Picture;
    return top && rooms && (top == rooms || top->isAncestorOf(rooms));
}

void TMainForm::askAboutOtherHouse()
{
    if (m_askingAboutOtherHouse || m_exitDone)
        return;
    // Another screen may hold parts of this house: the question waits until the rooms are
    // on top again and nothing else is asked.
    if (QApplication::activeModalWidget() || !overviewOnTop() || TransferRunning()) {
        m_otherHousePending = true;
        return;
    }
    m_otherHousePending = false;
    m_askingAboutOtherHouse = true;
    m_autoSave->SetHeld(true);
    ResolveHouseConflict();
    m_autoSave->SetHeld(false);
    m_askingAboutOtherHouse = false;
}

void TMainForm::tellSaveProblem(const QString& problem)
{
    if (m_exitDone || (problem == m_saveProblem && !m_saveProblemPending))
        return;
    m_saveProblem = problem;
    if (QApplication::activeModalWidget() || TransferRunning()) {
        m_saveProblemPending = true;
        return;
    }
    m_saveProblemPending = false;
    // The house stays in the window; the old set stays in the folder.
    ShowMeld(GetLangText(Text::SavingFailed) + QDir::toNativeSeparators(GetLoadSave()->Folder()), problem,
             GetLangText(Text::OK), QString());
}

bool TMainForm::SaveNow()
{
    std::vector<FileProblem> failed = m_autoSave ? m_autoSave->SaveNow() : GetLoadSave()->SaveAll();
    if (!failed.empty() && GetLoadSave()->LastSaveFailure == HouseStore::Failure::Conflict) {
        // Nobody to ask while the program ends: the other program's house stays, and this
        // one is kept beside it as a named configuration.
        const NamedConfigurations configs(ConfigDirectory());
        const QString name = configs.FreeAutomaticName(QDateTime::currentDateTime());
        QString error;
        if (KeepHouseAs(*GetLoadSave(), configs, name, &error)) {
            std::fprintf(stderr, "Omnivel: another program saved a house meanwhile; it stays, and this window's house "
                                 "was kept as the configuration '%s'\n",
                         qPrintable(name));
            return true;
        }
        failed.front().Problem += QStringLiteral("; it could not be kept as a configuration either: ") + error;
    }
    for (const FileProblem& problem : failed)
        std::fprintf(stderr, "Omnivel: %s could not be written: %s\n", qPrintable(problem.File),
                     qPrintable(problem.Problem));
    return failed.empty();
}

bool TMainForm::EndWithoutQuestions()
{
    // Saved once; a later call (a logout after a signal) still ends.
    const bool saved = m_exitDone || SaveNow();
    m_exitDone = true;
    if (m_overview->OnQuit)
        m_overview->OnQuit();
    return saved;
}

void TMainForm::Image1MouseDown(const QPoint& globalPos)
{
    m_dragging = true;
    m_dragOffset = globalPos - pos();
}

// The window follows the pointer only between a press on its background and the next
// release: a tap (press and release at once) or a release that went elsewhere can never
// leave it stuck to the pointer.
void TMainForm::dragWindow(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if ((watched == Image1 || watched == imgLogo) && mouse->button() == Qt::LeftButton)
            Image1MouseDown(mouse->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (!(mouse->buttons() & Qt::LeftButton))
            m_dragging = false;
        else
            move(mouse->globalPosition().toPoint() - m_dragOffset);
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
        m_dragging = false;
        break;
    default:
        break;
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Every edit of the house, on any screen or dialog, ends with a release of a key or a
    // button (or a turn of the wheel over a list): once things are quiet the house is
    // compared with the controller and committed.
    if (m_autoSave && isUserInput(e->type())) {
        m_houseCheck->RecheckSoon();
        m_autoSave->Touch();
        if (m_otherHousePending)
            QTimer::singleShot(0, this, &TMainForm::askAboutOtherHouse);
        if (m_saveProblemPending)
            QTimer::singleShot(0, this, [this] { tellSaveProblem(m_saveProblem); });
    }
    if (widget->window() == this) {
        dragWindow(watched, e);
        const QEvent::Type type = e->type();
        if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::ZOrderChange)
            && (widget->parentWidget() == MainPanel || widget->parentWidget() == ButtonPanel))
            keepFocusOnTop();
        else if (type == QEvent::FocusIn)
            rememberFocus(widget);
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // Space presses the focused button, in the window and in every dialog of the program.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        if (auto* button = qobject_cast<TGradBtn*>(widget); button && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    // A closed drop-down list changes nothing on a bare arrow (one Down once changed the
    // language unseen): the arrow opens it, and Enter or Space there takes the choice.
    if (auto* box = qobject_cast<QComboBox*>(widget); box && !box->isEditable() && box->isEnabled()) {
        const int k = key->key();
        const bool arrow = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown
            || k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Left || k == Qt::Key_Right;
        if (arrow && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            box->showPopup();
            return true;
        }
        // A typed letter would choose the first entry it starts silently too: it opens the
        // list and looks there.
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isSpace()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            box->showPopup();
            if (box->view()->isVisible())
                box->view()->keyboardSearch(typed);
            return true;
        }
    }
    // In the open list Space takes the choice as Enter does.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
            auto* box = qobject_cast<QComboBox*>(list->window()->parentWidget());
            if (box && box->view() == list && list->isVisible()) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(list, &enter);
                return true;
            }
        }
    }
    if (widget->window() != this)
        return false;
    // The window has no title bar: Ctrl+M puts it away, as the taskbar entry does.
    if (key->key() == Qt::Key_M && key->modifiers() == Qt::ControlModifier) {
        showMinimized();
        return true;
    }
    const int code = virtualKey(key->key());
    // Return and Escape go to the focused control first; what it leaves comes to
    // keyPressEvent. A control that uses a key keeps it.
    if (code == 0 || code == 13 || code == 27 || ControlUsesKey(widget, key->key()))
        return false;
    if (ArrowKeyHandler)
        ArrowKeyHandler(code);
    // Tab and Shift+Tab walk through the screen on top; the arrows are the handler's.
    if (code == 9)
        focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
}

void TMainForm::keyPressEvent(QKeyEvent* e)
{
    const int code = virtualKey(e->key());
    if (code == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    if ((code == 13 || code == 27) && pressScreenButton(e->key())) {
        e->accept();
        return;
    }
    if (ArrowKeyHandler)
        ArrowKeyHandler(code);
    e->accept();
}

bool TMainForm::pressScreenButton(int qtKey)
{
    const bool escape = qtKey == Qt::Key_Escape;
    if (!escape && ControlTakesEnter(focusWidget()))
        return false;
    auto* button = qobject_cast<TGradBtn*>(ScreenFocus::ScreenButton(ButtonPanel, escape));
    if (!button)
        return false;
    button->click();
    return true;
}

bool TMainForm::focusNextPrevChild(bool next)
{
    QWidget* current = focusWidget();
    const QList<QWidget*> stops = ScreenFocus::Stops(MainPanel, ButtonPanel);
    const qsizetype at = stops.indexOf(current);
    if (at < 0 && current && current != this && !current->isVisible()) {
        // The focused control went away with its screen.
        restoreFocus();
        return true;
    }
    if (stops.isEmpty()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : stops.size() - 1;
    else
        to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TMainForm::rememberFocus(QWidget* control)
{
    if (!ScreenFocus::OnTop(control, MainPanel, ButtonPanel))
        return;
    if (const QWidget* screen = ScreenFocus::TopScreen(MainPanel))
        m_lastFocus.insert(screen, control);
}

void TMainForm::keepFocusOnTop()
{
    QWidget* current = focusWidget();
    if (m_movingFocus || !current || current == this)
        return;
    if (!MainPanel->isAncestorOf(current) && !ButtonPanel->isAncestorOf(current))
        return;
    if (!ScreenFocus::OnTop(current, MainPanel, ButtonPanel) || !current->isVisible())
        restoreFocus();
}

void TMainForm::restoreFocus()
{
    if (m_movingFocus)
        return;
    m_movingFocus = true;
    QWidget* target = nullptr;
    if (const QWidget* screen = ScreenFocus::TopScreen(MainPanel)) {
        QWidget* last = m_lastFocus.value(screen);
        if (last && ScreenFocus::IsStop(last) && ScreenFocus::OnTop(last, MainPanel, ButtonPanel)) {
            target = last;
        } else if (last && ScreenFocus::IsStop(last) && !m_focusRetryPending) {
            // The screen that closes still covers the opener with its button column: the
            // window holds the focus (Enter presses nothing) until the column has gone.
            m_focusRetryPending = true;
            setFocus(Qt::OtherFocusReason);
            m_movingFocus = false;
            QTimer::singleShot(0, this, [this] {
                m_focusRetryPending = false;
                if (focusWidget() == this || !focusWidget())
                    restoreFocus();
            });
            return;
        }
    }
    // After the mouse the window keeps the focus, so Enter presses nothing by surprise.
    const bool keys = m_inputTracker && m_inputTracker->KeyboardMode();
    if (!target && keys) {
        const QList<QWidget*> stops = ScreenFocus::Stops(MainPanel, ButtonPanel);
        if (!stops.isEmpty())
            target = stops.first();
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    m_movingFocus = false;
}
