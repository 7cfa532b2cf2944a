/*
 * Checks how the link finds, opens and drops a controller, with a simulated one in place of the
 * hardware. A test prepares its simulated controllers, calls start() to run the detection, and
 * then compares the reports that arrived with the link's flags and the message counters. Identity,
 * version and faults therefore have to be set before start(). Plugging and unplugging after it
 * comes in as an event, which the test must wait for or drain before it looks. Tables of cases
 * cover firmware versions, device identity and the address check byte, and later tests cover the
 * update dialog.
 */
#include "DeviceTestSupport.h"

#include "device/FirmwareUpdate.h"

namespace {

using Mode = SimulatedController::Mode;

class Detection : public LinkFixture {};

TEST_F(Detection, ConnectsTheRightFirmwareSetsTheClockAndChecksTheAddress)
{
    SimulatedController& c = addController();
    start();
    EXPECT_TRUE(link.DeviceConnected);
    EXPECT_EQ(link.AttachedFirmwareVersion, QStringLiteral("2.0"));
    // Asserted rather than expected, because the next lines index into the list. In each report
    // byte 0 is 00 and byte 1 is the command letter: 54 is 'T' for the clock, 64 is 'd' for the
    // address. The year 2026 travels as 26 (1A), 07:30:15 as 07 1E 0F, and Sunday as 1.
    ASSERT_EQ(c.Received.size(), 2u);
    // 1 March 2026 07:30:15, a Sunday: the weekday comes after the seconds.
    EXPECT_EQ(Hex(c.Received[0]), Hex(Report("00 54 1A 03 01 07 1E 0F 01")));
    EXPECT_EQ(Hex(c.Received[1]), Hex(Report("00 64")));
    EXPECT_EQ(notConnectedShown, 0);
    EXPECT_EQ(timer1Enabled, 0);
}

TEST_F(Detection, OpensOnlyTheFirstOfTwoControllers)
{
    SimulatedController& first = addController();
    SimulatedController& second = addController();
    start();
    EXPECT_EQ(Letters(first.Received), "Td");
    EXPECT_TRUE(second.Received.empty());
}

// The high byte of the version is the major number and the low byte the minor one, each printed in
// decimal, so 0x020A gives "2.10".
struct VersionCase {
    const char* name;
    // Listed and reported by name, not as a dump of the bytes (which hold pointers).
    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }
    std::uint16_t productId;
    std::uint16_t version;
    const char* text;
    bool connected;
};

class Versions : public LinkFixture, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(Versions, OnlyTheApplicationWithVersionTextTwoPointZeroConnects)
{
    const VersionCase& v = GetParam();
    SimulatedController& c = addController(v.productId == BootLoaderProductId ? Mode::BootLoader : Mode::Application,
                                           v.version);
    // The version is given for the application and for the boot loader, so the case reports it
    // whichever of the two is running.
    c.BootLoaderVersion = v.version;
    start();
    EXPECT_EQ(link.AttachedFirmwareVersion, QString::fromLatin1(v.text));
    EXPECT_EQ(link.DeviceConnected, v.connected);
    EXPECT_EQ(timer1Enabled, v.connected ? 0 : 1);
    // A device with other firmware is still held open, since the update needs it. What marks it as
    // unusable is DeviceConnected being false while timer1 runs, and neither the clock nor the
    // address request is sent to it.
    EXPECT_TRUE(link.CurrentHidDevice != nullptr);
    EXPECT_EQ(Letters(c.Received), v.connected ? "Td" : "");
    EXPECT_EQ(notConnectedShown, 0);
}

// 2.10 catches a comparison that looks only at part of the text, and the boot loader with version
// 2.0 shows that the right version does not connect without the application's product id as well.
INSTANTIATE_TEST_SUITE_P(
    ProductAndVersion, Versions,
    ::testing::Values(VersionCase{"Application_2_0", 2050, 0x0200, "2.0", true},
                      VersionCase{"Application_2_1", 2050, 0x0201, "2.1", false},
                      VersionCase{"Application_1_2", 2050, 0x0102, "1.2", false},
                      VersionCase{"Application_2_10", 2050, 0x020A, "2.10", false},
                      VersionCase{"BootLoaderWithVersion_2_0", 2049, 0x0200, "2.0", false},
                      VersionCase{"BootLoader_1_0", 2049, 0x0100, "1.0", false}),
    [](const ::testing::TestParamInfo<VersionCase>& p) { return std::string(p.param.name); });

struct IdentityCase {
    const char* name;
    // Listed and reported by name, not as a dump of the bytes (which hold pointers).
    friend void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }
    std::uint16_t vendor;
    std::uint16_t product;
    const char* guid;
    bool taken;
};

class Identity : public LinkFixture, public ::testing::WithParamInterface<IdentityCase> {};

// Vendor, product and class must all match. A device that fails on one of them is not opened and
// gets no report, and the user sees the same message as with nothing plugged in.
TEST_P(Identity, TakesOnlyTheControllersVendorProductAndClass)
{
    const IdentityCase& c = GetParam();
    SimulatedController& controller = addController();
    controller.VendorId = c.vendor;
    controller.ProductIdOverride = c.product;
    controller.ClassGuid = QString::fromLatin1(c.guid);
    start();
    EXPECT_EQ(controller.Received.empty(), !c.taken);
    EXPECT_EQ(link.CurrentHidDevice != nullptr, c.taken);
    EXPECT_EQ(notConnectedShown, c.taken ? 0 : 1);
}

// The first GUID is the Windows class for HID devices and the one under OtherClass is the class
// for mice. The lower-case row keeps the comparison independent of letter case, and each refused
// row differs from the accepted one in a single field.
INSTANTIATE_TEST_SUITE_P(
    Devices, Identity,
    ::testing::Values(IdentityCase{"TheController", 0xFEFF, 2050, "{745A17A0-74D3-11D0-B6FE-00A0C90F57DA}", true},
                      IdentityCase{"ClassInLowerCase", 0xFEFF, 2050, "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}", true},
                      IdentityCase{"OtherClass", 0xFEFF, 2050, "{4D36E96F-E325-11CE-BFC1-08002BE10318}", false},
                      IdentityCase{"OtherVendor", 0x046D, 2050, "{745A17A0-74D3-11D0-B6FE-00A0C90F57DA}", false},
                      IdentityCase{"OtherProduct", 0xFEFF, 2051, "{745A17A0-74D3-11D0-B6FE-00A0C90F57DA}", false}),
    [](const ::testing::TestParamInfo<IdentityCase>& p) { return std::string(p.param.name); });

// The reply holds three address bytes and then a check byte, which is the complement of the low
// byte of their sum.
struct AddressCase {
    const char* name;
    // Listed and reported by name, not as a dump of the bytes (which hold pointers).
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
    std::array<std::uint8_t, 4> reply;
    bool kept;
};

class Address : public LinkFixture, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(Address, AValidCheckByteKeepsTheAddressAnyOtherGetsAFreshOne)
{
    SimulatedController& c = addController();
    c.AddressBytes = GetParam().reply;
    start();
    if (GetParam().kept) {
        EXPECT_EQ(Letters(c.Received), "Td");
        return;
    }
    // The refused address is replaced at once: a 'D' report with a new one follows the 'd' request
    // in the same detection.
    ASSERT_EQ(Letters(c.Received), "TdD");
    const HidReport& d = c.Received[2];
    // The address starts at byte 2, after the 00 and the letter, with its highest byte first. A
    // fresh one is never zero and fits in 22 bits.
    const std::uint32_t value = (d[2] << 16) | (d[3] << 8) | d[4];
    EXPECT_NE(value, 0u);
    EXPECT_LE(value, 0x3FFFFFu);
    for (std::size_t i = 5; i < d.size(); ++i)
        EXPECT_EQ(d[i], 0) << "byte " << i; // no check byte is sent
}

// 12 + 34 + 56 is 9C in hex and its complement is 63, so 63 is valid, while 64 and the plain sum
// 9C are not. Three zero bytes sum to 0, which makes FF their check byte. Three FF bytes sum to
// 2FD, whose low byte FD asks for 02, so a blank reply of four FF bytes is refused.
INSTANTIATE_TEST_SUITE_P(
    CheckByte, Address,
    ::testing::Values(AddressCase{"Valid", {0x12, 0x34, 0x56, 0x63}, true},
                      AddressCase{"ValidAllZero", {0x00, 0x00, 0x00, 0xFF}, true},
                      AddressCase{"OneTooHigh", {0x12, 0x34, 0x56, 0x64}, false},
                      AddressCase{"SumNotComplemented", {0x12, 0x34, 0x56, 0x9C}, false},
                      AddressCase{"Blank", {0xFF, 0xFF, 0xFF, 0xFF}, false}),
    [](const ::testing::TestParamInfo<AddressCase>& p) { return std::string(p.param.name); });

// After the message closes, the detection makes a second pass, because the user may have plugged
// the controller in meanwhile. That pass stays silent when it finds nothing; otherwise the message
// would come back without end.
TEST_F(Detection, NoControllerShowsTheMessageOnceAndLooksAgain)
{
    start();
    EXPECT_EQ(notConnectedShown, 1);
    EXPECT_FALSE(link.DeviceConnected);
    EXPECT_EQ(backend->enumerationCount(), 2); // the repeated pass
}

TEST_F(Detection, AControllerPluggedInDuringTheMessageIsTakenWithoutASecondMessage)
{
    SimulatedController& c = addController();
    c.unplug();
    // Runs while the message is showing, so the second pass is the one that finds the controller.
    duringMessage = [&c] { c.plugIn(); };
    start();
    EXPECT_EQ(notConnectedShown, 1);
    EXPECT_TRUE(link.DeviceConnected);
    DrainEvents(); // the arrival's own notification
    EXPECT_EQ(notConnectedShown, 1);
    EXPECT_TRUE(link.DeviceConnected);
}

// With a dialog open the devices are not even listed, so a change cannot start a second detection
// underneath it.
TEST_F(Detection, IgnoresChangesWhileAMessageDialogIsOpen)
{
    addController();
    messageDialogOpen = true;
    start();
    EXPECT_EQ(backend->enumerationCount(), 0);
    EXPECT_FALSE(link.DeviceConnected);
}

TEST_F(Detection, AnUnrelatedDeviceRunsTheWholeDetectionAgain)
{
    SimulatedController& c = addController();
    start();
    HidDeviceInfo mouse;
    mouse.VendorId = 0x046D;
    mouse.ProductId = 0xC077;
    mouse.ClassGuid = QString::fromLatin1(kHidClassGuid);
    mouse.Path = QStringLiteral("mouse");
    backend->addOtherDevice(mouse);
    // The notification arrives through the event loop, so the test waits for the second 'T' and
    // 'd' before comparing. Any device change leads to a full detection, which sends the clock and
    // asks for the address again.
    ASSERT_TRUE(WaitFor([&] { return c.Received.size() >= 4; }));
    EXPECT_EQ(Letters(c.Received), "TdTd");
    EXPECT_TRUE(link.DeviceConnected);
}

TEST_F(Detection, UnpluggingDuringAnUpdateShowsNoMessage)
{
    SimulatedController& c = addController(Mode::BootLoader);
    start();
    // From here the update is active, and a controller that disappears is then no reason to tell
    // the user it is not connected. The link must still drop its device pointer.
    ASSERT_TRUE(link.BeginFirmwareUpdate());
    c.unplug();
    DrainEvents();
    EXPECT_EQ(notConnectedShown, 0);
    EXPECT_EQ(link.CurrentHidDevice, nullptr);
}

TEST_F(Detection, UnpluggingWhenConnectedShowsTheMessage)
{
    SimulatedController& c = addController();
    start();
    c.unplug();
    ASSERT_TRUE(WaitFor([&] { return notConnectedShown == 1; }));
    EXPECT_FALSE(link.DeviceConnected);
}

// A controller that is present but refuses to open has its own message, as telling the user to
// connect it would be misleading.
TEST_F(Detection, AControllerThatCannotBeOpenedSaysSoInsteadOfNotConnected)
{
    SimulatedController& c = addController();
    c.Faults.OpenDenied = true;
    start();
    EXPECT_EQ(cannotOpenShown, 1);
    EXPECT_EQ(notConnectedShown, 0);
    EXPECT_FALSE(link.DeviceConnected);
}

// Detection has to clear DeviceConnected itself. A value left at true would let clock, address and
// table reports go to a boot loader.
TEST_F(Detection, NeedsUpdateNeverLeavesTheApplicationCommandsOpenToABootLoader)
{
    SimulatedController& c = addController(Mode::BootLoader);
    link.DeviceConnected = true; // left over from a controller that was replaced
    start();
    EXPECT_FALSE(link.DeviceConnected);
    EXPECT_EQ(timer1Enabled, 1);
    EXPECT_TRUE(c.Received.empty());
}

TEST_F(Detection, Timer1OpensTheUpdateOnceWhileAControllerIsOpen)
{
    addController(Mode::BootLoader);
    EXPECT_FALSE(link.BeginFirmwareUpdate()); // nothing open yet
    start();
    EXPECT_TRUE(link.BeginFirmwareUpdate());
    EXPECT_TRUE(link.FirmwareUpdateActive);
    // Starting the update sets DeviceConnected although a boot loader is attached; before this
    // call it was false.
    EXPECT_TRUE(link.DeviceConnected);
    EXPECT_FALSE(link.BeginFirmwareUpdate()); // no second dialog
    link.EndFirmwareUpdate();
    EXPECT_FALSE(link.FirmwareUpdateActive);
}

// A tick can still be waiting when the right firmware turns up. BeginFirmwareUpdate therefore
// checks the firmware again and refuses, without touching the connection.
TEST_F(Detection, ATimer1TickLeftOverNeverUpdatesAControllerWithTheRequiredFirmware)
{
    addController();
    start();
    EXPECT_FALSE(link.BeginFirmwareUpdate());
    EXPECT_FALSE(link.FirmwareUpdateActive);
    EXPECT_TRUE(link.DeviceConnected);
}

TEST_F(Detection, TheReturningControllerCompletesTheVisibleUpdateDialog)
{
    SimulatedController& c = addController();
    c.unplug();
    // Set by hand to stand for an update in progress while the controller is away.
    link.FirmwareUpdateActive = true;
    start();
    updateDialogVisible = true;
    c.plugIn();
    // The arrival runs the normal detection, which is why one 'T' and one 'd' are sent, and then
    // hands both lines of text to the open dialog.
    ASSERT_TRUE(WaitFor([&] { return !updatedLines.isEmpty(); }));
    EXPECT_EQ(updatedLines, QStringList({"Omnivel has been updated", "and is ready for use"}));
    EXPECT_TRUE(link.DeviceConnected);
    EXPECT_EQ(Letters(c.Received), "Td");
}

TEST_F(Detection, FirstLineOfTheUpdateDialogNamesTheAttachedProduct)
{
    addController(Mode::BootLoader);
    start();
    EXPECT_EQ(FirmwareUpdateFirstLine(link), QStringLiteral("updating Omnivel Bootloader to Omnivel 2.0"));
}

} // namespace
