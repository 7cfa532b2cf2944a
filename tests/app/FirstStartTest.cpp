// A household's first start: an empty house asks once whether there are code-wheel receivers
// and offers the place of the PC's time zone; the answers are kept, and the next start asks
// nothing.
#include "ui/ModalHelper.h"
#include "SimulatedProgram.h"
#include "Waiting.h"
#include "support/LanguageSetting.h"

#include "app/BaseForm.h"
#include "core/HouseAutoSave.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "core/Language.h"
#include "ui/common/FitText.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"
#include "ui/rooms/RuimteAppUIHandler.h"

#include <QFontMetrics>
#include <QLabel>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        UseSimulatedProgram(folder);
        zoneBefore = qgetenv("TZ");
        qputenv("TZ", "Europe/Helsinki");
        tzset();
        SetLanguageSetting(1);
        ReloadLoadSave();
    }
    void TearDown() override
    {
        qunsetenv("OMNIVEL_SIMULATOR");
        GetHidLink().Shutdown();
        if (zoneBefore.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zoneBefore);
        tzset();
        SetLanguageSetting(-1);
        ReloadLoadSave();
    }

    // Each message dialog's lines, answered with its first (yes) or second (no) button.
    void answerNext(bool yes, QStringList& lines)
    {
        pending.push_back(std::make_unique<NextModal>(
            [yes, &lines](QWidget* dialog) {
                auto* meld = qobject_cast<TfrmMeld*>(dialog);
                ASSERT_NE(meld, nullptr);
                lines << meld->Label1->text() + QStringLiteral(" | ") + meld->Label2->text();
                (yes ? meld->btn1 : meld->btn2)->click();
            },
            kEventLimitMs, "TfrmMeld"));
    }

    // The window's automatic save has written the house.
    bool committed() const
    {
        return QFileInfo::exists(QDir(folder.path()).filePath(QString::fromLatin1(kEnvironmentFileName)))
            && !TLoadSave(folder.path(), TLoadSave::DamagedFiles::LeaveAlone).IsFirstStart();
    }

    QTemporaryDir folder;
    QByteArray zoneBefore;
    std::vector<std::unique_ptr<NextModal>> pending;
};

} // namespace

TEST_F(FirstStart, AnEmptyHouseAsksAboutCodeWheelsAndOffersThePlaceOfTheTimeZone)
{
    TMainForm window;
    window.show();
    QStringList lines;
    // One question at a time: the place is asked once the code wheels are answered.
    answerNext(true, lines);
    QTimer::singleShot(0, [&] { answerNext(true, lines); });
    window.AskFirstStartQuestions();
    EXPECT_EQ(lines, (QStringList{"Do you have receivers with code wheels (letter and number)? | You can change this "
                                  "later under extra",
                                  "Use this place for sunrise and sunset? | Helsinki (Finland)"}));
    const TLoadSave& store = *GetLoadSave();
    EXPECT_EQ(store.CodeWheels, 1);
    EXPECT_EQ(store.Location.Country, "Suomesta");
    EXPECT_EQ(store.Location.City, "Helsinki");
    EXPECT_EQ(store.Location.TimeZoneHours, 2);

    // Kept in the folder a moment later: the next start asks nothing.
    ASSERT_TRUE(WaitFor([&] { return committed(); }));
    const TLoadSave next(folder.path(), TLoadSave::DamagedFiles::LeaveAlone);
    EXPECT_FALSE(next.IsFirstStart());
    EXPECT_EQ(next.CodeWheels, 1);
    EXPECT_EQ(next.Location.City, "Helsinki");
    window.Overview()->OnQuit = [] {};
}

TEST_F(FirstStart, NoToBothKeepsTheDefaultsAndStillAsksOnlyOnce)
{
    TMainForm window;
    window.show();
    QStringList lines;
    answerNext(false, lines);
    QTimer::singleShot(0, [&] { answerNext(false, lines); });
    window.AskFirstStartQuestions();
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(GetLoadSave()->CodeWheels, 0);
    EXPECT_EQ(GetLoadSave()->Location.City, "London");
    ASSERT_TRUE(WaitFor([&] { return committed(); }));
    EXPECT_FALSE(TLoadSave(folder.path(), TLoadSave::DamagedFiles::LeaveAlone).IsFirstStart())
        << "the defaults were kept as the answers";

    // A house that has been saved is asked nothing.
    ReloadLoadSave();
    QStringList later;
    answerNext(true, later);
    window.AskFirstStartQuestions();
    EXPECT_TRUE(later.isEmpty());
    window.Overview()->OnQuit = [] {};
}

// Each question stands whole on its line of the message dialog, in every language, also for
// a long place name.
TEST(FirstStartTexts, EveryQuestionFitsItsLineInEveryLanguage)
{
    TfrmMeld dialog;
    for (int language = 0; language < kLanguageCount; ++language) {
        const QString place = QStringLiteral("Heist-op-den-Berg (%1)").arg(LanguageText(Text::CountryBelgium, language));
        for (const QString& text : {LanguageText(Text::CodeWheelsQuestion, language),
                                    LanguageText(Text::ChangeLaterInExtra, language),
                                    LanguageText(Text::PlaceQuestion, language), place}) {
            const QFont font = FitFont(dialog.Label1->font(), text, dialog.Label1->width());
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), dialog.Label1->width())
                << "language " << language << ": " << text.toStdString();
            EXPECT_GE(font.pixelSize(), 14) << "language " << language << ": " << text.toStdString();
        }
    }
}
