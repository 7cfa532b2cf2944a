#include "device/Communicatie.h"

#include "core/LoadSave.h"
#include "core/SceneData.h"
#include "device/MyDevFunctions.h"
#include "device/DeviceLog.h"
#include "device/SunTableTransfer.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Written data starts at byte 5 of a report and an answer's data at byte 1, so with 60 and 64
// bytes both end at byte 64.
constexpr int kWriteBlock = 60;
constexpr int kReadBlock = 64;

// Copies one read block of the timer program into readBack, up to its end marker; true when
// the marker came (the bytes after it stay 0).
template <typename ReadBack, typename Report>
bool takeTimerBlock(ReadBack& readBack, const Report& report, int offset)
{
    for (int i = 0; i < kReadBlock && offset + i < kTimerImageSize; ++i) {
        const int at = offset + i;
        readBack[static_cast<std::size_t>(at)] = report[static_cast<std::size_t>(1 + i)];
        // The marker counts only where a record would start, as the same value may occur inside
        // one. A record with a minute of 0 to 59 cannot start with it: minute 59 gives 0xEC. The
        // test uses the absolute position because 64 is no multiple of 5: in the block at 64 the
        // first record starts at 65.
        if (at % 5 == 0 && readBack[static_cast<std::size_t>(at)] == kTimerEndMarker)
            return true;
    }
    return false;
}
// The marker's place behind 300 records. The last of the 24 reads starts at 1472 and so still
// brings byte 1500.
constexpr int kTimerReadBackEnd = 1500;
constexpr int kSceneReads = kSceneImageSize / kReadBlock;                      // 8
constexpr int kSceneWrites = (kSceneImageSize + kWriteBlock - 1) / kWriteBlock; // 9
constexpr int kSunWrites = (kSunTableSize + kWriteBlock - 1) / kWriteBlock;     // 3
constexpr int kSunReads = (kSunTableSize + kReadBlock - 1) / kReadBlock;        // 3
constexpr int kTimerReads = (kTimerReadBackEnd + kReadBlock - 1) / kReadBlock;  // 24

TransferResult logged(const char* what, TransferResult result)
{
    qCInfo(lcTransfer) << what << "->" << TransferResultText(result);
    return result;
}

const DeviceRecord* deviceOf(const TLoadSave& store, int room, int device)
{
    if (!IsDeviceTarget(room, device))
        return nullptr;
    return &store.Rooms[static_cast<std::size_t>(room)].Devices[static_cast<std::size_t>(device)];
}

// Sun code (in Hour) and offset minutes (in Minute) for a sun-relative action.
bool encodeSunOffset(ProgAktie& a)
{
    // Thirty minutes before sunset gives Hour 3 and Minute 30. An action without a sun offset
    // keeps its own Hour and Minute.
    const auto sun = DecodeSunOffset(a.SunOffset);
    if (!sun)
        return false;
    // Bit 0: sunset; bit 1: before the event.
    a.Hour = (sun->Event == SunEvent::Sunset ? 1 : 0) | (sun->Minutes < 0 ? 2 : 0);
    a.Minute = std::abs(sun->Minutes);
    return true;
}

} // namespace

TCommunicatie::TCommunicatie() : TCommunicatie(GetHidLink(), *GetLoadSave()) {}

// Keeps references: link and store must outlive this object, and this object must outlive the
// steps it hands out, which work on its members.
TCommunicatie::TCommunicatie(THidLink& link, TLoadSave& store)
    : m_link(link), m_store(store)
{
}

bool TCommunicatie::connected() const
{
    return m_link.DeviceConnected && m_link.CurrentHidDevice;
}

std::array<std::uint8_t, 5> TCommunicatie::EncodeTimerRecord(ProgAktie& a, const TLoadSave& store)
{
    // Must come first, as it may replace the Hour and Minute that are packed below.
    const bool sun = encodeSunOffset(a);
    const bool scene = IsSceneTarget(a.RoomIndex);
    const int month = a.Month == 13 ? 0 : a.Month;
    const int day = a.Day & 0xFF;
    bool selfLearning = false;
    // Stays 0, with selfLearning false, when the action points at neither a scene nor a device;
    // the record still takes its place in the image.
    std::uint8_t target = 0;
    if (scene) {
        target = static_cast<std::uint8_t>(SceneOfTarget(a.RoomIndex) & 0xFF);
    } else if (const DeviceRecord* d = deviceOf(store, a.RoomIndex, a.DeviceIndex)) {
        selfLearning = d->IsCodeWheel == 0;
        target = static_cast<std::uint8_t>(d->Code & 0xFF);
    }
    // Month and day run across byte borders, low bits first. Month 12 puts 4 into the top three
    // bits of byte 1 (0x80) and 1 into bit 0 of byte 2. The day's low seven bits follow there and
    // its eighth opens byte 3.
    return {
        static_cast<std::uint8_t>((sun ? 1 : 0) | (scene ? 2 : 0) | ((a.Minute & 0x3F) << 2)),
        static_cast<std::uint8_t>((a.Hour & 0x1F) | ((month & 0x07) << 5)),
        static_cast<std::uint8_t>(((month >> 3) & 0x01) | ((day & 0x7F) << 1)),
        static_cast<std::uint8_t>(((day >> 7) & 0x01) | (a.IsRandom ? 2 : 0) | (selfLearning ? 4 : 0)
                                  | ((a.Command & 0x1F) << 3)),
        target,
    };
}

void TCommunicatie::EncodeTimerImage()
{
    // Encoding keeps a sun action's code and minute in its Hour and Minute, which the sort key
    // holds: they are stored before sorting, so every image of one program comes out in the
    // same order and a compare after a send expects what was sent.
    for (const AktieEntry& entry : m_store.TimerActions.All) {
        if (entry.Aktie)
            encodeSunOffset(*entry.Aktie);
    }
    // This reorders the store's own list, not a copy.
    m_store.TimerActions.SortAll();
    TimerImage.fill(0);
    int n = 0;
    for (const AktieEntry& entry : m_store.TimerActions.All) {
        if (!entry.Aktie)
            continue;
        if (n == kMaxTimerActions)
            break; // the image holds no more; the timer list admits no more
        const auto record = EncodeTimerRecord(*entry.Aktie, m_store);
        std::copy(record.begin(), record.end(), TimerImage.begin() + 5 * n);
        ++n;
    }
    TimerRecordCount = n;
    // An empty program is the marker alone at byte 0, with a length of 1.
    TimerImage[static_cast<std::size_t>(5 * n)] = kTimerEndMarker;
}

bool TCommunicatie::sendBlock(char letter, int offset, int count, const std::uint8_t* data, int available)
{
    HidReport& out = m_link.OutReport;
    out.fill(0);
    out[1] = static_cast<std::uint8_t>(letter);
    // Low byte first: offset 300 becomes 44 and 1.
    out[2] = static_cast<std::uint8_t>(offset & 0xFF);
    out[3] = static_cast<std::uint8_t>(offset >> 8);
    out[4] = static_cast<std::uint8_t>(count);
    // Copies fewer than `count` bytes when the image ends first; the rest stays 0 from the fill.
    // With 300 timer records the block at 1500 announces 60 bytes but takes one from the 1501-byte
    // image.
    const int n = std::clamp(std::min(count, available - offset), 0, kWriteBlock);
    std::copy_n(data + offset, n, out.begin() + 5);
    if (!m_link.WriteReport(out))
        return false;
    // Counted only once the report has gone, so a failure at the very first block leaves
    // WroteAnything false.
    ++Progress.Done;
    WroteAnything = true;
    return true;
}

void TCommunicatie::cutOff(ControllerTable table, int blocksSent)
{
    // With no block sent this table is still whole, so PartlyWritten keeps its value. The link is
    // told all the same if this object wrote an earlier table.
    if (blocksSent > 0)
        PartlyWritten = table;
    if (WroteAnything) {
        qCWarning(lcTransfer) << "cut off after" << blocksSent << "blocks of table" << static_cast<int>(table);
        m_link.NoteCutOffSend(PartlyWritten);
    }
}

void TCommunicatie::lostBetweenTables()
{
    if (WroteAnything) {
        qCWarning(lcTransfer) << "cut off after a whole table";
        m_link.NoteCutOffSend(PartlyWritten);
    }
}

bool TCommunicatie::readBlock(char letter, int offset)
{
    HidReport& out = m_link.OutReport;
    out.fill(0);
    out[1] = static_cast<std::uint8_t>(letter);
    out[2] = static_cast<std::uint8_t>(offset & 0xFF);
    out[3] = static_cast<std::uint8_t>(offset >> 8);
    // A request and its answer count as one report. The answer lands in the link's shared
    // InReport, so the caller must copy it out before the next read.
    if (!m_link.WriteReport(out) || !m_link.ReadReport(m_link.InReport))
        return false;
    ++Progress.Done;
    return true;
}

void TCommunicatie::BuildSceneImage()
{
    SceneImage.fill(0);
    for (int s = 0; s < kSceneCount; ++s) {
        const SceneRecord& scene = m_store.Scenes[static_cast<std::size_t>(s)];
        // An item whose device no longer exists is left out: its code could belong to
        // another receiver by now. The others close up, as the controller stops at a gap.
        int sent = 0;
        for (int i = 0; i < scene.ItemCount(); ++i) {
            const DeviceRecord* d = SceneItemDevice(m_store, scene.Items[static_cast<std::size_t>(i)]);
            if (!d)
                continue;
            const SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            // Each scene owns 32 bytes, two per item. `sent` advances only for items that are
            // kept: if the first of three devices in scene 1 is gone, the other two land at 32 and
            // 34.
            const auto at = static_cast<std::size_t>(32 * s + 2 * sent++);
            SceneImage[at] = static_cast<std::uint8_t>(d->Code & 0xFF);
            // Bit 7 is always set, so an item with command 0 still differs from the zeros of an
            // empty place. Command 17 to a self-learning receiver gives 0x80 + 0x22 + 1 = 0xA3.
            SceneImage[at + 1] =
                static_cast<std::uint8_t>(0x80 | ((item.Command & 0x3F) << 1) | (d->IsCodeWheel == 0 ? 1 : 0));
        }
    }
}

bool TCommunicatie::readSceneImage()
{
    for (int offset = 0; offset < kSceneImageSize; offset += kReadBlock) {
        if (!readBlock('c', offset))
            return false;
        std::copy_n(m_link.InReport.begin() + 1, kReadBlock, SceneReadBack.begin() + offset);
    }
    return true;
}

TransferResult TCommunicatie::ReadSceneImage()
{
    if (!connected())
        return TransferResult::NotConnected;
    return readSceneImage() ? TransferResult::Done : TransferResult::LinkLost;
}

void TCommunicatie::prepare(bool scene, bool sunTable, bool timer)
{
    if (scene && !m_sceneBuilt) {
        m_sceneBuilt = true;
        BuildSceneImage();
    }
    if (sunTable && !m_sunBuilt) {
        m_sunBuilt = true;
        tsunrise sun;
        BuildSunTable(sun, m_store.Location);
        m_sunTable = sun.SunTable;
    }
    if (timer && !m_timerEncoded) {
        m_timerEncoded = true;
        EncodeTimerImage();
    }
}

// --- plans -----------------------------------------------------------------------

int TCommunicatie::timerActionCount() const
{
    const auto& all = m_store.TimerActions.All;
    // Skips empty entries and stops at the limit as EncodeTimerImage does, so that the plans match
    // the image.
    const auto n = std::count_if(all.begin(), all.end(), [](const AktieEntry& e) { return e.Aktie != nullptr; });
    return std::min(static_cast<int>(n), kMaxTimerActions);
}

int TCommunicatie::scenePlan()
{
    // The longest course: 8 reads, 9 writes and 8 reads back, 25 reports in all.
    return kSceneReads + kSceneWrites + kSceneReads;
}

int TCommunicatie::timerWritePlan() const
{
    // Rounds up the records plus the marker: 11 actions make 56 bytes and one block, 12 make 61
    // bytes and two.
    return (5 * timerActionCount() + 1 + kWriteBlock - 1) / kWriteBlock;
}

// The marker lies at byte 5 * n: 12 actions put it at 60, in the first block, and 13 at 65, in the
// second.
int TCommunicatie::verifyPlan() const
{
    // The read-back stops at the block that holds the end marker.
    return kSceneReads + kSunReads + std::min(kTimerReads, 5 * timerActionCount() / kReadBlock + 1);
}

void TCommunicatie::completePart(int doneAtStart, int planned)
{
    // A scene table that already matched has used 8 of its 25 reports, so Done jumps to the start
    // plus 25. Taking the maximum keeps Done from going back and Planned from falling below it.
    Progress.Done = std::max(Progress.Done, doneAtStart + planned);
    Progress.Planned = std::max(Progress.Planned, Progress.Done);
}

// --- parts -----------------------------------------------------------------------

TransferSteps TCommunicatie::writeScenePart()
{
    const int start = Progress.Done;
    if (!connected())
        co_return TransferResult::NotConnected;
    for (int offset = 0; offset < kSceneImageSize; offset += kReadBlock) {
        if (!readBlock('c', offset))
            co_return TransferResult::LinkLost;
        std::copy_n(m_link.InReport.begin() + 1, kReadBlock, SceneReadBack.begin() + offset);
        co_yield 0;
    }
    if (SceneReadBack != SceneImage) {
        int blocks = 0;
        for (int offset = 0; offset < kSceneImageSize; offset += kWriteBlock, ++blocks) {
            const int count = std::min(kWriteBlock, kSceneImageSize - offset);
            if (!sendBlock('C', offset, count, SceneImage.data(), kSceneImageSize)) {
                cutOff(ControllerTable::SceneTable, blocks);
                co_return TransferResult::LinkLost;
            }
            co_yield 0;
        }
        for (int offset = 0; offset < kSceneImageSize; offset += kReadBlock) {
            if (!readBlock('c', offset)) {
                lostBetweenTables();
                co_return TransferResult::LinkLost;
            }
            std::copy_n(m_link.InReport.begin() + 1, kReadBlock, SceneReadBack.begin() + offset);
            co_yield 0;
        }
    }
    completePart(start, scenePlan());
    co_return TransferResult::Done;
}

TransferSteps TCommunicatie::sendSunPart()
{
    if (!connected())
        co_return TransferResult::NotConnected;
    int blocks = 0;
    for (int offset = 0; offset < kSunTableSize; offset += kWriteBlock, ++blocks) {
        const int count = std::min(kWriteBlock, kSunTableSize - offset);
        if (!sendBlock('E', offset, count, m_sunTable.data(), kSunTableSize)) {
            cutOff(ControllerTable::SunTable, blocks);
            co_return TransferResult::LinkLost;
        }
        co_yield 0;
    }
    co_return TransferResult::Done;
}

TransferSteps TCommunicatie::sendTimerPart()
{
    if (!connected())
        co_return TransferResult::NotConnected;
    const int length = TimerImageLength();
    int blocks = 0;
    for (int offset = 0; offset < length; offset += kWriteBlock, ++blocks) {
        if (!sendBlock('P', offset, kWriteBlock, TimerImage.data(), kTimerImageSize)) {
            cutOff(ControllerTable::TimerProgram, blocks);
            co_return TransferResult::LinkLost;
        }
        co_yield 0;
    }
    co_return TransferResult::Done;
}

TransferSteps TCommunicatie::sendConfigurationPart()
{
    if (!connected())
        co_return TransferResult::NotConnected; // the images were built all the same
    for (auto part : {&TCommunicatie::writeScenePart, &TCommunicatie::sendSunPart, &TCommunicatie::sendTimerPart}) {
        TransferSteps steps = (this->*part)();
        while (steps.step())
            co_yield 0;
        if (steps.result() != TransferResult::Done)
            co_return steps.result();
    }
    m_link.NoteWholeSend();
    co_return TransferResult::Done;
}

TransferSteps TCommunicatie::verifyPart()
{
    const int start = Progress.Done;
    const int planned = verifyPlan();
    if (!connected())
        co_return TransferResult::NotConnected;

    for (int offset = 0; offset < kSceneImageSize; offset += kReadBlock) {
        if (!readBlock('c', offset))
            co_return TransferResult::LinkLost;
        std::copy_n(m_link.InReport.begin() + 1, kReadBlock, SceneReadBack.begin() + offset);
        co_yield 0;
    }
    if (SceneReadBack != SceneImage) {
        completePart(start, planned);
        co_return TransferResult::Differs;
    }

    std::array<std::uint8_t, kSunTableSize> sunRead{};
    for (int offset = 0; offset < kSunTableSize; offset += kReadBlock) {
        if (!readBlock('e', offset))
            co_return TransferResult::LinkLost;
        const int count = std::min(kReadBlock, kSunTableSize - offset);
        std::copy_n(m_link.InReport.begin() + 1, count, sunRead.begin() + offset);
        co_yield 0;
    }
    if (sunRead != m_sunTable) {
        completePart(start, planned);
        co_return TransferResult::Differs;
    }

    std::array<std::uint8_t, kTimerImageSize> readBack{};
    bool marker = false;
    for (int offset = 0; offset < kTimerReadBackEnd && !marker; offset += kReadBlock) {
        if (!readBlock('p', offset))
            co_return TransferResult::LinkLost;
        marker = takeTimerBlock(readBack, m_link.InReport, offset);
        co_yield 0;
    }
    completePart(start, planned);
    co_return readBack == TimerImage ? TransferResult::Done : TransferResult::Differs;
}

TransferSteps TCommunicatie::executeScenePart(int index)
{
    if (!connected())
        co_return TransferResult::NotConnected;
    HidReport& out = m_link.OutReport;
    out.fill(0);
    out[1] = 'S';
    out[2] = static_cast<std::uint8_t>(index);
    if (!m_link.WriteReport(out)) {
        lostBetweenTables(); // after a scene table this same run rewrote
        co_return TransferResult::LinkLost;
    }
    ++Progress.Done;
    co_return TransferResult::Done;
}

// --- steps and the synchronous forms ---------------------------------------------

TransferSteps TCommunicatie::SendConfigurationSteps()
{
    prepare(true, true, true);
    Progress.Planned += scenePlan() + kSunWrites + timerWritePlan();
    return sendConfigurationPart();
}

TransferSteps TCommunicatie::VerifyControllerSteps()
{
    prepare(true, true, true);
    Progress.Planned += verifyPlan();
    return verifyPart();
}

TransferSteps TCommunicatie::WriteSceneImageSteps()
{
    prepare(true, false, false);
    Progress.Planned += scenePlan();
    return writeScenePart();
}

TransferSteps TCommunicatie::SendTimerImageSteps()
{
    prepare(false, false, true);
    Progress.Planned += timerWritePlan();
    return sendTimerPart();
}

TransferSteps TCommunicatie::SendSunTableSteps()
{
    prepare(false, true, false);
    Progress.Planned += kSunWrites;
    return sendSunPart();
}

TransferSteps TCommunicatie::ExecuteSceneSteps(int index)
{
    Progress.Planned += 1;
    return executeScenePart(index);
}

TransferResult TCommunicatie::SendConfiguration()
{
    return logged("send configuration", SendConfigurationSteps().run());
}

TransferResult TCommunicatie::VerifyController()
{
    return logged("verify", VerifyControllerSteps().run());
}

TransferResult TCommunicatie::WriteSceneImage()
{
    return logged("scene table", WriteSceneImageSteps().run());
}

TransferResult TCommunicatie::SendTimerImage()
{
    return logged("timer program", SendTimerImageSteps().run());
}

TransferResult TCommunicatie::SendSunTable()
{
    return logged("sun table", SendSunTableSteps().run());
}

TransferResult TCommunicatie::ExecuteScene(int index)
{
    return logged("execute scene", ExecuteSceneSteps(index).run());
}

// Both step objects are taken by value and so live as long as this coroutine does. When the first
// fails, the second is never stepped, though its reports stay in Planned.
TransferSteps Then(TransferSteps first, TransferSteps second)
{
    while (first.step())
        co_yield 0;
    if (first.result() != TransferResult::Done)
        co_return first.result();
    while (second.step())
        co_yield 0;
    co_return second.result();
}

TCommunicatie::VerifyResult TCommunicatie::VerifyEach()
{
    // The result of run() can be dropped: LastCompare.Outcome carries it, also for NotConnected,
    // its default.
    CompareEachSteps().run();
    return LastCompare;
}

TransferSteps TCommunicatie::CompareEachSteps()
{
    prepare(true, true, true);
    Progress.Planned += kSceneReads + kSunReads + std::min(kTimerReads, 5 * timerActionCount() / kReadBlock + 1);
    return comparePart();
}

TransferSteps TCommunicatie::comparePart()
{
    LastCompare = VerifyResult{};
    const auto expectedSun = m_sunTable;
    if (!connected())
        co_return TransferResult::NotConnected;
    const auto lost = [this] {
        LastCompare.Outcome = TransferResult::LinkLost;
        return TransferResult::LinkLost;
    };

    ControllerTables read;
    for (int offset = 0; offset < kSceneImageSize; offset += kReadBlock) {
        if (!readBlock('c', offset))
            co_return lost();
        std::copy_n(m_link.InReport.begin() + 1, kReadBlock, SceneReadBack.begin() + offset);
        co_yield 0;
    }
    read.SceneTable = SceneReadBack;
    for (int offset = 0; offset < kSunTableSize; offset += kReadBlock) {
        if (!readBlock('e', offset))
            co_return lost();
        const int count = std::min(kReadBlock, kSunTableSize - offset);
        std::copy_n(m_link.InReport.begin() + 1, count, read.SunTable.begin() + offset);
        co_yield 0;
    }
    bool marker = false;
    for (int offset = 0; offset < kTimerReadBackEnd && !marker; offset += kReadBlock) {
        if (!readBlock('p', offset))
            co_return lost();
        marker = takeTimerBlock(read.TimerProgram, m_link.InReport, offset);
        co_yield 0;
    }
    LastRead = read;
    LastCompare = compareBuilt(read, expectedSun);
    m_link.NoteCompared(LastCompare.SceneTable, LastCompare.SunTable, LastCompare.TimerProgram);
    co_return LastCompare.Outcome;
}

TCommunicatie::VerifyResult TCommunicatie::CompareWith(const ControllerTables& held)
{
    BuildSceneImage();
    tsunrise sun;
    BuildSunTable(sun, m_store.Location);
    EncodeTimerImage();
    return compareBuilt(held, sun.SunTable);
}

TCommunicatie::VerifyResult TCommunicatie::compareBuilt(const ControllerTables& held,
                                                        const std::array<std::uint8_t, kSunTableSize>& expectedSun) const
{
    VerifyResult result;
    result.SceneTable = held.SceneTable == SceneImage;
    result.SunTable = held.SunTable == expectedSun;
    result.TimerProgram = held.TimerProgram == TimerImage;
    result.Complete = true;
    result.Outcome = result.allEqual() ? TransferResult::Done : TransferResult::Differs;
    return result;
}

TransferResult TCommunicatie::SendDirectCommand(std::int32_t code, std::uint8_t commandByte)
{
    return SendReceiverCommand(m_link, code, commandByte);
}

TransferResult SendReceiverCommand(THidLink& link, std::int32_t code, std::uint8_t commandByte)
{
    if (!link.DeviceConnected || !link.CurrentHidDevice)
        return TransferResult::NotConnected;
    HidReport& out = link.OutReport;
    out.fill(0);
    out[1] = 'Z';
    out[2] = static_cast<std::uint8_t>(code & 0xFF);
    out[3] = commandByte;
    out[4] = 5;
    return link.WriteReport(out) ? TransferResult::Done : TransferResult::LinkLost;
}

void PostReceiverCommand(THidLink& link, std::int32_t code, std::uint8_t commandByte, QObject* context,
                         std::function<void(TransferResult)> done)
{
    link.Post([&link, code, commandByte, context, done = std::move(done)] {
        const TransferResult result = SendReceiverCommand(link, code, commandByte);
        if (done)
            QMetaObject::invokeMethod(context, [done, result] { done(result); }, Qt::AutoConnection);
    });
}

std::uint8_t TCommunicatie::ReceiverCommandByte(bool isCodeWheel, int command)
{
    // Bit 0 marks a self-learning receiver: off becomes 0 or 1, and on becomes 34 or 35.
    const std::uint8_t selfLearning = isCodeWheel ? 0 : 1;
    if (command <= 0)
        return selfLearning;
    if (command >= 17)
        return static_cast<std::uint8_t>(34 | selfLearning);
    // Level 1 gives 3 and level 16 gives 33, just below the values for on. Bit 0 is set here
    // whatever isCodeWheel says.
    return static_cast<std::uint8_t>(2 * command + 1); // dimmers are always self-learning
}

std::uint8_t TCommunicatie::LearnCommandByte(bool isDimmable)
{
    // The values ReceiverCommandByte gives for a self-learning receiver: 2 * 8 + 1 = 17 and 34 + 1
    // = 35.
    return isDimmable ? 17 : 35;
}
