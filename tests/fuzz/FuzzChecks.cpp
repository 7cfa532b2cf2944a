/*
 * Runs one arbitrary input through a loader, parser or device exchange and aborts the process when
 * a promised property fails. The file checks load the bytes, save them, and load the result again,
 * comparing both the records and the bytes. A refused input is fine as long as the refusal is
 * reported. The controller check plays the input back as the reports of a fake device and compares
 * what the program stored with what was sent. The stores are kept between inputs, so each file
 * check relies on its load to replace what was there.
 */
#include "FuzzChecks.h"

#include "core/ConfigLayout.h"
#include "core/LoadSave.h"
#include "core/PictureFile.h"
#include "device/Communicatie.h"
#include "device/FirmwareUpdate.h"
#include "device/MyDevFunctions.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Aborts instead of returning an error, so that a fuzzer records the input as a crash. It does not
// depend on NDEBUG, as assert would.
void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Makes a deep copy, so the result stays valid independently of the caller's buffer.
QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// One store over an empty folder, written to by nothing.
TLoadSave& scratchStore(int which)
{
    // Both stores are built on first use and then reused, which avoids making a folder for every
    // input. Only the problem list is cleared here; the records of the previous input stay until
    // something loads over them. Callers use slot 0 for the input and slot 1 for the reloaded
    // save, so the two can be compared side by side.
    static QTemporaryDir folder;
    static std::unique_ptr<TLoadSave> stores[2];
    auto& store = stores[which];
    if (!store)
        store = std::make_unique<TLoadSave>(folder.path(), TLoadSave::DamagedFiles::LeaveAlone);
    store->LoadProblems.clear();
    return *store;
}

bool sameAction(const ProgAktie& a, const ProgAktie& b)
{
    // Created is compared by its bytes, not by value, so a moment that changes in a single bit on
    // its way through a save is noticed.
    return a.RoomIndex == b.RoomIndex && a.DeviceIndex == b.DeviceIndex && a.Month == b.Month && a.Day == b.Day
        && a.Hour == b.Hour && a.Minute == b.Minute && a.SunOffset == b.SunOffset && a.IsRandom == b.IsRandom
        && a.Command == b.Command && std::memcmp(&a.Created, &b.Created, sizeof a.Created) == 0;
}

// Joins the problem texts for stderr, because the message of require is fixed and cannot say what
// the loader disliked.
QString problems(const TLoadSave& store)
{
    QStringList all;
    for (const FileProblem& p : store.LoadProblems)
        all << p.Problem;
    return all.join(QStringLiteral(" | "));
}

} // namespace

namespace FuzzChecks {

int MainFile(const std::uint8_t* data, std::size_t size)
{
    TLoadSave& first = scratchStore(0);
    const QByteArray input = bytesOf(data, size);
    first.LoadConfigBytes(input, QStringLiteral("omnivel.dat"));
    const QByteArray saved = first.ConfigFileImage();
    // The size is fixed whatever was loaded: 16454 bytes ahead of the timer actions and 300
    // records of 48 bytes, 16454 + 14400 = 30854.
    require(saved.size() == 30854, "a saved main file has its layout's size");
    if (first.LoadProblems.empty()) {
        // In order means understood byte for byte: the same bytes are written back, up to the
        // creation moments of the empty records (the moment of writing) and the bytes a reader
        // ignores (filler and padding, written as 0).
        QByteArray expected = saved;
        // Takes the creation moment of each unused record from the input, since the save stamped
        // its own. The moment is the last 8 of the record's 48 bytes. With 2 actions in use the
        // first one replaced is record 2, at 16454 + 96 + 40 = 16590.
        for (std::size_t i = first.TimerActions.All.size(); i < 300; ++i)
            expected.replace(16454 + 48 * static_cast<qsizetype>(i) + 40, 8, input.mid(16454 + 48 * static_cast<qsizetype>(i) + 40, 8));
        require(expected == ConfigLayout::WithIgnoredBytesZeroed(input),
                "a main file read without a problem is written back as the same bytes");
    }

    // The reload is checked even when the input had problems: whatever the loader made of a
    // damaged file must save to a file that is in order.
    TLoadSave& second = scratchStore(1);
    second.LoadConfigBytes(saved, QStringLiteral("omnivel.dat"));
    if (!second.LoadProblems.empty())
        std::fprintf(stderr, "%s\n", qPrintable(problems(second)));
    require(second.LoadProblems.empty(), "a saved main file loads without a problem");
    for (int r = 0; r < kRoomCount; ++r) {
        const RoomRecord& a = first.Rooms[static_cast<std::size_t>(r)];
        const RoomRecord& b = second.Rooms[static_cast<std::size_t>(r)];
        require(a.Name == b.Name && a.ImageIndex == b.ImageIndex, "rooms survive a save");
        for (int d = 0; d < kDevicesPerRoom; ++d) {
            const DeviceRecord& x = a.Devices[static_cast<std::size_t>(d)];
            const DeviceRecord& y = b.Devices[static_cast<std::size_t>(d)];
            require(x.Name == y.Name && x.ImageIndex == y.ImageIndex && x.IsCodeWheel == y.IsCodeWheel
                        && x.IsDimmable == y.IsDimmable && x.Code == y.Code && x.DimLevel == y.DimLevel,
                    "devices survive a save");
        }
    }
    for (int s = 0; s < kSceneCount; ++s) {
        const SceneRecord& a = first.Scenes[static_cast<std::size_t>(s)];
        const SceneRecord& b = second.Scenes[static_cast<std::size_t>(s)];
        require(a.Name == b.Name, "scene names survive a save");
        for (int i = 0; i < kSceneItemCount; ++i) {
            const SceneItem& x = a.Items[static_cast<std::size_t>(i)];
            const SceneItem& y = b.Items[static_cast<std::size_t>(i)];
            require(x.RoomIndex == y.RoomIndex && x.DeviceIndex == y.DeviceIndex && x.Command == y.Command,
                    "scene items survive a save");
        }
    }
    // Must come before the loop, which uses the first store's count to index both lists.
    require(first.TimerActions.All.size() == second.TimerActions.All.size(), "timer actions survive a save");
    for (std::size_t i = 0; i < first.TimerActions.All.size(); ++i)
        require(sameAction(*first.TimerActions.All[i].Aktie, *second.TimerActions.All[i].Aktie),
                "each timer action survives a save");
    // The same bytes, up to the unused records (stamped with the moment of writing).
    const qsizetype used = 16454 + 48 * static_cast<qsizetype>(first.TimerActions.All.size());
    require(second.ConfigFileImage().left(used) == saved.left(used), "a second save writes the same bytes");
    return 0;
}

int EnvironmentFile(const std::uint8_t* data, std::size_t size)
{
    TLoadSave& first = scratchStore(0);
    first.LoadEnvironmentBytes(bytesOf(data, size), QStringLiteral("environment.dat"));
    const QByteArray saved = first.EnvironmentFileImage();
    require(saved.size() == 54, "a saved environment file has its layout's size");
    // Reads as "if no problem was reported, the bytes match". An input with problems is let
    // through here, but its save still has to pass the reload below.
    require(!first.LoadProblems.empty() || saved == ConfigLayout::WithIgnoredEnvironmentBytesZeroed(bytesOf(data, size)),
            "an environment file read without a problem is written back as the same bytes");
    TLoadSave& second = scratchStore(1);
    second.LoadEnvironmentBytes(saved, QStringLiteral("environment.dat"));
    if (!second.LoadProblems.empty())
        std::fprintf(stderr, "%s\n", qPrintable(problems(second)));
    require(second.LoadProblems.empty(), "a saved environment file loads without a problem");
    // The whole image is compared, as this file has no records stamped with the moment of writing.
    require(second.EnvironmentFileImage() == saved, "the environment survives a save");
    require(second.CodeWheels == first.CodeWheels && second.ShowHints == first.ShowHints
                && second.Location == first.Location,
            "the settings survive a save");
    return 0;
}

int PictureListFile(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    PictureList list;
    QString error;
    if (!list.Deserialize(bytes, &error)) {
        // A refusal must not leave a half-read list behind: no pictures, and an error text.
        require(list.Count() == 0 && !error.isEmpty(), "a refused list is reported and stays empty");
        return 0;
    }
    // Also means that bytes after the last picture cannot be silently dropped: an input that has
    // them must be refused or written back in full.
    require(list.Serialize() == bytes, "a picture list saves to the bytes it was read from");
    // Decoded, every picture encodes to the bytes it came from: the loader need not check that.
    for (int i = 0; i < list.Count(); ++i)
        require(!list.At(i).Image.isNull(), "every picture decodes");
    require(list.Serialize() == bytes, "decoded pictures save to the bytes they were read from");
    require(PictureList::FileSizeFromHeader(bytes) == bytes.size(), "the header announces the file's size");
    return 0;
}

int IntelHex(const std::uint8_t* data, std::size_t size)
{
    // Latin-1 maps every byte to one character, so no input is lost or merged before the parser
    // sees it. Splitting at the line feed leaves a carriage return at the end of its line for
    // readbuf to deal with.
    const QStringList lines = QString::fromLatin1(bytesOf(data, size)).split(QLatin1Char('\n'));
    std::vector<std::uint8_t> image;
    const HexParseResult result = readbuf(image, kFlashLimit, lines);
    // Holds for a refused text too, so the buffer has its full size whatever the outcome.
    require(image.size() >= static_cast<std::size_t>(kImageSize), "the image buffer covers the flash");
    if (!result.Ok) {
        require(result.MessageRow == kHexAddressRow || result.MessageRow == kHexChecksumRow, "a refusal has a message");
        require(!result.Detail.isEmpty(), "a refusal says why");
        return 0;
    }
    require(CountProgrammedPages(image) > 0, "an accepted image programs something");
    // Written back as records of 16 bytes (pairs exchanged again), it reads as the same image.
    QStringList again;
    for (int address = 0; address < kFlashLimit; address += 16) {
        const auto begin = image.begin() + address;
        // Blank rows are left out. The comparison at the end then holds only if readbuf fills
        // bytes that no record covers with 0xFF.
        if (std::all_of(begin, begin + 16, [](std::uint8_t b) { return b == 0xFF; }))
            continue;
        QByteArray record;
        // Record header: byte count, address high and low, type 0 for data. Address 0x1230 gives
        // 10 12 30 00.
        record.append(char(16)).append(char(address >> 8)).append(char(address & 0xFF)).append(char(0));
        // The image holds each pair of bytes in the opposite order to the text, so 12 34 in the
        // image is written as 34 12.
        for (int k = 0; k < 16; k += 2)
            record.append(char(image[static_cast<std::size_t>(address + k + 1)])).append(char(image[static_cast<std::size_t>(address + k)]));
        int sum = 0;
        for (char c : record)
            sum += static_cast<std::uint8_t>(c);
        // The checksum makes all bytes of the record add up to 0 modulo 256. A sum of 0x1F4 gives
        // 0x0C, as 0xF4 + 0x0C = 0x100.
        record.append(char(-sum & 0xFF));
        again << QLatin1Char(':') + QString::fromLatin1(record.toHex().toUpper());
    }
    again << QStringLiteral(":00000001FF");
    std::vector<std::uint8_t> reread;
    require(readbuf(reread, kFlashLimit, again).Ok, "an image written back is accepted");
    require(std::equal(image.begin(), image.begin() + kFlashLimit, reread.begin()), "an image survives a write");
    return 0;
}

namespace {

// A controller that answers each read with the next 64 bytes of the input.
class ReplyDevice : public HidDevice {
public:
    ReplyDevice(const QByteArray& replies, int* taken)
        : m_replies(replies), m_taken(taken)
    {
    }
    bool write(const HidReport&) override { return true; }
    HidReadResult read(HidReport& report, int) override
    {
        // The position comes from the shared counter, not from the device, so a device opened
        // later goes on where the last one stopped.
        const qsizetype at = static_cast<qsizetype>(*m_taken) * 64;
        // An incomplete last report is never delivered: 200 bytes give three reports, and every
        // read after that times out.
        if (at + 64 > m_replies.size())
            return HidReadResult::Timeout;
        // Byte 0 is the report id; the 64 bytes of payload start at index 1.
        report[0] = 0;
        std::memcpy(report.data() + 1, m_replies.constData() + at, 64);
        ++*m_taken;
        return HidReadResult::Ok;
    }

private:
    QByteArray m_replies;
    // Not owned. It points to the counter in ControllerReplies, which reads it to learn how many
    // reports were consumed.
    int* m_taken;
};

// Offers a single controller that can be opened any number of times. Each opened device gets the
// same replies and the same counter.
class ReplyBackend : public HidBackend {
public:
    ReplyBackend(const QByteArray& replies, int* taken)
        : m_replies(replies), m_taken(taken)
    {
    }
    std::vector<HidDeviceInfo> enumerate() override
    {
        HidDeviceInfo info;
        info.VendorId = kOmnivelVendorId;
        info.ProductId = 2050;
        info.VersionNumber = 0x0200;
        info.ClassGuid = QString::fromLatin1(kHidClassGuid);
        info.ProductName = QStringLiteral("Omnivel");
        info.Path = QStringLiteral("fuzz:1");
        return {info};
    }
    std::unique_ptr<HidDevice> open(const HidDeviceInfo&, HidOpenError* error) override
    {
        if (error)
            *error = HidOpenError::None;
        return std::make_unique<ReplyDevice>(m_replies, m_taken);
    }

private:
    QByteArray m_replies;
    int* m_taken;
};

} // namespace

int ControllerReplies(const std::uint8_t* data, std::size_t size)
{
    const QByteArray replies = bytesOf(data, size);
    // Declared before the link, so it is destroyed after the link and the backend that holds its
    // address.
    int taken = 0;
    THidLink link;
    link.LangText = [](int) { return QString(); };
    link.SetupHidLink(std::make_unique<ReplyBackend>(replies, &taken));
    TLoadSave& store = scratchStore(0);
    TCommunicatie comm(link, store);
    // Setting up the link may already have consumed replies, so the scene table starts at this
    // report. With 2 taken, it starts at byte 128 of the input.
    const int before = taken;
    comm.ReadSceneImage();
    // Compares only when the read took exactly as many reports as a full table needs. After a
    // timeout there is no complete table to compare.
    if (taken - before == kSceneImageSize / 64) {
        require(std::memcmp(comm.SceneReadBack.data(), replies.constData() + before * 64, kSceneImageSize) == 0,
                "the scene table read back is what the controller sent");
    }
    // The result is ignored, because arbitrary replies may end the verify in any way; it only has
    // to return without crashing.
    comm.VerifyController();
    link.Shutdown();
    return 0;
}

int PictureFile(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    // The same bytes are tried under each extension, whatever format they really hold.
    for (const char* name : {"fuzz.bmp", "fuzz.jpg", "fuzz.gif"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch picture is written");
        file.write(bytesOf(data, size));
        // Closing flushes the buffered bytes, so Read finds the complete file under this path.
        file.close();
        QString error;
        // The leading :: names the global PictureFile, not the enclosing function of the same
        // name.
        const QImage image = ::PictureFile::Read(path, QSize(130, 80), &error);
        if (image.isNull())
            require(!error.isEmpty(), "a refused picture has a reason");
        else
            require(image.width() <= 130 && image.height() <= 80, "a read picture fits 130 x 80");
    }
    return 0;
}

} // namespace FuzzChecks
