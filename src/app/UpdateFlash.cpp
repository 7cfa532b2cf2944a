#include "app/UpdateFlash.h"

#include "core/LanguageRows.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Artwork.h"
#include "ui/common/DialogPlacement.h"
#include "ui/common/FitText.h"
#include "ui/common/RoundForm.h"
#include "ui/common/Utilities.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

TfrmUpdate* UpdateDialog = nullptr;

namespace {

constexpr int kLabelFontPx = 21;

QFont arialPx(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TfrmUpdate::TfrmUpdate(THidLink& link, QWidget* parent, int reconnectTimeoutMs)
    : QDialog(parent ? parent : ProgramWindow(), Qt::Dialog | Qt::FramelessWindowHint)
    , DeviceModelName(link.DeviceModelName)
    , m_link(link)
{
    setModal(true);
    setFixedSize(480, 360);
    setFont(arialPx(kLabelFontPx));

    // Created first so that it lies beneath the labels, gauge and button, since later siblings
    // stack on top.
    Image1 = new TPictureBox(this);
    Image1->setGeometry(0, 0, 480, 360);
    Image1->SetStretch(true);
    Image1->SetTransparent(false);
    Image1->SetPicture(Artwork::DialogBackground());

    auto makeLine = [this](int top) {
        auto* label = new QLabel(this);
        label->setGeometry(30, top, 420, 24);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(arialPx(kLabelFontPx));
        return label;
    };
    Label1 = makeLine(80);
    Label2 = makeLine(128);
    // Where the progress bar stands while it shows; the bar is hidden by the time a note stays.
    LabelNote = makeLine(200);
    LabelNote->setFont(arialPx(17));
    LabelNote->setStyleSheet(QStringLiteral("color: #b01e10;"));
    LabelNote->hide();

    Gauge1 = new QProgressBar(this);
    Gauge1->setGeometry(40, 200, 400, 22);
    Gauge1->setTextVisible(false);
    // A range of 0 to 0 would turn the bar into Qt's moving busy indicator.
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    Gauge1->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #6f7a4a; border-radius: 6px; background: #1a200b; }"
        "QProgressBar::chunk { border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #b6dc6a, stop:0.5 #86b832, stop:1 #4e7818); }"));
    Gauge1->hide();

    btnQuit = new TGradBtn(this);
    btnQuit->setGeometry(175, 252, 130, 40);
    btnQuit->SetCaption(QStringLiteral("OK"));
    btnQuit->SetBeginColor(TUtilities::ButtonGray);
    btnQuit->SetEndColor(Qt::white);
    btnQuit->SetFontColor(Qt::black);
    btnQuit->setFont(arialPx(19));
    btnQuit->SetShowFocus(false);
    btnQuit->OnClick = [this](TGradBtn*) { quitClick(); };
    // Until the update has run its course, OK would end it half done; every end enables it.
    btnQuit->setEnabled(false);

    m_reconnectTimer.setSingleShot(true);
    m_reconnectTimer.setInterval(reconnectTimeoutMs);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &TfrmUpdate::ReconnectTimeUp);

    // FormCreate
    RoundForm(this, 20);
    TUtilities::RoundButtons(this);
    UpdateDialog = this;
}

TfrmUpdate::~TfrmUpdate()
{
    // Another dialog may have registered itself since; its pointer must survive the end of this
    // one.
    if (UpdateDialog == this)
        UpdateDialog = nullptr;
}

void TfrmUpdate::SetFirmwareLines(const QStringList& lines)
{
    // The separate flag lets even an empty list count as the given image. Lines set after
    // updatefirmware has built its steps have no effect on that run.
    m_lines = lines;
    m_useLines = true;
}

void TfrmUpdate::showEvent(QShowEvent* e)
{
    CentreOverParent(this);
    QDialog::showEvent(e);
    // FormActivate: the update starts once the dialog is on the screen.
    if (!m_started) {
        // Set before the start is queued, so hiding and showing the dialog again does not queue a
        // second update. An earlier direct call of updatefirmware sets it too.
        m_started = true;
        QTimer::singleShot(0, this, &TfrmUpdate::updatefirmware);
    }
}

void TfrmUpdate::updatefirmware()
{
    if (IsUpdating())
        return;
    m_started = true;
    FirmwareUpdateView& view = m_link.CallerIsElsewhere() ? static_cast<FirmwareUpdateView&>(m_queuedView) : *this;
    m_update = std::make_unique<TFirmwareUpdate>(m_link, view);
    TransferSteps steps = m_useLines ? m_update->UpdateSteps(m_lines) : m_update->UpdateSteps();
    m_job = std::make_unique<TTransferJob>(m_link, std::move(steps), m_update->Progress);
    connect(m_job.get(), &TTransferJob::finished, this, [this](TransferResult result) {
        m_outcome = result;
        if (result == TransferResult::Busy) {
            // Another program has the controller: nothing was sent. The update tries again
            // by itself, and says why it waits meanwhile.
            setLabel2(m_link.LangText(Text::ControllerBusy));
            QTimer::singleShot(BusyRetryMs, this, [this] {
                if (isVisible() && !btnQuit->isEnabled())
                    updatefirmware();
            });
            return;
        }
        if (UpdateAwaitsReconnection(m_outcome) && !btnQuit->isEnabled()) {
            m_waitingForReturn = true;
            m_reconnectTimer.start();
        } else if (btnQuit->isEnabled()) {
            btnQuit->setFocus(Qt::OtherFocusReason);
        }
    });
    m_job->start();
}

void TfrmUpdate::ControllerUpdated(const QString& line1, const QString& line2)
{
    // Clearing the flag makes a later ReconnectTimeUp return at once, so the success texts stay.
    m_waitingForReturn = false;
    m_reconnectTimer.stop();
    setLabel1(line1);
    setLabel2(line2);
    setQuitEnabled(true);
    btnQuit->setFocus(Qt::OtherFocusReason);
}

void TfrmUpdate::ReconnectTimeUp()
{
    if (!m_waitingForReturn)
        return; // the controller came back first
    m_waitingForReturn = false;
    m_reconnectTimer.stop();
    // The controller did not come back: say so and let the user leave.
    setLabel1(m_link.LangText(Text::NotReconnected));
    setLabel2(QString());
    setQuitEnabled(true);
    btnQuit->setFocus(Qt::OtherFocusReason);
}

void TfrmUpdate::quitClick()
{
    m_waitingForReturn = false;
    m_reconnectTimer.stop();
    m_link.Post([link = &m_link] { link->EndFirmwareUpdate(); });
    hide();
    done(QDialog::Accepted);
}

void TfrmUpdate::closeEvent(QCloseEvent* e)
{
    // Together with the empty reject, this keeps Escape and the window manager from ending the
    // update; quitClick leaves through done instead.
    e->ignore();
}

void TfrmUpdate::fitLabel(QLabel* label)
{
    // A long product name must not run off the line.
    label->setFont(FitFont(arialPx(kLabelFontPx), label->text(), label->width()));
}

void TfrmUpdate::setTitle(const QString& text) { setWindowTitle(text); }

void TfrmUpdate::setLabel1(const QString& text)
{
    Label1->setText(text);
    fitLabel(Label1);
}

void TfrmUpdate::setLabel2(const QString& text)
{
    Label2->setText(text);
    fitLabel(Label2);
}

void TfrmUpdate::setProgressVisible(bool visible) { Gauge1->setVisible(visible); }

// A maximum of 0 becomes 1, which keeps the bar out of its busy look.
void TfrmUpdate::setProgressMaximum(int maximum) { Gauge1->setRange(0, std::max(1, maximum)); }

// QProgressBar ignores a value beyond its range, so 130 of 128 is cut to 128 and fills the bar.
// The maximum must therefore be set before the values.
void TfrmUpdate::setProgressValue(int value) { Gauge1->setValue(std::min(value, Gauge1->maximum())); }

void TfrmUpdate::setQuitEnabled(bool enabled)
{
    btnQuit->setEnabled(enabled);
    // Every end of the update enables OK and gives it the focus at once: an update on the
    // device thread says that it ended only afterwards.
    if (enabled && isVisible())
        btnQuit->setFocus(Qt::OtherFocusReason);
}

void TfrmUpdate::setNote(const QString& text)
{
    // The note shares the gauge's place. It is fitted from 17 px on each call, so a short text is
    // not left with the font of a longer one before it, and an empty text hides the label.
    LabelNote->setText(text);
    LabelNote->setFont(FitFont(arialPx(17), text, LabelNote->width()));
    LabelNote->setVisible(!text.isEmpty());
}

void TfrmUpdate::showError(const QString& text)
{
    // exec runs its own event loop, so timers and link events are still handled while the box is
    // open and the dialog may be hidden when it returns.
    QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
    // The box was this dialog's: the activation comes back here, so OK takes the focus
    // when it is offered (not every window manager hands it back by itself).
    if (isVisible())
        activateWindow();
}

void TfrmUpdate::repaintNow()
{
    repaint();
}

void ConnectUpdateDialogHooks(THidLink& link)
{
    // Both hooks look the dialog up at each call instead of capturing it, so they can be installed
    // before one exists and stay valid after it is gone.
    link.Hooks.updateDialogVisible = [] { return UpdateDialog && UpdateDialog->isVisible(); };
    link.Hooks.onControllerUpdated = [](const QString& line1, const QString& line2) {
        if (UpdateDialog)
            UpdateDialog->ControllerUpdated(line1, line2);
    };
}
