#include "device/FirmwareUpdate.h"
#include "support/HexRecords.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char* name;
    // Listed and reported by name, not as a dump of the bytes (which hold pointers).
    friend void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }
    QStringList lines;
    bool ok;
    int messageRow;
};

class HexParse : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexParse, GivesTheMessageOfTheFirstBadRecord)
{
    const HexCase& c = GetParam();
    std::vector<std::uint8_t> image;
    const HexParseResult result = readbuf(image, kFlashLimit, c.lines);
    EXPECT_EQ(result.Ok, c.ok);
    EXPECT_EQ(result.MessageRow, c.messageRow);
    EXPECT_EQ(image.size(), static_cast<std::size_t>(kImageSize));
}

INSTANTIATE_TEST_SUITE_P(
    Records, HexParse,
    ::testing::Values(
        HexCase{"PlainDataAndEnd", {HexRecord(0x10, 0, QByteArray::fromHex("ABCD")), ":00000001FF"}, true, 0},
        HexCase{"LastPairJustBelowTheLimit", {HexRecord(0x6FFE, 0, QByteArray::fromHex("0102"))}, true, 0},
        HexCase{"PairStartingAt6FFF", {HexRecord(0x6FFF, 0, QByteArray::fromHex("0102"))}, false, 138},
        HexCase{"RecordRunningPastTheFlash", {HexRecord(0x6FF0, 0, QByteArray(32, '\x11'))}, false, 138},
        HexCase{"AddressAtTheLimitEndsSilently",
                {HexRecord(0x7000, 0, QByteArray::fromHex("0102")), ":02000000FFFF99"}, true, 0},
        HexCase{"WrongChecksum", {":02001000ABCD00"}, false, 139},
        HexCase{"WrongEndChecksum", {":00000001FE"}, false, 139},
        HexCase{"NotHexadecimal", {":0200100GABCD00"}, false, 139},
        HexCase{"TruncatedRecord", {":02001000AB"}, false, 139},
        HexCase{"OddByteCount", {HexRecord(0x20, 0, QByteArray::fromHex("010203"))}, false, 139},
        HexCase{"ExtendedAddressIsNotChecked", {":020000020000FF", HexRecord(0, 0, QByteArray::fromHex("0102"))}, true, 0},
        HexCase{"OtherLinesAreSkipped", {"", "; comment", "garbage", HexRecord(0, 0, QByteArray::fromHex("0102"))}, true, 0},
        HexCase{"WindowsLineEnds", {HexRecord(0, 0, QByteArray::fromHex("0102")) + "\r", ":00000001FF\r"}, true, 0},
        HexCase{"BadRecordAfterGoodOnes",
                {HexRecord(0, 0, QByteArray::fromHex("0102")), ":02001000ABCD00", HexRecord(0x20, 0, "ab")}, false, 139}),
    [](const ::testing::TestParamInfo<HexCase>& p) { return std::string(p.param.name); });

TEST(HexImage, StoresEachPairExchangedAndLeavesTheRestBlank)
{
    std::vector<std::uint8_t> image(kImageSize, 0x00);
    ASSERT_TRUE(readbuf(image, kFlashLimit, {HexRecord(0x0010, 0, QByteArray::fromHex("ABCD1234"))}).Ok);
    EXPECT_EQ(image[0x10], 0xCD);
    EXPECT_EQ(image[0x11], 0xAB);
    EXPECT_EQ(image[0x12], 0x34);
    EXPECT_EQ(image[0x13], 0x12);
    EXPECT_EQ(image[0x0F], 0xFF);
    EXPECT_EQ(image[0x14], 0xFF);
    EXPECT_EQ(image[0x7000], 0xFF);
    EXPECT_EQ(CountProgrammedPages(image), 1);
}

TEST(HexImage, StopsAtTheFirstBadRecordWithTheLineNumber)
{
    std::vector<std::uint8_t> image;
    const HexParseResult r = readbuf(image, kFlashLimit,
                                     {HexRecord(0, 0, QByteArray::fromHex("0102")), ":02001000ABCD00",
                                      HexRecord(0x100, 0, QByteArray::fromHex("0304"))});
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
    if (!EmbeddedFirmwareIsDemo())
        GTEST_SKIP() << "this build embeds another image";
    const QStringList lines = EmbeddedFirmwareLines();
    const int text = lines.join(QLatin1Char('\n')).size();
    EXPECT_GT(text, 12000);
    EXPECT_LT(text, 16000);
    int extended = 0;
    int highestEnd = 0;
    for (const QString& line : lines) {
        if (line.mid(7, 2) == QLatin1String("02"))
            ++extended;
        if (line.startsWith(QLatin1Char(':')) && line.mid(7, 2) == QLatin1String("00"))
            highestEnd = std::max(highestEnd, line.mid(3, 4).toInt(nullptr, 16) + line.mid(1, 2).toInt(nullptr, 16));
    }
    EXPECT_EQ(extended, 1);
    EXPECT_EQ(highestEnd, 0x7000); // the last record holds the 2 bytes just below 0x7000
}

} // namespace
