#pragma once

#include "core/LanguageRows.h"
#include "device/TransferResult.h"
#include "device/TransferSteps.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class THidLink;

inline constexpr int kFlashLimit = 0x7000;     // application flash 0x0000..0x6FFF
inline constexpr int kImageSize = 0x7001;      // image buffers cover 0x0000..0x7000
inline constexpr int kFlashPageSize = 128;
inline constexpr int kHexAddressRow = Text::AddressBeyondFlash;
inline constexpr int kHexChecksumRow = Text::ChecksumError;

// The outcome of reading an Intel HEX text into an image.
struct HexParseResult {
    bool Ok = true;
    int MessageRow = 0; // kHexAddressRow or kHexChecksumRow when not Ok
    int LineNumber = 0; // 1-based line of the bad record
    QString Detail;     // what is wrong, in English (for the command line and the build)
    int BytesAboveLimit = 0; // data at or above the limit, which is not written
};

// Reads Intel HEX lines into `buffer` (filled with 0xFF up to `limit` first); data bytes
// are stored with the two bytes of each pair exchanged. Strict: every line is a record whose
// checksum holds; types are data, end and extended address (applied); at least one data
// record lies below `limit`; the end record comes last. A record at or above `limit` ends the
// image (its data is not stored, only counted); data below `limit` after it is an error, as
// are a data record at an odd address and two records that write the same address. A
// byte-order mark before the first record and CR, LF or CRLF line ends are accepted;
// anything else after a checksum is not. Any fault refuses the whole image, so a refused
// image is never sent.
HexParseResult readbuf(std::vector<std::uint8_t>& buffer, int limit, const QStringList& lines);

// Pages of the image (below 0x7000) that are not all 0xFF.
int CountProgrammedPages(const std::vector<std::uint8_t>& image);

// The embedded "HEXFILE" as text lines.
QStringList EmbeddedFirmwareLines();
// True when this build carries the demo image (which may only go to the simulated controller).
bool EmbeddedFirmwareIsDemo();

// What the firmware update dialog shows; the dialog implements it.
class FirmwareUpdateView {
public:
    virtual ~FirmwareUpdateView() = default;
    virtual void setTitle(const QString& text) = 0;
    virtual void setLabel1(const QString& text) = 0;
    virtual void setLabel2(const QString& text) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setQuitEnabled(bool enabled) = 0;
    // A line under the two labels that stays to the end (an error the update went on after).
    virtual void setNote(const QString& text) = 0;
    // A standard error box (error icon, one OK button); returns when it was closed.
    virtual void showError(const QString& text) = 0;
    // Repaints the dialog now (the update blocks the event loop between steps).
    virtual void repaintNow() = 0;
};

// The dialog as an update that runs on the link's device thread sees it: texts and progress
// reach the dialog queued, in their order; an error box is shown on the dialog's thread and
// waited for, as the update waits for it.
class QueuedUpdateView : public FirmwareUpdateView {
public:
    // `dialog` lives on the thread of `context` and outlives every update that uses this.
    QueuedUpdateView(FirmwareUpdateView& dialog, QObject* context) : m_dialog(dialog), m_context(context) {}
    void setTitle(const QString& text) override;
    void setLabel1(const QString& text) override;
    void setLabel2(const QString& text) override;
    void setProgressVisible(bool visible) override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    void setQuitEnabled(bool enabled) override;
    void setNote(const QString& text) override;
    void showError(const QString& text) override;
    void repaintNow() override;

private:
    void post(std::function<void()> work);
    FirmwareUpdateView& m_dialog;
    QObject* m_context;
};

// How an update run ends:
//   Done          every page programmed and read back equal, 'X' sent (an erase checksum that
//                 was wrong stays in the dialog's note: the read-back found the image in place);
//   Differs       a page read back differs: the controller is not restarted into an image that
//                 could not be confirmed; it stays in its boot loader, and the link offers the
//                 update again when it is connected again;
//   LinkLost      the controller went away during the update;
//   NotConnected  it was gone before the update began; nothing was sent;
//   Refused       the image does not parse, or is the demo image and the controller a real
//                 one; nothing was sent.
// After Done the link brings the controller back with its new firmware.
inline bool UpdateAwaitsReconnection(TransferResult result)
{
    return result == TransferResult::Done;
}

// The update sequence of the firmware dialog, run on the attached boot loader.
class TFirmwareUpdate {
public:
    TFirmwareUpdate(THidLink& link, FirmwareUpdateView& view);

    std::vector<std::uint8_t> Image;    // 0x7001 bytes
    std::vector<std::uint8_t> ReadBack; // 0x7001 bytes
    int ProgressValue = 0;
    int ReportCount = 0; // reports written and read by this run (for the benchmark)
    // Reports of this run of the reports it plans, for a TTransferJob.
    TransferProgress Progress;

    // Loads the image (the embedded one unless `lines` are given), checks all of it and
    // runs updateprog. The dialog's FormActivate calls it.
    TransferResult updatefirmware();
    TransferResult updatefirmware(const QStringList& lines);
    TransferResult updateprog();
    // The same as steps for a TTransferJob, so the dialog keeps painting while it runs.
    TransferSteps UpdateSteps();
    TransferSteps UpdateSteps(const QStringList& lines);

    bool Eraseflash();
    bool sumflash(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
    void progflash();
    void ProgPage(int page);
    bool AllFF(int page) const;
    void ReadPage(int page);
    bool verifyflash();

private:
    // The checks before anything is sent; a result when the update may not run.
    std::optional<TransferResult> checkController();
    std::optional<TransferResult> loadImage(const QStringList& lines);
    TransferSteps updateprogSteps();
    TransferSteps progflashSteps();
    TransferSteps checkedSteps(std::optional<QStringList> lines);
    bool send();
    bool receive();
    bool lost() const;

    THidLink& m_link;
    FirmwareUpdateView& m_view;
    int m_lossCountAtStart = 0;
    QString m_verifyError; // the verify error as shown, for the dialog's last words
};

// The first line of the dialog: row 1 + product name + row 2 + model name + " " + version.
QString FirmwareUpdateFirstLine(const THidLink& link);
