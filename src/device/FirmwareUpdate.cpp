/*
 * Replaces the controller's firmware over the HID link: the image is parsed in memory, the flash
 * erased, each page that is not blank written and read back, and the controller restarted when the
 * read-back equals the image. The work is a chain of coroutines that pause between stages and
 * pages; a caller can step them or let run() take them to the end. They share the link's OutReport
 * and InReport, so each request is filled in just before it is sent. Many send results go unread,
 * because a lost controller is noticed by comparing loss counts at fixed points. The queued view
 * carries texts and progress to a dialog that may live on another thread.
 */
#include "device/FirmwareUpdate.h"

#include "core/LanguageRows.h"
#include "device/DeviceLog.h"
#include "device/MyDevFunctions.h"

#include <QFile>
#include <QThread>

#include <algorithm>

QStringList EmbeddedFirmwareLines()
{
    QFile file(QStringLiteral(":/HEXFILE"));
    // A resource that cannot be opened gives an empty list, which checkedSteps still hands to
    // loadImage, so the parser's answer decides.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
}

// Fixed when the program is built, so the answer cannot change during a run.
bool EmbeddedFirmwareIsDemo()
{
    return OMNIVEL_FIRMWARE_DEMO != 0;
}

namespace {

// Only a build for the hidraw rig (OMNIVEL_RIG, never packaged) sends the demo image to a
// kernel device, and then only when the rig asks for it: its controller is simulated too.
bool RigTakesDemoImage()
{
#if OMNIVEL_RIG
    // Being set is enough: an empty value or 0 counts too.
    return qEnvironmentVariableIsSet("OMNIVEL_RIG_DEMO_FLASH");
#else
    return false;
#endif
}

} // namespace

// Runs the work at once on the context's thread and queues it from any other, where the caller
// does not wait. Queued work keeps its order but holds `this`, so this object and the dialog must
// still exist when it runs.
void QueuedUpdateView::post(std::function<void()> work)
{
    if (QThread::currentThread() == m_context->thread())
        work();
    else
        QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void QueuedUpdateView::setTitle(const QString& text)
{
    post([this, text] { m_dialog.setTitle(text); });
}

void QueuedUpdateView::setLabel1(const QString& text)
{
    post([this, text] { m_dialog.setLabel1(text); });
}

void QueuedUpdateView::setLabel2(const QString& text)
{
    post([this, text] { m_dialog.setLabel2(text); });
}

void QueuedUpdateView::setProgressVisible(bool visible)
{
    post([this, visible] { m_dialog.setProgressVisible(visible); });
}

void QueuedUpdateView::setProgressMaximum(int maximum)
{
    post([this, maximum] { m_dialog.setProgressMaximum(maximum); });
}

void QueuedUpdateView::setProgressValue(int value)
{
    post([this, value] { m_dialog.setProgressValue(value); });
}

void QueuedUpdateView::setQuitEnabled(bool enabled)
{
    post([this, enabled] { m_dialog.setQuitEnabled(enabled); });
}

void QueuedUpdateView::setNote(const QString& text)
{
    post([this, text] { m_dialog.setNote(text); });
}

// Unlike the other calls this one waits until the box is closed, so the update stands still
// meanwhile. On the context's own thread it must call directly, since a blocking queued call to
// the same thread would deadlock. For the same reason that thread must not be waiting for the
// update when this is called.
void QueuedUpdateView::showError(const QString& text)
{
    if (QThread::currentThread() == m_context->thread())
        m_dialog.showError(text);
    else
        QMetaObject::invokeMethod(m_context, [this, text] { m_dialog.showError(text); }, Qt::BlockingQueuedConnection);
}

void QueuedUpdateView::repaintNow()
{
    // The window's thread is free to paint: a queued update is enough.
    post([this] { m_dialog.repaintNow(); });
}

// Only the version gets a space here; the language rows must bring the spaces around the names
// themselves.
QString FirmwareUpdateFirstLine(const THidLink& link)
{
    return link.LangText(Text::Updating) + link.AttachedProductName() + link.LangText(Text::UpdatingTo) + link.DeviceModelName
        + QLatin1Char(' ') + link.RequiredFirmwareVersion;
}

// Both buffers start at 0xFF, the value AllFF takes for blank, so addresses the image does not
// fill count as blank.
TFirmwareUpdate::TFirmwareUpdate(THidLink& link, FirmwareUpdateView& view)
    : Image(kImageSize, 0xFF), ReadBack(kImageSize, 0xFF), m_link(link), m_view(view)
{
}

bool TFirmwareUpdate::send()
{
    const bool ok = m_link.WriteReport(m_link.OutReport);
    ReportCount += ok ? 1 : 0;
    // Done is capped so that extra reports cannot pass the plan: with 30 planned, a 31st report
    // leaves it at 30. The lower bound of 1 covers a run for which nothing was planned.
    Progress.Done = std::min(ReportCount, std::max(Progress.Planned, 1));
    return ok;
}

bool TFirmwareUpdate::receive()
{
    const bool ok = m_link.ReadReport(m_link.InReport);
    ReportCount += ok ? 1 : 0;
    Progress.Done = std::min(ReportCount, std::max(Progress.Planned, 1));
    return ok;
}

// Compares counts instead of asking whether a device is there, so a controller that went away and
// came back in between still counts as lost.
bool TFirmwareUpdate::lost() const
{
    return m_link.LinkLossCount() != m_lossCountAtStart;
}

// An empty answer means go on; a result means the update is over, the user has been told and Quit
// is enabled again.
std::optional<TransferResult> TFirmwareUpdate::checkController()
{
    m_link.DeviceConnected = true;
    m_lossCountAtStart = m_link.LinkLossCount();
    m_view.setTitle(m_link.LangText(Text::UpdatingToVersion) + m_link.DeviceModelName);
    if (!m_link.CurrentHidDevice) {
        // It went away between the opening of the dialog and its activation.
        m_link.DeviceConnected = false;
        m_view.showError(m_link.LangText(Text::NotConnected));
        m_view.setQuitEnabled(true);
        return TransferResult::NotConnected;
    }
    // The demo image is no program for a real controller: nothing is sent to one.
    if (EmbeddedFirmwareIsDemo() && !m_link.CurrentDeviceIsSimulated() && !RigTakesDemoImage()) {
        qCWarning(lcUpdate) << "the demo image is not sent to a real controller";
        m_link.DeviceConnected = false;
        m_view.showError(m_link.LangText(Text::NoRealFirmware));
        m_view.setQuitEnabled(true);
        return TransferResult::Refused;
    }
    return std::nullopt;
}

// Answers like checkController. The plan is added to, not replaced: an image with 3 programmed
// pages adds 5 + 24 + 1 = 30 reports.
std::optional<TransferResult> TFirmwareUpdate::loadImage(const QStringList& lines)
{
    m_link.DeviceConnected = true;
    m_lossCountAtStart = m_link.LinkLossCount();
    m_view.setTitle(m_link.LangText(Text::UpdatingToVersion) + m_link.DeviceModelName);
    // The whole image is checked before anything is erased: a half image would leave the
    // controller without a working firmware.
    const HexParseResult parsed = readbuf(Image, kFlashLimit, lines);
    if (!parsed.Ok) {
        qCWarning(lcUpdate) << "firmware image refused at line" << parsed.LineNumber << "row" << parsed.MessageRow;
        m_link.DeviceConnected = false;
        m_view.showError(m_link.LangText(parsed.MessageRow));
        m_view.setQuitEnabled(true);
        return TransferResult::Refused;
    }
    // 'B' twice, 'E', 'S' and its reply, 8 reports a page, 'X'.
    Progress.Planned += 5 + 8 * CountProgrammedPages(Image) + 1;
    return std::nullopt;
}

TransferResult TFirmwareUpdate::updatefirmware()
{
    return UpdateSteps().run();
}

TransferResult TFirmwareUpdate::updatefirmware(const QStringList& lines)
{
    return UpdateSteps(lines).run();
}

TransferSteps TFirmwareUpdate::UpdateSteps()
{
    return checkedSteps(std::nullopt);
}

// Not a coroutine itself: the list is copied into checkedSteps' own parameter here, so the
// caller's list need not outlive the steps.
TransferSteps TFirmwareUpdate::UpdateSteps(const QStringList& lines)
{
    return checkedSteps(lines);
}

// Without lines the controller is checked first and the embedded image read; with lines the work
// starts at loadImage. The parameter is taken by value because it must survive the pauses.
TransferSteps TFirmwareUpdate::checkedSteps(std::optional<QStringList> lines)
{
    if (!lines) {
        if (const std::optional<TransferResult> refused = checkController())
            co_return *refused;
        lines = EmbeddedFirmwareLines();
    }
    if (const std::optional<TransferResult> refused = loadImage(*lines))
        co_return *refused;
    TransferSteps update = updateprogSteps();
    // Passes each pause of the inner steps on to whoever steps this one.
    while (update.step())
        co_yield 0;
    co_return update.result();
}

TransferResult TFirmwareUpdate::updateprog()
{
    return updateprogSteps().run();
}

// Needs Image to be loaded. Ends with LinkLost, with Differs when the read-back does not match (no
// restart is sent then), or with Done once the restart has been requested, which is before the
// controller is back.
TransferSteps TFirmwareUpdate::updateprogSteps()
{
    m_lossCountAtStart = m_link.LinkLossCount();
    // The progress display goes before the error box opens, and the closing texts are set once the
    // user has dismissed it.
    auto linkLostEnd = [this] {
        qCWarning(lcUpdate) << "the controller went away during the update";
        m_link.DeviceConnected = false;
        m_view.setProgressVisible(false);
        m_view.setLabel2(QString());
        m_view.showError(m_link.LangText(Text::NotConnected));
        // A controller cut off part-way keeps its boot loader: it is offered the update again.
        m_view.setLabel1(m_link.LangText(Text::UpdateFailed));
        m_view.setLabel2(m_link.LangText(Text::UpdateOfferedAgain));
        m_view.setNote(m_link.LangText(Text::NotConnected));
        m_view.setQuitEnabled(true);
        m_view.repaintNow();
        return TransferResult::LinkLost;
    };

    // Quit stays off until a failure turns it on; after a good run it is still off here while the
    // controller is awaited.
    m_view.setQuitEnabled(false);
    qCInfo(lcUpdate) << "start:" << m_link.AttachedProductName() << "firmware" << m_link.AttachedFirmwareVersion;
    for (int i = 0; i < 2; ++i) {
        m_link.OutReport.fill(0);
        m_link.OutReport[1] = 'B';
        send();
    }
    m_view.setLabel2(m_link.LangText(Text::Erasing) + m_link.AttachedProductName());
    ProgressValue = 0;
    m_view.setProgressValue(0);
    m_view.repaintNow();
    co_yield 0;

    qCInfo(lcUpdate) << "erasing";
    // A wrong checksum does not end the update: programming goes on and the read-back decides. The
    // answer is kept for the note at the end.
    const bool erased = Eraseflash();
    qCInfo(lcUpdate) << (erased ? "erased" : "erase checksum wrong");
    if (lost())
        co_return linkLostEnd();

    m_view.setProgressVisible(true);
    m_view.setLabel2(m_link.LangText(Text::Programming) + m_link.DeviceModelName);
    ProgressValue = 0;
    m_view.setProgressValue(0);
    m_view.repaintNow();
    co_yield 0;

    qCInfo(lcUpdate) << "programming" << CountProgrammedPages(Image) << "pages";
    {
        TransferSteps pages = progflashSteps();
        while (pages.step())
            co_yield 0;
    }
    // Must come before verifyflash: pages not read because of a loss are still 0xFF in ReadBack
    // and would be reported as a verify error.
    if (lost())
        co_return linkLostEnd();
    const bool verified = verifyflash();
    qCInfo(lcUpdate) << (verified ? "every page read back equal" : "a page read back differs");
    if (lost()) // gone while the verify error box was open
        co_return linkLostEnd();
    if (!verified) {
        // Starting an image that could not be confirmed could leave a controller that runs
        // nothing useful and never comes back to its boot loader. It stays there instead,
        // and the link offers the update again when it is connected again.
        m_view.setProgressVisible(false);
        m_view.setLabel1(m_link.LangText(Text::UpdateFailed));
        m_view.setLabel2(m_link.LangText(Text::UpdateOfferedAgain));
        m_view.setNote(m_verifyError);
        m_view.setQuitEnabled(true);
        m_view.repaintNow();
        m_link.DeviceConnected = false;
        m_link.NotifyChanged();
        qCWarning(lcUpdate) << "not restarted: the image could not be confirmed";
        co_return TransferResult::Differs;
    }

    // Raised before 'X' goes out, so the flag already stands when the controller drops off to
    // restart.
    m_link.FirmwareUpdateActive = true;
    m_link.OutReport.fill(0);
    m_link.OutReport[1] = 'X';
    send();

    m_view.setProgressVisible(false);
    m_view.setLabel1(m_link.LangText(Text::WaitForReconnection) + m_link.DeviceModelName + QStringLiteral("...."));
    m_view.setLabel2(QString());
    // The read-back found the image in place after an erase that answered a wrong checksum;
    // the user still sees that it did.
    if (!erased)
        m_view.setNote(m_link.LangText(Text::EraseError));
    m_view.repaintNow();
    m_link.DeviceConnected = false;
    qCInfo(lcUpdate) << "restart sent; waiting for the controller to come back";
    co_return TransferResult::Done;
}

bool TFirmwareUpdate::Eraseflash()
{
    m_link.OutReport.fill(0);
    m_link.OutReport[1] = 'E';
    send();
    const bool ok = sumflash(0x6F, 0x90, 0x00);
    // A loss also makes the checksum fail, but updateprogSteps shows its own message for that.
    if (!ok && !lost())
        m_view.showError(m_link.LangText(Text::EraseError));
    return ok;
}

// False means a wrong sum or no reply at all; lost() tells them apart. Without a reply InReport is
// not looked at, as it may hold an older one.
bool TFirmwareUpdate::sumflash(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    m_link.OutReport.fill(0);
    m_link.OutReport[1] = 'S';
    if (!send() || !receive())
        return false;
    const HidReport& in = m_link.InReport;
    return in[1] == b1 && in[2] == b2 && in[3] == b3;
}

void TFirmwareUpdate::progflash()
{
    progflashSteps().run();
}

TransferSteps TFirmwareUpdate::progflashSteps()
{
    // Blank pages are not read back, so they compare equal only because of this fill. It also
    // keeps data of an earlier run from passing as read.
    std::fill(ReadBack.begin(), ReadBack.end(), std::uint8_t{0xFF});
    m_view.setProgressMaximum(CountProgrammedPages(Image));
    for (int page = 0; page < kFlashLimit; page += kFlashPageSize) {
        const bool blank = AllFF(page);
        ProgPage(page);
        if (lost())
            co_return TransferResult::LinkLost;
        ++ProgressValue;
        m_view.setProgressValue(ProgressValue);
        // A blank page sends nothing, so there is no pause for it.
        if (!blank)
            co_yield 0;
    }
    co_return TransferResult::Done;
}

// `page` is the byte address where the page starts, not its number.
bool TFirmwareUpdate::AllFF(int page) const
{
    const auto begin = Image.begin() + page;
    return std::all_of(begin, begin + kFlashPageSize, [](std::uint8_t b) { return b == 0xFF; });
}

// A blank page is skipped, as the erase should have left it at 0xFF. Another costs 8 reports: 'F',
// two data halves, 'f', and two 'r' with their replies. A failed send just returns; the caller
// checks lost().
void TFirmwareUpdate::ProgPage(int page)
{
    if (AllFF(page))
        return;
    HidReport& out = m_link.OutReport;
    out.fill(0);
    out[1] = 'F';
    // Low byte first: page 0x1280 goes out as 0x80, 0x12, and its second half is taken from Image
    // at 0x12C0.
    out[2] = static_cast<std::uint8_t>(page & 0xFF);
    out[3] = static_cast<std::uint8_t>(page >> 8);
    if (!send())
        return;
    for (int half = 0; half < 2; ++half) {
        out.fill(0);
        std::copy_n(Image.begin() + page + 64 * half, 64, out.begin() + 1);
        if (!send())
            return;
    }
    ReadPage(page);
}

void TFirmwareUpdate::ReadPage(int page)
{
    HidReport& out = m_link.OutReport;
    out.fill(0);
    out[1] = 'f';
    out[2] = static_cast<std::uint8_t>(page & 0xFF);
    out[3] = static_cast<std::uint8_t>(page >> 8);
    if (!send())
        return;
    // Both 'r' requests are identical, so only their order tells the halves apart.
    for (int half = 0; half < 2; ++half) {
        out[1] = 'r'; // bytes 2-3 still hold the page
        if (!send() || !receive())
            return;
        std::copy_n(m_link.InReport.begin() + 1, 64, ReadBack.begin() + page + 64 * half);
    }
}

// Compares the two buffers in memory, without any report, and stops at the first difference.
bool TFirmwareUpdate::verifyflash()
{
    for (int address = 0; address < kFlashLimit; ++address) {
        if (ReadBack[static_cast<std::size_t>(address)] != Image[static_cast<std::size_t>(address)]) {
            // Kept because updateprogSteps shows it again as the closing note. Address 0x2c reads
            // 002C.
            m_verifyError = m_link.LangText(Text::VerifyErrorAt)
                + QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
            m_view.showError(m_verifyError);
            return false;
        }
    }
    return true;
}
