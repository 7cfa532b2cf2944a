/*
 * Checks the reading of Intel HEX lines into a flash image. HexParse feeds in a table of good and
 * damaged files and compares the verdict, the message row and a piece of the fault's description.
 * The HexImage tests look at what the image then holds and what the result counts: byte order,
 * blank filling, data above the limit and line numbers. The last two read the embedded image
 * itself.
 */
#include "device/FirmwareUpdate.h"
#include "support/HexRecords.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// The checksum comes from HexRecord, so records with a wrong one have to be written out by hand in
// the tables.
QString Record(int address, int type, const QByteArray& data)
{
    return HexRecord(address, type, data);
}

const QString kEnd = QStringLiteral(":00000001FF");
// Its checksum is 76: the bytes 02 00 10 00 AB CD add up to 0x18A, and 0x100 - 0x8A is 0x76.
const QString kData = Record(0x10, 0, QByteArray::fromHex("ABCD"));

struct HexCase {
    const char* name;
    // Listed and reported by name, not as a dump of the bytes (which hold pointers).
    friend void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }
    QStringList lines;
    bool ok;
    // In the table 0 goes with success, 138 with data running beyond the flash and 139 with every
    // other fault.
    int messageRow;
    // Empty for images that are accepted; contains() then holds whatever the text is.
    const char* detail; // a part of the description of the fault
};

class HexParse : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexParse, AcceptsOnlyAWholeWellFormedImage)
{
    const HexCase& c = GetParam();
    std::vector<std::uint8_t> image;
    const HexParseResult result = readbuf(image, kFlashLimit, c.lines);
    EXPECT_EQ(result.Ok, c.ok) << result.Detail.toStdString();
    EXPECT_EQ(result.MessageRow, c.messageRow);
    EXPECT_TRUE(result.Detail.contains(QLatin1String(c.detail))) << result.Detail.toStdString();
    // The vector starts out empty; readbuf sizes it to kImageSize, for refused input too.
    EXPECT_EQ(image.size(), static_cast<std::size_t>(kImageSize));
}

// Several rows prove a rule through their neighbours. If the extended address 0001 were ignored,
// its record would land on kData at 0x10 and be refused as written twice. Segment 0700 moves
// 0x0FF0 to 0x7FF0, past the limit 0x7000, so no data is left below it. Segment 0010 adds 0x100,
// and 0x0FFF becomes 0x10FF. Once a record lies at or above the limit, a later one below it is
// refused, and checksums are still verified to the end.
INSTANTIATE_TEST_SUITE_P(
    Records, HexParse,
    ::testing::Values(
        HexCase{"PlainDataAndEnd", {kData, kEnd}, true, 0, ""},
        HexCase{"LastPairJustBelowTheLimit", {Record(0x6FFE, 0, QByteArray::fromHex("0102")), kEnd}, true, 0, ""},
        // Odd before it runs beyond: the pair could not be placed anywhere.
        HexCase{"PairStartingAt6FFF", {Record(0x6FFF, 0, QByteArray::fromHex("0102")), kEnd}, false, 139,
                "odd address 0x6fff"},
        HexCase{"TwoPairsFromTheLastWord", {Record(0x6FFE, 0, QByteArray::fromHex("01020304")), kEnd}, false, 138,
                "beyond"},
        HexCase{"RecordRunningPastTheFlash", {Record(0x6FF0, 0, QByteArray(32, '\x11')), kEnd}, false, 138, "beyond"},
        HexCase{"RecordsAtTheLimitEndTheImage",
                {kData, Record(0x7000, 0, QByteArray::fromHex("0102")), ":020000040030CA", Record(0, 0, "ab"), kEnd},
                true, 0, ""},
        HexCase{"ABadRecordAfterTheLimitIsStillRefused",
                {kData, Record(0x7000, 0, QByteArray::fromHex("0102")), ":02000000FFFF99", kEnd}, false, 139, "checksum"},
        HexCase{"DataBelowTheLimitAfterTheImageEnded",
                {kData, Record(0x7000, 0, QByteArray::fromHex("0102")), Record(0x20, 0, "ab"), kEnd}, false, 139,
                "after the image ended"},
        HexCase{"AnExtendedAddressIsApplied", {kData, ":020000040001F9", Record(0x10, 0, "ab"), kEnd}, true, 0, ""},
        HexCase{"AnAddressDigitSendingTheRestBeyondTheLimit",
                {kData, Record(0x7010, 0, "ab"), Record(0x20, 0, "cd"), kEnd}, false, 139, "after the image ended"},
        HexCase{"ASegmentAddressIsApplied", {":020000020700F5", Record(0x0FF0, 0, "ab"), kEnd}, false, 139,
                "no data below"},
        HexCase{"WrongChecksum", {":02001000ABCD00", kEnd}, false, 139, "checksum"},
        HexCase{"WrongEndChecksum", {kData, ":00000001FE"}, false, 139, "checksum"},
        HexCase{"NotHexadecimal", {":0200100GABCD00", kEnd}, false, 139, "not hexadecimal"},
        HexCase{"TruncatedRecord", {":02001000AB", kEnd}, false, 139, "announces 2"},
        HexCase{"CountDisagreesWithTheLength", {":03001000ABCD7F", kEnd}, false, 139, "announces 3"},
        HexCase{"SomethingAfterTheChecksum", {kData + "00", kEnd}, false, 139, "announces 2"},
        HexCase{"OddByteCount", {Record(0x20, 0, QByteArray::fromHex("010203")), kEnd}, false, 139, "odd"},
        HexCase{"ALostColon", {kData, kData.mid(1), kEnd}, false, 139, "does not start with ':'"},
        HexCase{"AChangedTypeIsNoDataRecord", {kData, Record(0x20, 3, "ab"), kEnd}, false, 139, "type 03"},
        HexCase{"EndRecordWithData", {kData, Record(0, 1, "ab")}, false, 139, "end record with data"},
        HexCase{"BlankLinesAndLineEndsAreAllowed", {"", kData + "\r", "  ", kEnd + "\r", ""}, true, 0, ""},
        HexCase{"OtherTextIsNot", {"; comment", kData, kEnd}, false, 139, "does not start"},
        HexCase{"EmptyFile", {""}, false, 139, "no end record"},
        HexCase{"PasswdFile", {"root:x:0:0:root:/root:/bin/bash"}, false, 139, "does not start"},
        HexCase{"OnlyTheEndRecord", {kEnd}, false, 139, "no data below"},
        HexCase{"CutBeforeItsEnd", {kData, Record(0x20, 0, "ab")}, false, 139, "no end record"},
        HexCase{"ARecordAfterTheEnd", {kData, kEnd, Record(0x20, 0, "ab")}, false, 139, "after the end record"},
        HexCase{"OddAddress", {Record(0x11, 0, QByteArray::fromHex("ABCD")), kEnd}, false, 139, "odd address 0x0011"},
        // The segment (0x0100) and the offset (0x0FFF) make the address that is refused.
        HexCase{"OddAddressThroughAnExtendedAddress", {":020000020010EC", Record(0x0FFF, 0, "ab"), kEnd}, false,
                139, "odd address 0x10ff"},
        // Above the flash nothing is placed: a single configuration byte at an odd address
        // (as assemblers write them) is counted, not refused.
        HexCase{"AnOddConfigurationByteAboveTheLimit",
                {kData, ":020000040030CA", Record(0x0001, 0, QByteArray::fromHex("0F")), kEnd}, true, 0, ""},
        HexCase{"TheSameRecordTwice", {kData, kData, kEnd}, false, 139, "two records write 0x0010"},
        HexCase{"ARecordReachingIntoTheNext",
                {Record(0x10, 0, QByteArray::fromHex("01020304")), Record(0x12, 0, "ab"), kEnd}, false, 139,
                "two records write 0x0012"},
        HexCase{"ALaterRecordOverAnEarlierOne",
                {Record(0x12, 0, "ab"), Record(0x10, 0, QByteArray::fromHex("01020304")), kEnd}, false, 139,
                "two records write 0x0012"},
        HexCase{"RecordsSideBySide", {Record(0x10, 0, "ab"), Record(0x12, 0, "cd"), kEnd}, true, 0, ""},
        HexCase{"AByteOrderMarkFirst", {QChar(0xFEFF) + kData, kEnd}, true, 0, ""},
        HexCase{"AByteOrderMarkReadAsLatin1", {QString::fromLatin1("\xEF\xBB\xBF") + kData, kEnd}, true, 0, ""},
        HexCase{"AByteOrderMarkLaterIsNoRecord", {kData, QChar(0xFEFF) + kEnd}, false, 139, "does not start"},
        HexCase{"CrOnlyLineEnds", {kData + "\r" + kEnd + "\r"}, true, 0, ""},
        HexCase{"CrLfLineEnds", {kData + "\r", kEnd + "\r"}, true, 0, ""},
        HexCase{"ABlankAfterTheChecksum", {kData + " ", kEnd}, false, 139, "hexadecimal digits"},
        HexCase{"ATabAfterTheChecksum", {kData, kEnd + "\t"}, false, 139, "hexadecimal digits"},
        HexCase{"ABlankBeforeTheCr", {kData + " \r" + kEnd}, false, 139, "hexadecimal digits"},
        HexCase{"BadRecordAfterGoodOnes",
                {Record(0, 0, QByteArray::fromHex("0102")), ":02001000ABCD00", Record(0x20, 0, "ab"), kEnd}, false, 139,
                "checksum"}),
    [](const ::testing::TestParamInfo<HexCase>& p) { return std::string(p.param.name); });

TEST(HexImage, StoresEachPairExchangedAndLeavesTheRestBlank)
{
    // Filled with zeros at full size, so the FF found below must come from readbuf.
    std::vector<std::uint8_t> image(kImageSize, 0x00);
    ASSERT_TRUE(readbuf(image, kFlashLimit, {Record(0x0010, 0, QByteArray::fromHex("ABCD1234")), kEnd}).Ok);
    // The two bytes of each pair change places: AB CD at 0x10 is stored as CD AB.
    EXPECT_EQ(image[0x10], 0xCD);
    EXPECT_EQ(image[0x11], 0xAB);
    EXPECT_EQ(image[0x12], 0x34);
    EXPECT_EQ(image[0x13], 0x12);
    EXPECT_EQ(image[0x0F], 0xFF);
    EXPECT_EQ(image[0x14], 0xFF);
    // The image reaches beyond the flash limit, and that part stays blank too.
    EXPECT_EQ(image[0x7000], 0xFF);
    // 0x10 to 0x13 lie in a single page of 128 bytes, and blank pages are not counted.
    EXPECT_EQ(CountProgrammedPages(image), 1);
}

TEST(HexImage, CountsTheDataAtAndAboveTheLimitThatIsNotWritten)
{
    std::vector<std::uint8_t> image;
    const HexParseResult result = readbuf(
        image, kFlashLimit,
        {kData, Record(0x7000, 0, QByteArray::fromHex("0102")), Record(0x7010, 0, QByteArray(16, '\x22')), kEnd});
    ASSERT_TRUE(result.Ok) << result.Detail.toStdString();
    // 2 bytes at 0x7000 and 16 at 0x7010 make 18. They are counted but not stored, as the blank
    // byte at the limit shows.
    EXPECT_EQ(result.BytesAboveLimit, 18);
    EXPECT_EQ(image[kFlashLimit], 0xFF);
    // The same vector is read into again; the count belongs to the result of one call and does not
    // add up.
    EXPECT_EQ(readbuf(image, kFlashLimit, {kData, kEnd}).BytesAboveLimit, 0);
}

TEST(HexImage, CountsLinesEndedByCrAlone)
{
    std::vector<std::uint8_t> image;
    const HexParseResult result = readbuf(image, kFlashLimit, {kData + "\r" + kData.left(9) + "\r" + kEnd + "\r"});
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.LineNumber, 2);
}

TEST(HexImage, StopsAtTheFirstBadRecordWithTheLineNumber)
{
    std::vector<std::uint8_t> image;
    const HexParseResult r = readbuf(image, kFlashLimit,
                                     {Record(0, 0, QByteArray::fromHex("0102")), ":02001000ABCD00",
                                      Record(0x100, 0, QByteArray::fromHex("0304")), kEnd});
    // Lines are counted from 1. Reading ends at the fault, so the good record for 0x100 is not
    // stored.
    EXPECT_EQ(r.LineNumber, 2);
    EXPECT_EQ(image[0x100], 0xFF); // nothing after the bad record
}

TEST(HexImage, EmbeddedImageParsesCleanly)
{
    const QStringList lines = EmbeddedFirmwareLines();
    ASSERT_FALSE(lines.isEmpty());
    std::vector<std::uint8_t> image;
    const HexParseResult r = readbuf(image, kFlashLimit, lines);
    EXPECT_TRUE(r.Ok) << "line " << r.LineNumber;
    EXPECT_GT(CountProgrammedPages(image), 0);
}

TEST(HexImage, DemoImageHasTheShapeOfTheRealOne)
{
    // The sizes and counts below describe the demo image alone.
    if (!EmbeddedFirmwareIsDemo())
        GTEST_SKIP() << "this build embeds another image";
    const QStringList lines = EmbeddedFirmwareLines();
    const int text = lines.join(QLatin1Char('\n')).size();
    EXPECT_GT(text, 12000);
    EXPECT_LT(text, 16000);
    int extended = 0;
    int highestEnd = 0;
    for (const QString& line : lines) {
        // Counted from 0, characters 7 and 8 hold the record type, after the colon, two digits of
        // count and four of address.
        if (line.mid(7, 2) == QLatin1String("02"))
            ++extended;
        // Address plus byte count gives the end of a record: 2 bytes at 0x6FFE end at 0x7000. The
        // address is the record's own field, without any base from the extended record.
        if (line.startsWith(QLatin1Char(':')) && line.mid(7, 2) == QLatin1String("00"))
            highestEnd = std::max(highestEnd, line.mid(3, 4).toInt(nullptr, 16) + line.mid(1, 2).toInt(nullptr, 16));
    }
    EXPECT_EQ(extended, 1);
    EXPECT_EQ(highestEnd, 0x7000); // the last record holds the 2 bytes just below 0x7000
}

} // namespace
