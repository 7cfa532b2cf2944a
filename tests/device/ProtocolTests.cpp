/*
 * Fixes the bytes that travel between the program and the controller: the scene table, the sun
 * table, the timer program and the direct commands. TCommunicatie builds images from the store and
 * sends them in blocks of 60 bytes, while tables are read back in blocks of 64 and compared with a
 * newly built image. The tests look at the images, at the reports the simulated controller
 * received and at its memory. The fixture connects first and clears the received list, so indexes
 * into it start at the first report of the transfer under test.
 */
#include "DeviceTestSupport.h"
#include "support/TimerActions.h"

#include "device/Communicatie.h"
#include "device/SunTableTransfer.h"

namespace {

QString RecordHex(const std::array<std::uint8_t, 5>& r)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(r.data()), 5).toHex(' '));
}

class Protocol : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        TLoadSave& s = holder.store;
        s.Rooms[0].Name = QStringLiteral("Kitchen");
        DeviceRecord& wheel = s.Rooms[0].Devices[0];
        // The two devices are the two kinds of receiver. The first is set by code wheel and has
        // code 25; the second is self-learning and sets the low bit of its command byte.
        wheel.Name = QStringLiteral("Lamp");
        wheel.IsCodeWheel = 1;
        wheel.Code = 0x25;
        DeviceRecord& dimmer = s.Rooms[0].Devices[1];
        dimmer.Name = QStringLiteral("Dimmer");
        dimmer.IsCodeWheel = 0;
        dimmer.IsDimmable = 1;
        dimmer.Code = 0x107; // only the low byte travels
        controller = &addController();
        start();
        // Removes the clock and address reports of the detection, so that counts and indexes below
        // start at zero.
        controller->Received.clear();
    }

    // Month, day, hour and minute together repeat only after 840 steps, the least common multiple
    // of 12, 28, 24 and 60. Up to that number all actions differ and AddIfAbsent adds each of
    // them.
    void addActions(int n)
    {
        for (int i = 0; i < n; ++i)
            store().TimerActions.AddIfAbsent(TimerAction(0, 0, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 17));
    }

    TLoadSave& store() { return holder.store; }
    TCommunicatie comm() { return TCommunicatie(link, holder.store); }

    StoreHolder holder;
    SimulatedController* controller = nullptr;
};

TEST_F(Protocol, TimerRecordsPackTheirFieldsBitByBit)
{
    struct Case {
        const char* what;
        ProgAktiePtr action;
        const char* bytes;
    };
    // Fields are packed from the lowest bit up: sun, scene, minute (6 bits), hour (5), month (4),
    // day (8), random, self-learning, command (5), and a byte for the code. In the first row
    // minute 30 shifted by two gives 78, and month 13, every month, is stored as 0. Day 162 is 128
    // + 32 + 2, a weekday mask; shifted by one it gives 44 and spills its top bit into the next
    // byte, where command 17 adds 88 to make 89. For a scene the last byte is the room index less
    // 17, so 20 gives 3.
    const Case cases[] = {
        {"weekly Mon+Fri 07:30 every month, code wheel on", TimerAction(0, 0, 13, 162, 7, 30, 17), "78 07 44 89 25"},
        {"15 min before sunset, 1 March, off, scene 3", TimerAction(20, 0, 3, 1, 0, 0, 0).Sun(165), "3f 63 02 00 03"},
        {"self-learning dim 5, 31 December 23:59, random", TimerAction(0, 1, 12, 31, 23, 59, 5).Random(),
         "ec 97 3f 2e 07"},
        {"every day in February at 00:00, off", TimerAction(0, 0, 2, 255, 0, 0, 0), "00 40 fe 01 25"},
        {"scene 16 at 12:00, no command", TimerAction(32, 0, 13, 255, 12, 0, 18), "02 0c fe 91 0f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordHex(TCommunicatie::EncodeTimerRecord(*c.action, store())), QString::fromLatin1(c.bytes))
            << c.what;
}

// Encoding a sun action also writes the result back into its Hour and Minute, so the action is
// changed and not just read.
TEST_F(Protocol, SunOffsetsBecomeSunCodeAndMinutesInTheAction)
{
    struct Case {
        int offset;
        bool sun;
        int hour;
        int minute;
    };
    // Hour becomes a code and Minute the distance. 1 to 59 give code 2 and 60 less the offset; 60
    // to 119 give code 0 and the offset less 60. 121 to 179 give code 3 and 180 less the offset,
    // so 165 is 3 and 15; 180 to 239 give code 1 and the offset less 180. 0, 120 and 240 are no
    // sun offsets and leave 9:45 as it was.
    const Case cases[] = {{1, true, 2, 59},    {30, true, 2, 30},  {59, true, 2, 1},   {60, true, 0, 0},
                          {119, true, 0, 59},  {120, false, 9, 45}, {121, true, 3, 59}, {179, true, 3, 1},
                          {180, true, 1, 0},   {239, true, 1, 59}, {240, false, 9, 45}, {0, false, 9, 45}};
    for (const Case& c : cases) {
        ProgAktiePtr a = TimerAction(0, 0, 1, 1, 9, 45, 17).Sun(c.offset);
        const auto r = TCommunicatie::EncodeTimerRecord(*a, store());
        EXPECT_EQ(a->Hour, c.hour) << "offset " << c.offset;
        EXPECT_EQ(a->Minute, c.minute) << "offset " << c.offset;
        EXPECT_EQ((r[0] & 1) != 0, c.sun) << "offset " << c.offset;
        EXPECT_EQ(r[0] >> 2, c.minute) << "offset " << c.offset;
        EXPECT_EQ(r[1] & 0x1F, c.hour) << "offset " << c.offset;
    }
}

// A sun action's first encoding changes the fields it is sorted by; the program a later
// compare expects (from a copy of the house, as the controller check makes) must still be the
// one that went.
TEST_F(Protocol, AProgramWithSunActionsComparesEqualAfterItIsSent)
{
    store().TimerActions.AddIfAbsent(TimerAction(0, 0, 13, 1, 23, 30, 17));
    // Offset 195 turns hour 24 into 1:15, and 45 turns 6:00 into 2:15. Both then lie before the
    // 23:30 action, although hour 24 came after it.
    store().TimerActions.AddIfAbsent(TimerAction(0, 0, 13, 1, 24, 0, 0).Sun(195));
    store().TimerActions.AddIfAbsent(TimerAction(0, 0, 13, 1, 6, 0, 17).Sun(45));
    ASSERT_EQ(comm().SendConfiguration(), TransferResult::Done);
    const std::unique_ptr<TLoadSave> copy = store().Snapshot();
    TCommunicatie check(link, *copy);
    const TCommunicatie::VerifyResult result = check.VerifyEach();
    EXPECT_TRUE(result.TimerProgram);
    EXPECT_EQ(result.Outcome, TransferResult::Done);
}

// Code and receiver kind are looked up through both indexes, so these are checked first. A record
// without a device keeps its place but carries code 0 and a clear self-learning bit.
TEST_F(Protocol, AnActionOnAMissingDeviceNeverReadsOutsideTheRooms)
{
    for (const auto& [room, device] : {std::pair{-1, -1}, {16, 0}, {0, 16}, {0, -1}, {16, 16}}) {
        const auto r = TCommunicatie::EncodeTimerRecord(*TimerAction(room, device, 1, 1, 1, 1, 17), store());
        EXPECT_EQ(r[4], 0) << room << "/" << device;
        EXPECT_EQ(r[3] & 4, 0) << room << "/" << device;
    }
}

TEST_F(Protocol, AnEmptyTimerListSendsOneBlockWithTheEndMarker)
{
    TCommunicatie c = comm();
    c.SendTimerImage();
    ASSERT_EQ(controller->Received.size(), 1u);
    // After the letter 50 come the offset, low byte first, the length 3C (60) and the data. F0
    // ends the program; it has to be sent even for an empty list so that the controller does not
    // keep running its old one.
    EXPECT_EQ(Hex(controller->Received[0]), Hex(Report("00 50 00 00 3C F0")));
}

TEST_F(Protocol, TwelveActionsTravelInTwoBlocks)
{
    addActions(12);
    TCommunicatie c = comm();
    c.SendTimerImage();
    EXPECT_EQ(c.TimerImageLength(), 61);
    ASSERT_EQ(Letters(controller->Received), "PP");
    const HidReport& second = controller->Received[1];
    // 12 records fill the first block exactly and push the marker to byte 60, which is the start
    // of a second block. The length stays 60 although one byte matters.
    EXPECT_EQ(Hex(second), Hex(Report("00 50 3C 00 3C F0")));
    const HidReport& first = controller->Received[0];
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(first[4], 60);
    EXPECT_TRUE(std::equal(first.begin() + 5, first.end(), c.TimerImage.begin()));
}

// Building the image sorts the list itself. The action for device 1 is added first and still ends
// up second, in the image and in the store.
TEST_F(Protocol, TheTimerImageIsSentInSortKeyOrderAndTheListStaysSorted)
{
    store().TimerActions.AddIfAbsent(TimerAction(0, 1, 5, 1, 8, 0, 3));
    store().TimerActions.AddIfAbsent(TimerAction(0, 0, 5, 1, 8, 0, 17));
    TCommunicatie c = comm();
    c.EncodeTimerImage();
    EXPECT_EQ(c.TimerImage[4], 0x25); // device 0 first
    EXPECT_EQ(c.TimerImage[9], 0x07);
    EXPECT_EQ(c.TimerImage[10], 0xF0);
    EXPECT_EQ(store().TimerActions.All[0].Aktie->DeviceIndex, 0);
}

TEST_F(Protocol, ThreeHundredActionsFillTheImageAndVerify)
{
    addActions(300);
    TCommunicatie c = comm();
    c.SendTimerImage();
    EXPECT_EQ(c.TimerImageLength(), 1501);
    ASSERT_EQ(controller->Received.size(), 26u);
    // 300 records and the marker are 1501 bytes, so 25 full blocks are followed by one at offset
    // 1500, hex 05DC, that carries just the marker.
    EXPECT_EQ(Hex(controller->Received.back()), Hex(Report("00 50 DC 05 3C F0")));
    // VerifyController compares all three tables, so the other two must be sent as well before it
    // can answer Done.
    c.WriteSceneImage();
    c.SendSunTable();
    EXPECT_EQ(comm().VerifyController(), TransferResult::Done);
}

TEST_F(Protocol, SceneItemsCarryCodeCommandAndReceiverKind)
{
    SceneRecord& s0 = store().Scenes[0];
    s0.Items[0] = {0, 0, 17};
    s0.Items[1] = {0, 1, 5};
    s0.Items[2] = {0, 0, 0};
    s0.Items[3] = {-1, -1, 0};
    s0.Items[4] = {0, 0, 17}; // after the end: not sent
    store().Scenes[1].Items[0] = {-1, -1, 0};
    store().Scenes[2].Items[0] = {0, 1, 17};
    TCommunicatie c = comm();
    c.BuildSceneImage();
    const QByteArray image(reinterpret_cast<const char*>(c.SceneImage.data()), kSceneImageSize);
    // An item is its code followed by 80 plus twice the command, with 1 more for a self-learning
    // receiver. Command 17 gives A2 for the code wheel and A3 for the dimmer, and command 5 gives
    // 8B. The 80 also keeps command 0 distinct from the zero bytes of an unused place.
    EXPECT_EQ(image.mid(0, 8).toHex(' '), QByteArray("25 a2 07 8b 25 80 00 00"));
    EXPECT_EQ(image.mid(8, 24), QByteArray(24, '\0'));
    EXPECT_EQ(image.mid(32, 32), QByteArray(32, '\0'));
    // Each scene takes 32 bytes, so scene 2 starts at 64 even though scene 1 is empty.
    EXPECT_EQ(image.mid(64, 4).toHex(' '), QByteArray("07 a3 00 00"));
}

TEST_F(Protocol, AnItemWhoseDeviceIsGoneIsNeverSent)
{
    // Device 2 of room 0 and room 3 hold nothing (a file from elsewhere, or a missed removal).
    SceneRecord& s0 = store().Scenes[0];
    s0.Items[0] = {0, 2, 17};
    s0.Items[1] = {0, 1, 5};
    s0.Items[2] = {3, 0, 17};
    s0.Items[3] = {0, 0, 0};
    s0.Items[4] = {-1, -1, 0};
    store().Scenes[1].Items[0] = {3, 0, 17};
    store().Scenes[1].Items[1] = {-1, -1, 0};
    TCommunicatie c = comm();
    c.BuildSceneImage();
    const QByteArray image(reinterpret_cast<const char*>(c.SceneImage.data()), kSceneImageSize);
    // The items that remain move up and leave no gap, since a zero pair would look like the end of
    // the scene.
    EXPECT_EQ(image.mid(0, 6).toHex(' '), QByteArray("07 8b 25 80 00 00"));
    // Scene 1 had just the one item without a device, so its whole block stays zero.
    EXPECT_EQ(image.mid(32, 32), QByteArray(32, '\0'));
}

TEST_F(Protocol, TheSceneTableIsWrittenOnlyWhenItDiffers)
{
    store().Scenes[0].Items[0] = {0, 0, 17};
    comm().WriteSceneImage();
    std::string expected(8, 'c');
    // The table is 512 bytes: 8 reads of 64, then 9 writes of up to 60, then 8 reads to check what
    // was stored.
    expected += std::string(9, 'C') + std::string(8, 'c');
    ASSERT_EQ(Letters(controller->Received), expected);
    for (int i = 0; i < 8; ++i) {
        const int offset = 64 * i;
        const QByteArray request = QStringLiteral("00 63 %1 %2")
                                       .arg(offset & 0xFF, 2, 16, QLatin1Char('0'))
                                       .arg(offset >> 8, 2, 16, QLatin1Char('0'))
                                       .toLatin1();
        EXPECT_EQ(Hex(controller->Received[static_cast<std::size_t>(i)]), Hex(Report(request.constData())));
    }
    // Writes stand at 8 to 16 in the list. The last starts at 8 times 60, which is 480 or hex
    // 01E0, and carries the remaining 32 bytes.
    const HidReport& last = controller->Received[16];
    EXPECT_EQ(last[2], 0xE0);
    EXPECT_EQ(last[3], 0x01);
    EXPECT_EQ(last[4], 32);
    EXPECT_EQ(controller->Received[15][4], 60);
    EXPECT_EQ(controller->SceneMemory[0], 0x25);
    EXPECT_EQ(controller->SceneMemory[1], 0xA2);

    // A second call finds the same contents and stops after reading, which spares the controller
    // needless writes.
    const std::size_t before = controller->Received.size();
    comm().WriteSceneImage();
    EXPECT_EQ(Letters(controller->Received, before), std::string(8, 'c'));
}

TEST_F(Protocol, TheSunTableTravelsInThreeBlocksAndIsReadBackInThree)
{
    tsunrise sun;
    // Different values throughout, so a block stored at the wrong offset would show up in the
    // comparison.
    for (int i = 0; i < kSunTableSize; ++i)
        sun.SunTable[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    WriteSunTable(sun, link);
    ASSERT_EQ(Letters(controller->Received), "EEE");
    EXPECT_EQ(Hex(controller->Received[0]).left(15), QStringLiteral("00 45 00 00 3c "));
    // Fifteen characters are the first five bytes: 00, the letter, the offset and the length. The
    // table has 144 bytes, so the blocks carry 60, 60 and 24 (hex 18).
    EXPECT_EQ(Hex(controller->Received[1]).left(15), QStringLiteral("00 45 3c 00 3c "));
    EXPECT_EQ(Hex(controller->Received[2]),
              Hex(Report("00 45 78 00 18 79 7a 7b 7c 7d 7e 7f 80 81 82 83 84 85 86 87 88 89 8a 8b 8c 8d 8e 8f 90")));

    tsunrise back;
    ASSERT_TRUE(ReadSunTable(back, link));
    EXPECT_EQ(Letters(controller->Received, 3), "eee");
    // Reading uses steps of 64, so the third request asks for offset 128, unlike the third write
    // at 120.
    EXPECT_EQ(Hex(controller->Received[5]), Hex(Report("00 65 80 00")));
    EXPECT_EQ(back.SunTable, sun.SunTable);
}

TEST_F(Protocol, SendConfigurationSendsScenesSunAndTimersInThatOrder)
{
    addActions(3);
    comm().SendConfiguration();
    // No 'C' appears because the empty scenes already match the controller's empty table; three
    // actions fit in one 'P' block.
    EXPECT_EQ(Letters(controller->Received), std::string(8, 'c') + "EEEP");
    EXPECT_EQ(comm().VerifyController(), TransferResult::Done);
}

TEST_F(Protocol, VerifyFindsOneDifferingTimerRecordAndSaysWhichTable)
{
    addActions(13);
    comm().SendConfiguration();
    ASSERT_EQ(comm().VerifyController(), TransferResult::Done);
    // Flips the lowest day bit of record 7, a single bit that the comparison still has to find.
    controller->TimerMemory[5 * 7 + 2] ^= 0x02;
    EXPECT_EQ(comm().VerifyController(), TransferResult::Differs);
    const TCommunicatie::VerifyResult r = comm().VerifyEach();
    EXPECT_TRUE(r.Complete);
    EXPECT_TRUE(r.SceneTable);
    EXPECT_TRUE(r.SunTable);
    EXPECT_FALSE(r.TimerProgram);
}

// Reading ends with the block that holds the marker, so that the unused rest of the program memory
// costs no time.
TEST_F(Protocol, TheTimerReadBackStopsAtTheEndMarker)
{
    addActions(12); // marker at 60, inside the first read block
    comm().SendConfiguration();
    controller->Received.clear();
    comm().VerifyController();
    EXPECT_EQ(Letters(controller->Received), std::string(8, 'c') + "eee" + "p");

    store().TimerActions.AddIfAbsent(TimerAction(0, 0, 1, 1, 1, 1, 17)); // marker at 65
    comm().SendTimerImage();
    controller->Received.clear();
    EXPECT_EQ(comm().VerifyController(), TransferResult::Done);
    // The marker at 65 lies past the first 64 bytes, so a second request for offset 64 (hex 40)
    // follows. The 8 scene and 3 sun requests come first, which puts it at index 12.
    EXPECT_EQ(Letters(controller->Received, 11), "pp");
    EXPECT_EQ(Hex(controller->Received[12]), Hex(Report("00 70 40 00")));
}

TEST_F(Protocol, AMarkerByteOffARecordBoundaryDoesNotEndTheReadBack)
{
    // Day 120 (never valid, but encoded unchanged) packs into 0xF0 at byte 2 of the record.
    store().TimerActions.AddIfAbsent(TimerAction(0, 0, 1, 120, 1, 1, 17));
    comm().SendConfiguration();
    ASSERT_EQ(controller->TimerMemory[2], 0xF0);
    // The search for the marker looks only where a record could start. There F0 is unambiguous, as
    // a first byte with minute 59 and both flags set reaches no more than EF.
    EXPECT_EQ(comm().VerifyController(), TransferResult::Done);
}

TEST_F(Protocol, DirectCommandsAndTheirCommandBytes)
{
    TCommunicatie c = comm();
    EXPECT_EQ(c.ExecuteScene(3), TransferResult::Done);
    EXPECT_EQ(c.SendDirectCommand(0x125, TCommunicatie::ReceiverCommandByte(true, 17)), TransferResult::Done);
    ASSERT_EQ(controller->Received.size(), 2u);
    EXPECT_EQ(Hex(controller->Received[0]), Hex(Report("00 53 03")));
    // Of code 125 only the low byte 25 is sent, and 22 is the command byte for 17 on a code wheel.
    EXPECT_EQ(Hex(controller->Received[1]), Hex(Report("00 5A 25 22 05")));

    struct Case {
        bool wheel;
        int command;
        int byte;
    };
    // The byte is twice the command, plus 1 for a self-learning receiver: 17 gives 34 or 35.
    for (const Case& k : {Case{true, 0, 0}, Case{false, 0, 1}, Case{true, 17, 34}, Case{false, 17, 35},
                          Case{false, 1, 3}, Case{false, 8, 17}, Case{false, 16, 33}})
        EXPECT_EQ(TCommunicatie::ReceiverCommandByte(k.wheel, k.command), k.byte) << k.wheel << " " << k.command;
    // The learn bytes do not share one command: 35 is command 17 for a self-learning receiver, but
    // 17 is not the 34 that the code wheel gets for it.
    EXPECT_EQ(TCommunicatie::LearnCommandByte(true), 17);
    EXPECT_EQ(TCommunicatie::LearnCommandByte(false), 35);
}

TEST_F(Protocol, NothingTravelsWhileNotConnectedButTheImagesAreStillBuilt)
{
    // The device stays open; clearing the flag alone must be enough to hold back every report.
    link.DeviceConnected = false;
    addActions(2);
    store().Scenes[0].Items[0] = {0, 0, 17};
    TCommunicatie c = comm();
    EXPECT_EQ(c.SendConfiguration(), TransferResult::NotConnected);
    EXPECT_EQ(c.ExecuteScene(1), TransferResult::NotConnected);
    EXPECT_EQ(c.VerifyController(), TransferResult::NotConnected);
    EXPECT_TRUE(controller->Received.empty());
    // Both images are built before the connection is checked: two timer records put the marker at
    // byte 10, and the scene item has its command byte.
    EXPECT_EQ(c.TimerImage[10], 0xF0);
    EXPECT_EQ(c.SceneImage[1], 0xA2);
}

} // namespace
