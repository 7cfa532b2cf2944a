#include "core/Language.h"
#include "core/Win1252.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int kRows = 236;
constexpr int kDutch = 0;
constexpr int kMyLocationRow = 36;
constexpr int kCityFieldLength = 20;

const char* const kColumnName[kLanguageCount] = {"nl", "en", "de", "fr", "es",
                                                 "pt", "it", "fi", "hu", "tr"};

std::string text(int row, int language)
{
    return LanguageText(row, language).toStdString();
}

std::string where(int row, int language)
{
    return "row " + std::to_string(row) + " " + kColumnName[language];
}

// Rows whose exact text in every language is fixed: the joiner between a product string
// and a model name, and the week-day abbreviations that the day text concatenates.
bool hasFixedTexts(int row)
{
    return row == 2 || (row >= 60 && row <= 66);
}

} // namespace

TEST(LanguageTable, HasEveryRowAndNoEmptyText)
{
    ASSERT_EQ(kLanguageRowCount, kRows);
    for (int row = 0; row < kRows; ++row)
        for (int language = 0; language < kLanguageCount; ++language)
            EXPECT_FALSE(LanguageText(row, language).isEmpty()) << where(row, language);
}

TEST(LanguageTable, FixedTextsInAllLanguages)
{
    struct Case {
        int row;
        std::array<const char*, kLanguageCount> texts;
    };
    // Portuguese Wednesday and Thursday carry no trailing blank.
    const Case cases[] = {
        {0, {"Versie ", "Version ", "Version ", "Version ", "Versión ", "Versão ", "Versione ",
             "Versio ", "Verzió ", "Versiyon "}},
        {2, {" naar ", " to ", " auf ", " vers ", " a ", " para ", " a ", " versioon ",
             " következore ", " : "}},
        {60, {"zo ", "Su ", "So ", "Di ", "do ", "Do ", "Do ", "su ", "Va ", "Pa "}},
        {61, {"ma ", "Mo ", "Mo ", "Lu ", "lu ", "Se ", "Lu ", "ma ", "Hé ", "Pt "}},
        {62, {"di ", "Tu ", "Di ", "Ma ", "ma ", "Te ", "Ma ", "ti ", "Ke ", "Sa "}},
        {63, {"wo ", "We ", "Mi ", "Me ", "mi ", "Qua", "Me ", "ke ", "Se ", "Ça "}},
        {64, {"do ", "Th ", "Do ", "Je ", "ju ", "Qui", "Gi ", "to ", "Cs ", "Pe "}},
        {65, {"vr ", "Fr ", "Fr ", "Ve ", "vi ", "Se ", "Ve ", "pe ", "Pé ", "Cu "}},
        {66, {"za ", "Sa ", "Sa ", "Sa ", "sá ", "Sá ", "Sa ", "la ", "Sz ", "Ct "}},
    };
    for (const Case& c : cases)
        for (int language = 0; language < kLanguageCount; ++language)
            EXPECT_EQ(text(c.row, language), c.texts[language]) << where(c.row, language);
}

TEST(LanguageTable, CorrectedTexts)
{
    struct Case {
        int row;
        int language;
        const char* text;
    };
    const Case cases[] = {
        {35, kEnglish, "Select 'my location' under -city-\rto change coordinates"},
        {86, kEnglish, "Saturday"},
        {138, kEnglish, "Address exceeds flash size"},
        {30, kDutch, "De instellingen worden definitief verwijderd:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.row, c.language), c.text) << where(c.row, c.language);
}

TEST(LanguageTable, OkIsTheSameInEveryLanguage)
{
    for (int language = 0; language < kLanguageCount; ++language)
        EXPECT_EQ(text(41, language), "OK") << kColumnName[language];
}

// Texts are joined with numbers and other rows, and "\r" breaks a label's line: a
// translation that drops or adds a blank or a line break shows up glued or split.
TEST(LanguageTable, EveryLanguageKeepsTheBlanksAndLineBreaksOfEnglish)
{
    for (int row = 0; row < kRows; ++row) {
        if (hasFixedTexts(row))
            continue;
        const QString english = LanguageText(row, kEnglish);
        for (int language = 0; language < kLanguageCount; ++language) {
            const QString t = LanguageText(row, language);
            if (t.isEmpty())
                continue; // reported by HasEveryRowAndNoEmptyText
            EXPECT_EQ(t.startsWith(u' '), english.startsWith(u' '))
                << where(row, language) << " leading blank: \"" << t.toStdString() << '"';
            EXPECT_EQ(t.endsWith(u' '), english.endsWith(u' '))
                << where(row, language) << " trailing blank: \"" << t.toStdString() << '"';
            EXPECT_EQ(t.count(u'\r'), english.count(u'\r')) << where(row, language) << " line breaks";
        }
    }
}

// "my location" becomes the City of a location record, which is stored in Windows-1252
// and holds at most 20 characters.
TEST(LanguageTable, MyLocationFitsTheCityField)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        const QString t = LanguageText(kMyLocationRow, language);
        EXPECT_TRUE(isWindows1252Encodable(t)) << kColumnName[language] << ": " << t.toStdString();
        EXPECT_LE(t.size(), kCityFieldLength) << kColumnName[language] << ": " << t.toStdString();
    }
}
