/*
 * Runs whole firmware updates against a simulated controller and checks what the dialog was told,
 * which reports the controller received and what its flash holds. Update::run starts the link,
 * opens the update on it and returns the outcome, while RecordingView stands in for the dialog.
 * Some tests set faults on the controller before the run. Others change the connected devices from
 * inside an error box, in the middle of the update.
 */
#include "DeviceTestSupport.h"

#include "device/FirmwareUpdate.h"

namespace {

using Mode = SimulatedController::Mode;

// Records what the dialog would show.
class RecordingView : public FirmwareUpdateView {
public:
    void setTitle(const QString& text) override { title = text; }
    void setLabel1(const QString& text) override { label1 = text; }
    void setLabel2(const QString& text) override { label2 = text; }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgressMaximum(int maximum) override { progressMaximum = maximum; }
    void setProgressValue(int value) override { progressValue = value; }
    void setQuitEnabled(bool enabled) override { quitEnabled = enabled; }
    void setNote(const QString& text) override { note = text; }
    void showError(const QString& text) override
    {
        errors << text;
        if (whileErrorShown)
            whileErrorShown(); // the error box runs the event loop
    }
    void repaintNow() override { ++repaints; }

    QString title, label1, label2, note;
    bool progressVisible = false;
    int progressMaximum = -1;
    int progressValue = -1;
    bool quitEnabled = true;
    QStringList errors;
    int repaints = 0;
    std::function<void()> whileErrorShown;
};

// A non-simulated backend: what a real controller looks like to the update.
class RealLookingBackend : public SimulatedHidBackend {
public:
    // The only difference from the simulated backend, and enough to make the update refuse the
    // demo image.
    bool isSimulated() const override { return false; }
};

class Update : public LinkFixture {
protected:
    // Starts the link on one controller, lets Timer1's tick open the update, runs it.
    TransferResult run(const QStringList* lines = nullptr)
    {
        start();
        // ASSERT_TRUE cannot be used here: on failure it returns without a value, which a function
        // with a result does not allow.
        if (!link.BeginFirmwareUpdate())
            ADD_FAILURE() << "no controller to update";
        updateDialogVisible = true;
        // Kept in the fixture so that tests can look at Image and ReadBack after the run.
        update = std::make_unique<TFirmwareUpdate>(link, view);
        return lines ? update->updatefirmware(*lines) : update->updatefirmware();
    }

    std::vector<std::uint8_t> demoImage()
    {
        std::vector<std::uint8_t> image;
        EXPECT_TRUE(readbuf(image, kFlashLimit, EmbeddedFirmwareLines()).Ok);
        // readbuf gives kImageSize bytes, which go beyond the flash; cut to the limit, they
        // compare with Flash as a whole.
        image.resize(kFlashLimit);
        return image;
    }

    void expectCompletedWithoutErrors(SimulatedController& c)
    {
        EXPECT_TRUE(view.errors.isEmpty()) << view.errors.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(c.Flash, demoImage());
        // The checks up to the wait see the state right after the update returns: the controller
        // has been told to restart but the link does not have it back yet.
        EXPECT_EQ(view.label1, QStringLiteral("Wait for reconnection of Omnivel...."));
        EXPECT_FALSE(view.quitEnabled);
        EXPECT_FALSE(link.DeviceConnected);
        // Waiting runs the event loop, in which the link finds the restarted controller and calls
        // onControllerUpdated, the hook that fills updatedLines.
        ASSERT_TRUE(WaitFor([&] { return !updatedLines.isEmpty(); }));
        EXPECT_EQ(updatedLines, QStringList({"Omnivel has been updated", "and is ready for use"}));
        EXPECT_TRUE(link.DeviceConnected);
        EXPECT_EQ(link.AttachedFirmwareVersion, QStringLiteral("2.0"));
        EXPECT_EQ(notConnectedShown, 0);
    }

    RecordingView view;
    std::unique_ptr<TFirmwareUpdate> update;
};

TEST_F(Update, FromTheBootLoaderToTheRunningApplication)
{
    SimulatedController& c = addController(Mode::BootLoader);
    EXPECT_EQ(run(), TransferResult::Done);
    EXPECT_EQ(view.title, QStringLiteral("Updating to Omnivel"));
    EXPECT_EQ(view.progressMaximum, CountProgrammedPages(update->Image));
    EXPECT_FALSE(view.progressVisible);
    expectCompletedWithoutErrors(c);
    EXPECT_EQ(c.RestartCount, 1);
    EXPECT_EQ(c.info().ProductId, 2050);
}

TEST_F(Update, FromTheOldFirmwareThroughItsBootLoader)
{
    SimulatedController& c = addController(Mode::Application, SimulatedController::kOldVersion);
    EXPECT_EQ(run(), TransferResult::Done);
    EXPECT_EQ(timer1Enabled, 1);
    EXPECT_EQ(Letters(c.Received).substr(0, 4), "BBES");
    expectCompletedWithoutErrors(c);
}

TEST_F(Update, SendsTheBootLoaderReportsOfOnePageByteForByte)
{
    SimulatedController& c = addController(Mode::BootLoader);
    QByteArray page(128, '\0');
    for (int i = 0; i < 128; ++i)
        page[i] = static_cast<char>(i);
    QStringList lines;
    // Four records of 32 bytes, at 0x80, 0xA0, 0xC0 and 0xE0, fill exactly one page of 128.
    for (int k = 0; k < 128; k += 32)
        lines << HexDataRecord(0x0080 + k, page.mid(k, 32));
    lines << QStringLiteral(":00000001FF");
    EXPECT_EQ(run(&lines), TransferResult::Done);
    EXPECT_TRUE(view.errors.isEmpty()) << view.errors.join(QLatin1String(" | ")).toStdString();
    // Eleven reports: four to open, F, two raw data reports seen here by their first data byte, f,
    // two r and X. The literal is split because \x41 followed by f would be read as one longer hex
    // escape.
    ASSERT_EQ(Letters(c.Received), std::string("BBES") + "F\x01\x41" + "frrX");
    EXPECT_EQ(Hex(c.Received[0]), Hex(Report("00 42")));
    EXPECT_EQ(Hex(c.Received[2]), Hex(Report("00 45")));
    EXPECT_EQ(Hex(c.Received[3]), Hex(Report("00 53")));
    // The page address 0x0080 travels low byte first, hence 80 00.
    EXPECT_EQ(Hex(c.Received[4]), Hex(Report("00 46 80 00")));
    // The data reports carry the page exchanged in pairs, byte 1 already data.
    EXPECT_EQ(Hex(c.Received[5]).left(18), QStringLiteral("00 01 00 03 02 05 "));
    // The second half of the page starts at byte 64, so 40 41 becomes 41 40. Each byte takes three
    // characters in Hex, so 18 of them show six bytes.
    EXPECT_EQ(Hex(c.Received[6]).left(18), QStringLiteral("00 41 40 43 42 45 "));
    EXPECT_EQ(Hex(c.Received[7]), Hex(Report("00 66 80 00")));
    EXPECT_EQ(Hex(c.Received[8]), Hex(Report("00 72 80 00")));
    // Both read requests are identical; neither says which half of the page it wants.
    EXPECT_EQ(Hex(c.Received[9]), Hex(Report("00 72 80 00")));
    EXPECT_EQ(Hex(c.Received[10]), Hex(Report("00 58")));
    // Blank pages are neither programmed nor read back, and they verify.
    EXPECT_EQ(update->ReadBack[0x0000], 0xFF);
    // The page began with 00 01 and was stored exchanged, so 0x0081 holds 00.
    EXPECT_EQ(update->ReadBack[0x0081], 0x00);
    EXPECT_EQ(view.progressMaximum, 1);
    // 0x7000 bytes of flash in pages of 128 make 224.
    EXPECT_EQ(view.progressValue, 224); // every page counts, blank ones too
}

TEST_F(Update, AWrongReadBackByteStopsBeforeTheRestartAndSaysTheUpdateFailed)
{
    SimulatedController& c = addController(Mode::BootLoader);
    c.Faults.CorruptReadBackAddress = 0x1234;
    EXPECT_EQ(run(), TransferResult::Differs);
    EXPECT_EQ(view.errors, QStringList({"Verify error at address: 1234"}));
    EXPECT_NE(Letters(c.Received).back(), 'X'); // page data may hold an 'X' byte
    EXPECT_EQ(c.RestartCount, 0);
    EXPECT_EQ(view.label1, QStringLiteral("The update has failed"));
    EXPECT_EQ(view.label2, QStringLiteral("It will be offered again when the Omnivel is connected again"));
    EXPECT_EQ(view.note, QStringLiteral("Verify error at address: 1234"));
    EXPECT_TRUE(view.quitEnabled);
    EXPECT_FALSE(link.DeviceConnected) << "no application command may reach the boot loader";
    EXPECT_EQ(link.Status(), LinkStatus::Updating);
}

TEST_F(Update, AWrongEraseChecksumIsReportedAndTheUpdateGoesOn)
{
    SimulatedController& c = addController(Mode::BootLoader);
    c.Faults.WrongEraseChecksum = true;
    // A bad erase checksum alone does not end the run; the read-back of the written pages decides,
    // and here it matches.
    EXPECT_EQ(run(), TransferResult::Done);
    EXPECT_EQ(view.errors, QStringList({"Error erasing"}));
    EXPECT_EQ(view.note, QStringLiteral("Error erasing"));
    EXPECT_EQ(Letters(c.Received).back(), 'X');
    EXPECT_EQ(c.Flash, demoImage());
}

// A device change while one of the update's error boxes is open (the box runs the event
// loop, so a detection pass runs inside the update).
struct ErrorBoxCase {
    const char* name;
    // Listed and reported by name, not as a dump of the bytes (which hold pointers).
    friend void PrintTo(const ErrorBoxCase& c, std::ostream* os) { *os << c.name; }
    bool eraseFault; // else a wrong read-back byte at 0x1234
    enum Change { MousePlugged, ControllerEnumeratedFirst, UpdatedControllerUnplugged } change;
    TransferResult outcome;
    const char* secondError; // after the fault's own box; nullptr: none
};

class UpdateErrorBox : public Update, public ::testing::WithParamInterface<ErrorBoxCase> {};

TEST_P(UpdateErrorBox, ADeviceChangeWhileAnErrorBoxIsOpenDoesNotDisturbTheUpdate)
{
    const ErrorBoxCase& p = GetParam();
    SimulatedController& c = addController(Mode::BootLoader);
    c.Faults.WrongEraseChecksum = p.eraseFault;
    // Just one of the two faults is active in each row; -1 is no flash address, so no read-back
    // byte is disturbed.
    c.Faults.CorruptReadBackAddress = p.eraseFault ? -1 : 0x1234;
    SimulatedController* other = nullptr;
    bool changed = false;
    view.whileErrorShown = [&] {
        if (changed) // the box the link's loss brings is only answered
            return;
        // Set before the change, because a further box may open during DrainEvents or later in the
        // update and must not change the devices a second time.
        changed = true;
        switch (p.change) {
        case ErrorBoxCase::MousePlugged: {
            HidDeviceInfo mouse;
            mouse.VendorId = 0x046D;
            mouse.ClassGuid = QString::fromLatin1(kHidClassGuid);
            mouse.Path = QStringLiteral("mouse");
            backend->addOtherDevice(mouse);
            break;
        }
        case ErrorBoxCase::ControllerEnumeratedFirst:
            // Another controller waiting for its update, ahead of ours in the enumeration.
            other = &backend->addController(Mode::BootLoader, SimulatedController::kBootLoaderVersion,
                                            SimulatedHidBackend::Order::First);
            backend->notifyLater();
            break;
        case ErrorBoxCase::UpdatedControllerUnplugged: c.unplug(); break;
        }
        // Handles the change here, inside showError, while updatefirmware is still waiting for the
        // box to close.
        DrainEvents();
    };

    EXPECT_EQ(run(), p.outcome);
    QStringList errors = {p.eraseFault ? QStringLiteral("Error erasing") : QStringLiteral("Verify error at address: 1234")};
    if (p.secondError)
        errors << QString::fromLatin1(p.secondError);
    EXPECT_EQ(view.errors, errors);
    EXPECT_EQ(notConnectedShown, 0);
    EXPECT_EQ(timer1Enabled, 1) << "the controller under update queues no second update";
    // Although it is listed first, the second controller must get no report meant for the one
    // being updated.
    if (other) {
        EXPECT_TRUE(other->Received.empty());
    }
    if (UpdateAwaitsReconnection(p.outcome)) {
        EXPECT_EQ(c.Flash, demoImage());
        EXPECT_EQ(Letters(c.Received).back(), 'X');
        // Of the rows that reach the restart, only this one has no second controller around, so
        // only here is the reconnection followed to its end.
        if (p.change == ErrorBoxCase::MousePlugged) {
            EXPECT_TRUE(WaitFor([&] { return !updatedLines.isEmpty(); }));
            EXPECT_TRUE(link.DeviceConnected);
        }
    } else {
        EXPECT_NE(Letters(c.Received).back(), 'X'); // page data may hold an 'X' byte
        EXPECT_TRUE(view.quitEnabled);
    }
}

// An unplugged controller ends in LinkLost even where the verify error had already been shown, so
// the loss takes precedence over Differs. Those rows show two boxes: the fault's own and the one
// for the missing controller. The names become part of the test names, where googletest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, UpdateErrorBox,
    ::testing::Values(
        ErrorBoxCase{"EraseMouse", true, ErrorBoxCase::MousePlugged, TransferResult::Done, nullptr},
        ErrorBoxCase{"EraseOtherControllerFirst", true, ErrorBoxCase::ControllerEnumeratedFirst,
                     TransferResult::Done, nullptr},
        ErrorBoxCase{"EraseUnplugged", true, ErrorBoxCase::UpdatedControllerUnplugged, TransferResult::LinkLost,
                     "The Omnivel is not connected"},
        ErrorBoxCase{"VerifyMouse", false, ErrorBoxCase::MousePlugged, TransferResult::Differs,
                     nullptr},
        ErrorBoxCase{"VerifyUnplugged", false, ErrorBoxCase::UpdatedControllerUnplugged,
                     TransferResult::LinkLost, "The Omnivel is not connected"}),
    [](const ::testing::TestParamInfo<ErrorBoxCase>& param) { return std::string(param.param.name); });

TEST_F(Update, AControllerThatNeverComesBackLeavesTheDialogWaiting)
{
    SimulatedController& c = addController(Mode::BootLoader);
    c.Faults.NeverComesBack = true;
    // Done means that the restart was ordered, not that the controller came back.
    EXPECT_EQ(run(), TransferResult::Done);
    DrainEvents();
    EXPECT_TRUE(updatedLines.isEmpty());
    EXPECT_FALSE(link.DeviceConnected);
    EXPECT_FALSE(view.quitEnabled);
    EXPECT_EQ(notConnectedShown, 0);
    EXPECT_EQ(link.CurrentHidDevice, nullptr);
}

TEST_F(Update, UnpluggedDuringProgrammingStopsAndSaysSoOnce)
{
    SimulatedController& c = addController(Mode::BootLoader);
    // The first four reports open the update, so the fortieth falls among those that deal with the
    // pages.
    c.Faults.UnplugAfterReports = 40;
    EXPECT_EQ(run(), TransferResult::LinkLost);
    EXPECT_EQ(view.errors, QStringList({"The Omnivel is not connected"}));
    EXPECT_TRUE(view.quitEnabled);
    EXPECT_NE(Letters(c.Received).back(), 'X');
    DrainEvents();
    EXPECT_EQ(notConnectedShown, 0); // the update is still active
}

TEST_F(Update, AControllerGoneBeforeTheDialogStartsGetsNothingSent)
{
    SimulatedController& c = addController(Mode::BootLoader);
    // run() is not used, since the controller has to vanish between opening the update and
    // starting it.
    start();
    ASSERT_TRUE(link.BeginFirmwareUpdate());
    c.unplug();
    // The link must have noticed the loss first; the update then finds no device and returns
    // NotConnected, not the LinkLost of a connection broken on the way.
    ASSERT_TRUE(WaitFor([&] { return link.CurrentHidDevice == nullptr; }));
    TFirmwareUpdate u(link, view);
    EXPECT_EQ(u.updatefirmware(), TransferResult::NotConnected);
    EXPECT_EQ(view.errors, QStringList({"The Omnivel is not connected"}));
    EXPECT_TRUE(view.quitEnabled);
    EXPECT_TRUE(c.Received.empty());
}

TEST_F(Update, ABadRecordStopsTheUpdateBeforeAnythingIsErased)
{
    SimulatedController& c = addController(Mode::Application, SimulatedController::kOldVersion);
    QStringList lines = EmbeddedFirmwareLines();
    // The record's bytes 02 00 10 00 AB CD add up to 0x18A, so its checksum would have to be 76,
    // not 00. Placed in the middle, it follows good records that must not be sent either.
    lines.insert(lines.size() / 2, QStringLiteral(":02001000ABCD00"));
    const std::vector<std::uint8_t> flashBefore = c.Flash;
    EXPECT_EQ(run(&lines), TransferResult::Refused);
    EXPECT_EQ(view.errors, QStringList({"File corrupt: Checksum error"}));
    EXPECT_TRUE(c.Received.empty());
    EXPECT_EQ(c.Flash, flashBefore);
    EXPECT_EQ(c.CurrentMode, Mode::Application);
    EXPECT_TRUE(view.quitEnabled);
    EXPECT_FALSE(link.DeviceConnected);
}

TEST_F(Update, AnAddressBeyondTheFlashStopsTheUpdateBeforeAnythingIsErased)
{
    SimulatedController& c = addController(Mode::BootLoader);
    // 0x6FF0 + 32 is 0x7010, sixteen bytes past the flash. The good record before it is not sent
    // either.
    const QStringList lines = {HexDataRecord(0, QByteArray::fromHex("0102")), HexDataRecord(0x6FF0, QByteArray(32, 'x'))};
    EXPECT_EQ(run(&lines), TransferResult::Refused);
    EXPECT_EQ(view.errors, QStringList({"Address exceeds flash size"}));
    EXPECT_TRUE(c.Received.empty());
}

TEST_F(Update, TheDemoImageIsRefusedForARealController)
{
    if (!EmbeddedFirmwareIsDemo())
        GTEST_SKIP() << "this build embeds the controller's image";
    auto real = std::make_unique<RealLookingBackend>();
    SimulatedController& c = real->addController(Mode::BootLoader);
    // Replaces the backend from SetUp before start() hands it over. That one is destroyed here, so
    // `backend` and the fixture's addController must not be used from here on.
    pending = std::move(real);
    EXPECT_EQ(run(), TransferResult::Refused);
    EXPECT_EQ(view.errors, QStringList({"This build carries no firmware for a real Omnivel"}));
    EXPECT_TRUE(c.Received.empty());
    EXPECT_TRUE(view.quitEnabled);
    EXPECT_FALSE(link.DeviceConnected);
}

} // namespace
