#include "ui/ModalHelper.h"

#include "app/UpdateFlash.h"
#include "core/Language.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "ui/controls/GradBtn.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using Mode = SimulatedController::Mode;

QString English(int row) { return LanguageText(row, kEnglish); }

// What the dialog looked like when the user could press OK.
struct Finish {
    QString label1;
    QString label2;
    QString note; // empty when the note line is hidden
    // Both defaults are the opposite of what the tests expect, so a snapshot that was never taken
    // makes them fail.
    bool progressVisible = true;
    bool quitHadFocus = false;
};

// Sees every change of the OK button's enabled state, however short.
class QuitStates : public QObject {
public:
    // A button that is already disabled at this point counts as well. The button must outlive this
    // object, whose destructor still uses it.
    explicit QuitStates(QWidget* button)
        : WasDisabled(!button->isEnabled())
        , m_button(button)
    {
        button->installEventFilter(this);
    }
    ~QuitStates() override { m_button->removeEventFilter(this); }
    bool WasDisabled;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Qt delivers this event during setEnabled(), when isEnabled() already gives the new
        // value. A disabled spell that falls between two ticks of the driver in run() is therefore
        // still noticed.
        if (watched == m_button && e->type() == QEvent::EnabledChange && !m_button->isEnabled())
            WasDisabled = true;
        // The event is only observed; returning true would keep it from the button.
        return false;
    }

private:
    QWidget* m_button;
};

// The link on a simulated controller, as the main window sets it up, and the dialog that
// Timer1's tick opens.
class UpdateDialog : public ::testing::Test {
protected:
    // Call this before run(), and set faults on the returned controller before then too, so that
    // they are in place when the update begins.
    SimulatedController& addController(Mode mode, std::uint16_t version = SimulatedController::kRequiredVersion)
    {
        SimulatedController& c = backend->addController(mode, version);
        c.RestartDelayMs = 0;
        return c;
    }

    void SetUp() override
    {
        link.ChangeCoalesceMs = 0;
        link.LangText = English;
        link.Hooks.showNotConnected = [this] { ++notConnectedShown; };
        link.Hooks.isMessageDialogOpen = [] { return false; };
        link.Hooks.enableTimer1 = [this] { ++timer1Enabled; };
        ConnectUpdateDialogHooks(link);
        auto owned = std::make_unique<SimulatedHidBackend>();
        // Ownership goes to pending and from there to the link; this plain pointer is kept so that
        // controllers can still be added through it.
        backend = owned.get();
        pending = std::move(owned);
    }

    // Opens the dialog modally and presses OK once it is enabled. The error boxes of the
    // update are answered and their texts collected. The wait for the controller's return
    // never ends by the clock here (a minute); with endTheWait the test ends it.
    int run()
    {
        link.SetupHidLink(std::move(pending));
        // As Timer1's tick asks it: on the link's thread (here or its device thread).
        std::atomic<bool> asked = false;
        bool began = false;
        QString line;
        link.Post([&] {
            began = link.BeginFirmwareUpdate();
            line = FirmwareUpdateFirstLine(link);
            asked = true;
        });
        EXPECT_TRUE(WaitFor([&] { return asked.load(); }));
        EXPECT_TRUE(began);
        dialog = std::make_unique<TfrmUpdate>(link, nullptr, TfrmUpdate::kDefaultReconnectTimeoutMs);
        dialog->Label1->setText(line);
        firstLine = dialog->Label1->text();
        QuitStates quitStates(dialog->btnQuit);

        QTimer driver;
        driver.setInterval(5);
        // After one of the update's boxes the dialog is made active again, which arrives as
        // an event of its own: its last words are read once it has come (or never came).
        QDeadlineTimer activationLimit = QDeadlineTimer::Forever;
        QObject::connect(&driver, &QTimer::timeout, [this, &activationLimit] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                errors << box->text();
                EXPECT_EQ(box->icon(), QMessageBox::Critical);
                box->button(QMessageBox::Ok)->click();
                return;
            }
            if (endTheWait && dialog->IsWaitingForReconnection()) {
                quitEnabledWhileWaiting = dialog->btnQuit->isEnabled();
                waited = true;
                dialog->ReconnectTimeUp();
                return;
            }
            if (dialog->isVisible() && dialog->btnQuit->isEnabled() && QApplication::activeModalWidget() == dialog.get()) {
                if (activationLimit.isForever())
                    activationLimit.setRemainingTime(kEventLimitMs);
                if (!dialog->isActiveWindow() && !activationLimit.hasExpired())
                    return;
                finish = {dialog->Label1->text(), dialog->Label2->text(),
                          dialog->LabelNote->isVisible() ? dialog->LabelNote->text() : QString(),
                          dialog->Gauge1->isVisible(), dialog->btnQuit->hasFocus()};
                EXPECT_TRUE(link.Shown().FirmwareUpdateActive) << "active until OK";
                QTest::mouseClick(dialog->btnQuit, Qt::LeftButton, {}, QPoint(60, 20));
            }
        });
        driver.start();
        const int result = dialog->exec();
        quitWasDisabled = quitStates.WasDisabled;
        // OK ends the update on the link's thread.
        EXPECT_TRUE(WaitFor([&] { return !link.Shown().FirmwareUpdateActive; }));
        return result;
    }

    // Members are destroyed in reverse order, so the dialog goes before the link it was built on.
    THidLink link;
    SimulatedHidBackend* backend = nullptr;
    std::unique_ptr<SimulatedHidBackend> pending;
    std::unique_ptr<TfrmUpdate> dialog;
    QString firstLine;
    QStringList errors;
    Finish finish;
    bool quitWasDisabled = false;
    bool endTheWait = false; // end the wait for the controller's return once it begins
    bool waited = false;
    // Starts as true so that the check for a disabled button fails unless the wait was really
    // seen.
    bool quitEnabledWhileWaiting = true;
    int notConnectedShown = 0;
    int timer1Enabled = 0;
};

TEST_F(UpdateDialog, UpdatesAndGreetsTheControllerWhenItComesBack)
{
    SimulatedController& c = addController(Mode::BootLoader);
    EXPECT_EQ(run(), QDialog::Accepted);
    EXPECT_TRUE(firstLine.startsWith(QStringLiteral("updating ")));
    EXPECT_TRUE(firstLine.endsWith(QStringLiteral(" to Omnivel 2.0")));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Updating to Omnivel"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    EXPECT_TRUE(quitWasDisabled);
    EXPECT_EQ(finish.label1, QStringLiteral("Omnivel has been updated"));
    EXPECT_EQ(finish.label2, QStringLiteral("and is ready for use"));
    EXPECT_FALSE(finish.progressVisible);
    EXPECT_TRUE(finish.quitHadFocus);
    EXPECT_FALSE(link.FirmwareUpdateActive) << "OK ends the update";
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(link.DeviceConnected);
    // One restart, no more: the controller is started into the new image once.
    EXPECT_EQ(c.RestartCount, 1);
    EXPECT_EQ(notConnectedShown, 0);
}

// Each fault of the simulated controller, driven through the dialog to the words it ends on.
struct FaultCase {
    // Also used as the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Without this, GoogleTest would print the case as raw bytes.
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
    Mode mode;
    std::uint16_t version;
    const char* faults; // as OMNIVEL_SIMULATOR_FAULTS spells them
    QStringList errors; // the error boxes, in order
    const char* label1;
    const char* label2;
    const char* note;
    // Zero stands for an image that was not confirmed and switches on the extra checks at the end
    // of the test.
    int restarts;
};

class UpdateDialogFault : public UpdateDialog, public ::testing::WithParamInterface<FaultCase> {
protected:
    void EndsOnWordsThatSayWhatHappened();
};

// The same, with the link on a device thread of its own as in the program: the dialog shows
// the update's words queued and answers its error boxes while the link waits.
class UpdateDialogFaultOnDeviceThread : public UpdateDialogFault {
protected:
    void SetUp() override
    {
        UpdateDialogFault::SetUp();
        link.StartDeviceThread();
    }
};

TEST_P(UpdateDialogFault, EndsOnWordsThatSayWhatHappened)
{
    EndsOnWordsThatSayWhatHappened();
}

TEST_P(UpdateDialogFaultOnDeviceThread, EndsOnTheSameWords)
{
    EndsOnWordsThatSayWhatHappened();
}

void UpdateDialogFault::EndsOnWordsThatSayWhatHappened()
{
    const FaultCase& p = GetParam();
    SimulatedController& c = addController(p.mode, p.version);
    QString error;
    ASSERT_TRUE(ApplySimulatorFaults(c, QString::fromLatin1(p.faults), &error)) << error.toStdString();
    EXPECT_EQ(run(), QDialog::Accepted);
    EXPECT_EQ(errors, p.errors);
    EXPECT_TRUE(quitWasDisabled);
    EXPECT_EQ(finish.label1, QString::fromUtf8(p.label1));
    EXPECT_EQ(finish.label2, QString::fromUtf8(p.label2));
    EXPECT_EQ(finish.note, QString::fromUtf8(p.note));
    EXPECT_FALSE(finish.progressVisible);
    EXPECT_TRUE(finish.quitHadFocus);
    EXPECT_EQ(c.RestartCount, p.restarts);
    EXPECT_FALSE(link.Shown().FirmwareUpdateActive) << "OK ends the update";
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(notConnectedShown, 0);
    if (p.restarts == 0) {
        // Not started into an image that could not be confirmed: no application command
        // reaches its boot loader, and the update is offered at its next connection only.
        EXPECT_FALSE(link.Shown().DeviceConnected);
        EXPECT_EQ(timer1Enabled, 1);
    }
}

const char* const kFailed = "The update has failed";
const char* const kOfferedAgain = "It will be offered again when the Omnivel is connected again";
const char* const kUpdated = "Omnivel has been updated";
const char* const kReady = "and is ready for use";

const auto kFaultCases = ::testing::Values(
        FaultCase{"None", Mode::BootLoader, SimulatedController::kRequiredVersion, "", {}, kUpdated, kReady, "", 1},
        FaultCase{"VerifyError", Mode::Application, SimulatedController::kOldVersion, "corrupt-read-back=0x0100",
                  {"Verify error at address: 0100"}, kFailed, kOfferedAgain, "Verify error at address: 0100", 0},
        FaultCase{"EraseErrorThenAllEqual", Mode::BootLoader, SimulatedController::kRequiredVersion,
                  "wrong-erase-checksum", {"Error erasing"}, kUpdated, kReady, "Error erasing", 1},
        FaultCase{"EraseAndVerifyError", Mode::BootLoader, SimulatedController::kRequiredVersion,
                  "wrong-erase-checksum,corrupt-read-back=0x6F80",
                  {"Error erasing", "Verify error at address: 6F80"}, kFailed, kOfferedAgain,
                  "Verify error at address: 6F80", 0},
        FaultCase{"UnpluggedWhileProgramming", Mode::BootLoader, SimulatedController::kRequiredVersion,
                  "unplug-after=40", {"The Omnivel is not connected"}, kFailed, kOfferedAgain,
                  "The Omnivel is not connected", 0},
        FaultCase{"NoReply", Mode::Application, SimulatedController::kOldVersion, "no-reply",
                  {"The Omnivel is not connected"}, kFailed, kOfferedAgain, "The Omnivel is not connected", 0});

std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Faults, UpdateDialogFault, kFaultCases, FaultCaseName);
INSTANTIATE_TEST_SUITE_P(Faults, UpdateDialogFaultOnDeviceThread, kFaultCases, FaultCaseName);

TEST_F(UpdateDialog, SaysSoWhenTheControllerNeverComesBack)
{
    SimulatedController& c = addController(Mode::BootLoader);
    c.Faults.NeverComesBack = true;
    // Without this the test would sit through the dialog's full default timeout.
    endTheWait = true;
    EXPECT_EQ(run(), QDialog::Accepted);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(quitEnabledWhileWaiting) << "OK stays disabled while waiting";
    EXPECT_TRUE(quitWasDisabled);
    EXPECT_EQ(finish.label1, English(148));
    EXPECT_TRUE(finish.label2.isEmpty());
    EXPECT_TRUE(finish.quitHadFocus);
    EXPECT_FALSE(link.FirmwareUpdateActive);
    EXPECT_FALSE(link.DeviceConnected);
    // A controller that stays away is reported in the dialog's own first line, not in an error
    // box.
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(UpdateDialog, ABadImageIsRefusedBeforeAnythingIsSent)
{
    SimulatedController& c = addController(Mode::BootLoader);
    // A copy of the whole flash, so that the comparison after the refusal would show a change to
    // any byte.
    const std::vector<std::uint8_t> before = c.Flash;
    link.SetupHidLink(std::move(pending));
    ASSERT_TRUE(link.BeginFirmwareUpdate());
    TfrmUpdate update(link, nullptr, 10000);
    // Must precede show(), which is all it takes here to start the update.
    update.SetFirmwareLines({QStringLiteral(":0200100000ABCD00")}); // wrong checksum
    QString shown;
    NextModal answer(
        [&](QWidget* box) {
            shown = static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        },
        kEventLimitMs, "QMessageBox");
    update.show();
    // show() returns at once, unlike exec(), so the test itself has to wait until the box is
    // answered and OK is enabled.
    ASSERT_TRUE(WaitFor([&] { return answer.Answered() && update.btnQuit->isEnabled(); }));
    EXPECT_EQ(shown, English(139));
    EXPECT_EQ(update.Outcome(), TransferResult::Refused);
    EXPECT_FALSE(update.IsWaitingForReconnection());
    EXPECT_EQ(c.Flash, before);
    // Called directly instead of through a click; this is what ends the update for the link.
    update.quitClick();
    EXPECT_FALSE(link.FirmwareUpdateActive);
}

TEST_F(UpdateDialog, LaysOutTheDialog)
{
    TfrmUpdate update(link);
    EXPECT_EQ(update.size(), QSize(480, 360));
    EXPECT_TRUE(update.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(update.btnQuit->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(update.btnQuit->CornerSize(), 20);
    EXPECT_EQ(update.btnQuit->BeginColor(), QColor(128, 128, 128));
    EXPECT_FALSE(update.btnQuit->isEnabled()) << "OK waits until the update has run its course";
    EXPECT_EQ(update.Label1->font().pixelSize(), 21);
    // The dialog is never shown here, so isVisible() would be false for every child; isVisibleTo()
    // tells whether the gauge would appear together with the dialog.
    EXPECT_FALSE(update.Gauge1->isVisibleTo(&update));
    // A long first line is made to fit rather than cut.
    update.setLabel1(QStringLiteral("updating A very long product name of a controller to Omnivel 2.0"));
    EXPECT_LE(QFontMetrics(update.Label1->font()).horizontalAdvance(update.Label1->text()), update.Label1->width());
}

} // namespace
