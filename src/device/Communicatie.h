#pragma once

#include "device/ControllerHouse.h"
#include "device/TransferResult.h"
#include "device/TransferSteps.h"
#include "sun/Sunrise.h"

#include <array>
#include <functional>
#include <optional>
#include <cstdint>

class QObject;
class THidLink;
class TLoadSave;
class ProgAktie;
struct DeviceRecord;

inline constexpr int kTimerImageSize = 1501; // 300 records of 5 bytes and the end marker
inline constexpr int kSceneImageSize = 512;
inline constexpr std::uint8_t kTimerEndMarker = 0xF0;

// The three tables as a compare read them from the controller (the timer program up to its
// end marker, zeros after it).
struct ControllerTables {
    std::array<std::uint8_t, kSceneImageSize> SceneTable{};
    std::array<std::uint8_t, kSunTableSize> SunTable{};
    std::array<std::uint8_t, kTimerImageSize> TimerProgram{};
};

// The controller's three tables and direct commands, for one user action: create it, use
// it, drop it.
class TCommunicatie {
public:
    // On the program's link and store.
    TCommunicatie();
    TCommunicatie(THidLink& link, TLoadSave& store);

    std::array<std::uint8_t, kTimerImageSize> TimerImage{};
    std::array<std::uint8_t, kSceneImageSize> SceneImage{};
    std::array<std::uint8_t, kSceneImageSize> SceneReadBack{};
    int TimerRecordCount = 0; // records in TimerImage after EncodeTimerImage
    // Reports of this object's transfers so far, of those its step objects plan.
    TransferProgress Progress;
    // The table whose write was cut off after some of its blocks had gone: the controller
    // now holds part of the new table and part of the old one.
    std::optional<ControllerTable> PartlyWritten;
    // Whether any block of any table went (the controller no longer holds what it did).
    bool WroteAnything = false;

    // The images are built also when no controller is connected; the transfers then send
    // nothing and answer NotConnected. A controller lost part-way gives LinkLost.
    void EncodeTimerImage();
    TransferResult SendTimerImage();
    void BuildSceneImage();
    TransferResult ReadSceneImage();
    // Done also when the controller already held the table (nothing is written then).
    TransferResult WriteSceneImage();
    TransferResult ExecuteScene(int index);
    TransferResult SendSunTable();
    // Done when the three tables equal what the configuration would send, Differs when
    // they were read and one does not.
    TransferResult VerifyController();
    // WriteSceneImage, SendSunTable, SendTimerImage; stops at the first that fails.
    TransferResult SendConfiguration();

    // The same transfers as steps for TTransferJob; each adds its reports to Progress.Planned
    // when it is made. Combine them with Then. The images are built from the store when the
    // steps are made, on the caller's thread: the steps may run on the link's device thread,
    // and the store belongs to the window.
    TransferSteps SendConfigurationSteps();
    TransferSteps VerifyControllerSteps();
    TransferSteps WriteSceneImageSteps();
    TransferSteps SendTimerImageSteps();
    TransferSteps SendSunTableSteps();
    TransferSteps ExecuteSceneSteps(int index);

    // Which tables equal what the configuration would send; Complete is false when the
    // controller did not answer every read.
    struct VerifyResult {
        bool SceneTable = false;
        bool SunTable = false;
        bool TimerProgram = false;
        bool Complete = false;
        TransferResult Outcome = TransferResult::NotConnected; // as VerifyController answers
        bool allEqual() const { return Complete && SceneTable && SunTable && TimerProgram; }
    };
    VerifyResult VerifyEach();
    // The same as steps: reads all three tables (no early end at a difference), keeps the
    // result in LastCompare and tells the link what its controller holds.
    TransferSteps CompareEachSteps();
    VerifyResult LastCompare;
    // What the last compare read, once it read all three tables.
    ControllerTables LastRead;
    // The store's images compared with tables read earlier; nothing goes to the controller
    // and the link is not told.
    VerifyResult CompareWith(const ControllerTables& held);

    // 'Z': switch or dim one receiver now.
    TransferResult SendDirectCommand(std::int32_t code, std::uint8_t commandByte);
    // The receiver command byte for a device command (0 off, 1..16 dim level, 17 on).
    static std::uint8_t ReceiverCommandByte(bool isCodeWheel, int command);
    // What code learning sends: level 8 to a dimmer, on to a switch.
    static std::uint8_t LearnCommandByte(bool isDimmable);

    // The 5 bytes of one timer action; a sun-relative action gets its sun code and offset
    // minutes in Hour and Minute first.
    static std::array<std::uint8_t, 5> EncodeTimerRecord(ProgAktie& aktie, const TLoadSave& store);
    int TimerImageLength() const { return 5 * TimerRecordCount + 1; }

private:
    // Builds SceneImage, the sun table and TimerImage from the store, each once.
    void prepare(bool scene, bool sunTable, bool timer);
    bool sendBlock(char letter, int offset, int count, const std::uint8_t* data, int available);
    // A write of `table` ended early after `blocksSent` of its blocks: the controller knows
    // it holds another house from now on.
    void cutOff(ControllerTable table, int blocksSent);
    // The link went after every block of a table was written (during its read-back or
    // between tables): that table is whole, but the controller holds another house too.
    void lostBetweenTables();
    bool readBlock(char letter, int offset);
    bool readSceneImage();
    bool connected() const;

    // The parts the steps are made of; they count Progress.Done, not Planned.
    TransferSteps writeScenePart();
    TransferSteps sendSunPart();
    TransferSteps sendTimerPart();
    TransferSteps sendConfigurationPart();
    TransferSteps verifyPart();
    TransferSteps executeScenePart(int index);
    TransferSteps comparePart();
    // The images built from the store (expectedSun for the sun table) against `held`.
    VerifyResult compareBuilt(const ControllerTables& held, const std::array<std::uint8_t, kSunTableSize>& expectedSun) const;
    // Reports each part plans (a scene table write at most, a timer read-back up to its marker).
    int timerActionCount() const;
    static int scenePlan();
    int timerWritePlan() const;
    int verifyPlan() const;
    // A part that ended early counts its remaining reports as done.
    void completePart(int doneAtStart, int planned);

    THidLink& m_link;
    TLoadSave& m_store;
    bool m_sceneBuilt = false;
    bool m_sunBuilt = false;
    bool m_timerEncoded = false;
    std::array<std::uint8_t, kSunTableSize> m_sunTable{};
};

// 'Z' on `link`, on the caller's thread.
TransferResult SendReceiverCommand(THidLink& link, std::int32_t code, std::uint8_t commandByte);
// The same on the link's thread, so the window does not wait for the controller; `done` gets
// what it came to on the thread of `context`, which must outlive it. Without a device thread
// it all happens now.
void PostReceiverCommand(THidLink& link, std::int32_t code, std::uint8_t commandByte, QObject* context,
                         std::function<void(TransferResult)> done = {});

// `first`, then `second` when the first came to Done.
TransferSteps Then(TransferSteps first, TransferSteps second);
