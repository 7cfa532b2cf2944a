/*
 * Tests the message dialog: its layout, which button answers with which number, how Escape and
 * Enter are treated, and the hooks through which a link shows its messages. Meld blocks until the
 * message is answered, so a test arms a NextModal callback first; that callback inspects the open
 * dialog and presses something, and Meld then returns the answer. Show wraps this sequence for the
 * layout tests and hands back what it saw in a Seen. ShowMeld and the link's hooks use the
 * process-wide MessageDialog instead of a dialog owned by the test.
 */
#include "ModalHelper.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "device/MyDevFunctions.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Filled by position in Show, so the order of the fields must match the list there. The -1
// defaults are no position the tests expect, which exposes a callback that never ran.
struct Seen {
    int left1 = -1;
    int left2 = -1;
    bool label1 = false;
    bool label2 = false;
    bool button1 = false;
    bool button2 = false;
    int label1Top = -1;
    QString text1, text2;
};

// Shows one message on `dialog`, records what it looked like and presses `press` (1 or 2).
int Show(TfrmMeld& dialog, const QStringList& texts, int press, Seen& seen)
{
    NextModal answer([&](QWidget*) {
        // Recorded while the message is open, because visibility and moved positions no longer
        // hold once it has ended.
        seen = {dialog.btn1->x(), dialog.btn2->x(), dialog.Label1->isVisible(), dialog.Label2->isVisible(),
                dialog.btn1->isVisible(), dialog.btn2->isVisible(), dialog.Label1->y(),
                dialog.Label1->text(), dialog.Label2->text()};
        // Closing the window does not end the message (Escape is a button's, below).
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        // The point lies inside the 130 by 40 button. A press value other than 1 clicks the second
        // button.
        QTest::mouseClick(press == 1 ? dialog.btn1 : dialog.btn2, Qt::LeftButton, {}, QPoint(60, 20));
    });
    // texts needs four entries: two lines and two captions, with an empty string for a part that
    // is left out.
    const int result = dialog.Meld(texts[0], texts[1], texts[2], texts[3]);
    EXPECT_TRUE(answer.Answered());
    return result;
}

TEST(Meld, ALoneFirstButtonIsCentredAndAnswersOne)
{
    TfrmMeld dialog;
    Seen seen;
    EXPECT_EQ(Show(dialog, {"Attention!", "The Omnivel is not connected", "OK", ""}, 1, seen), 1);
    // Centred in the 480 wide dialog: (480 - 130) / 2 = 175.
    EXPECT_EQ(seen.left1, 175);
    EXPECT_TRUE(seen.button1);
    EXPECT_FALSE(seen.button2);
    EXPECT_EQ(seen.text1, QStringLiteral("Attention!"));
    EXPECT_EQ(seen.text2, QStringLiteral("The Omnivel is not connected"));
    // The positions come back for the next use of the same dialog.
    EXPECT_EQ(dialog.btn1->x(), 50);
    EXPECT_EQ(dialog.btn2->x(), 300);
}

TEST(Meld, TwoButtonsStayInPlaceAndTheSecondAnswersTwo)
{
    TfrmMeld dialog;
    Seen seen;
    EXPECT_EQ(Show(dialog, {"Save?", "'Summer'?", "yes", "no"}, 2, seen), 2);
    EXPECT_EQ(seen.left1, 50);
    EXPECT_EQ(seen.left2, 300);
    EXPECT_TRUE(seen.button1 && seen.button2);
    EXPECT_EQ(dialog.btn2->y(), 250);
    EXPECT_EQ(dialog.btn1->y(), 250);
}

TEST(Meld, AnEmptyLineIsHiddenAndTheOtherKeepsItsPlace)
{
    TfrmMeld dialog;
    Seen seen;
    EXPECT_EQ(Show(dialog, {"Only this", "", "OK", "cancel"}, 1, seen), 1);
    EXPECT_TRUE(seen.label1);
    EXPECT_FALSE(seen.label2);
    // The same top as in the layout with two lines: hiding the second line does not move the
    // first.
    EXPECT_EQ(seen.label1Top, 80);
    // Reused with a second line and only the second button.
    EXPECT_EQ(Show(dialog, {"", "second", "", "cancel"}, 2, seen), 2);
    EXPECT_FALSE(seen.label1);
    EXPECT_TRUE(seen.label2);
    EXPECT_FALSE(seen.button1);
    // A lone second button is centred like a lone first one, yet still answers 2.
    EXPECT_EQ(seen.left2, 175);
}

TEST(Meld, EscapePressesTheWayBackAndNeverAnAnswerThatActs)
{
    // Captions as the program gives them: Escape is "annuleren", "nee" or "terug", or the
    // only button; where both buttons act (leave or send first) it does nothing.
    const struct {
        const char* name;
        QString first, second;
        int escaped; // the answer Escape gives; 0: the message stays
    } cases[] = {
        {"a warning's only button", GetLangText(Text::OK), QString(), 1},
        {"nee", GetLangText(8), GetLangText(9), 2},
        {"annuleren", GetLangText(Text::OK), GetLangText(Text::Cancel), 2},
        {"terug", GetLangText(Text::OK), GetLangText(76), 2},
        {"leave or send", GetLangText(Text::Exit), GetLangText(Text::SendToOmnivel), 0},
    };
    // Each case gets its own dialog, so nothing carries over from the one before.
    for (const auto& c : cases) {
        TfrmMeld dialog;
        bool stayed = false;
        NextModal answer([&](QWidget*) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            stayed = dialog.isVisible();
            // If Escape did nothing, the message has to be ended by hand or Meld would not return.
            // The result then comes from this press, so it is not compared below.
            if (stayed)
                dialog.btn1Click();
        });
        const int result = dialog.Meld(QStringLiteral("line"), QString(), c.first, c.second);
        EXPECT_TRUE(answer.Answered()) << c.name;
        if (c.escaped == 0) {
            EXPECT_TRUE(stayed) << c.name;
        } else {
            EXPECT_FALSE(stayed) << c.name;
            EXPECT_EQ(result, c.escaped) << c.name;
        }
    }
}

TEST(Meld, EnterGivesTheFirstAnswerWhereNoButtonHasTheFocus)
{
    TfrmMeld dialog;
    NextModal answer([&](QWidget*) {
        // Focus is moved to the dialog itself, so that Return reaches it and not a focused button,
        // which could answer in its place.
        dialog.setFocus();
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Meld(QStringLiteral("Save?"), QString(), GetLangText(8), GetLangText(9)), 1);
    EXPECT_TRUE(answer.Answered());
}

TEST(Meld, TheProcessWideReferenceLivesForOneMessage)
{
    TfrmMeld* during = nullptr;
    NextModal answer([&](QWidget* d) {
        // The pointer is copied because MessageDialog is null again after ShowMeld. Afterwards the
        // copy is only compared with null, never followed, as the dialog may be gone.
        during = MessageDialog;
        EXPECT_EQ(d, MessageDialog);
        MessageDialog->btn1Click();
    });
    EXPECT_EQ(ShowMeld("a", "b", "OK", ""), 1);
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(MessageDialog, nullptr);
}

TEST(Meld, DialogIsTheFixedBorderlessPanel)
{
    // No message is shown here, so these are the positions as built, the ones Meld returns to. The
    // layout is symmetric: the labels leave 30 on either side, and the buttons leave 50 (300 + 130
    // = 430 of 480).
    TfrmMeld dialog;
    EXPECT_EQ(dialog.size(), QSize(480, 360));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.Label1->geometry(), QRect(30, 80, 420, 24));
    EXPECT_EQ(dialog.Label2->geometry(), QRect(30, 128, 420, 24));
    EXPECT_EQ(dialog.btn1->geometry(), QRect(50, 250, 130, 40));
    EXPECT_EQ(dialog.btn2->geometry(), QRect(300, 250, 130, 40));
    EXPECT_EQ(dialog.btn1->CornerSize(), 20);
    EXPECT_FALSE(dialog.btn1->ShowFocus());
    EXPECT_EQ(dialog.Label1->font().pixelSize(), 21);
    EXPECT_EQ(dialog.btn1->font().pixelSize(), 19);
}

TEST(Meld, EveryCaptionFitsItsButtonWithRoomOnBothSides)
{
    // The captions the program gives the dialog, in every language.
    const int rows[] = {Text::SendToOmnivel, Text::Exit, Text::OK, Text::Cancel, 8 /* yes */, 9 /* no */};
    // Every language is combined with every caption, and both buttons carry the same one, so a
    // caption is tried in either place.
    for (int language = 0; language < kLanguageCount; ++language) {
        for (const int row : rows) {
            const QString caption = LanguageText(row, language);
            // A new dialog per caption keeps a font size chosen for one text from affecting the
            // next.
            TfrmMeld dialog;
            NextModal answer([&](QWidget*) {
                for (TGradBtn* button : {dialog.btn1, dialog.btn2}) {
                    // Measured while the message is open, with the font the button has then. The
                    // caption may take 130 - 20 = 110 pixels; a font below the usual 19 is
                    // accepted, but not one below 12.
                    const int advance = QFontMetrics(button->font()).horizontalAdvance(caption);
                    EXPECT_LE(advance, button->width() - 20) << caption.toStdString();
                    EXPECT_GE(button->font().pixelSize(), 12) << caption.toStdString();
                }
                EXPECT_EQ(dialog.btn1->y(), dialog.btn2->y());
                dialog.btn1->click();
            });
            dialog.Meld(QStringLiteral("a"), QStringLiteral("b"), caption, caption);
        }
    }
}

} // namespace

namespace {

TEST(MeldHooks, TheLinkShowsItsMessagesThroughTheDialog)
{
    THidLink link;
    // The stub returns the row number as text, so the expected strings show which rows were asked
    // for, whatever the language.
    link.LangText = [](int row) { return QStringLiteral("row %1").arg(row); };
    ConnectMessageDialogHooks(link);
    EXPECT_FALSE(link.Hooks.isMessageDialogOpen());
    QStringList seen;
    bool openDuring = false;
    // Shared by both messages: seen collects a line from each, while openDuring keeps the value
    // from the last one.
    auto answer = [&](QWidget*) {
        openDuring = link.Hooks.isMessageDialogOpen();
        seen << MessageDialog->Label1->text() + " / " + MessageDialog->Label2->text() + " / " + MessageDialog->btn1->Caption();
        MessageDialog->btn1Click();
    };
    {
        // The scope ends this helper before the next one is armed, so each message has its own.
        NextModal next(answer);
        link.Hooks.showNotConnected();
    }
    {
        NextModal next(answer);
        link.Hooks.showCannotOpen();
    }
    // Both messages use row 41 for the button and differ in their two lines.
    EXPECT_EQ(seen, QStringList({"row 29 / row 31 / row 41", "row 143 / row 144 / row 41"}));
    EXPECT_TRUE(openDuring);
    EXPECT_FALSE(link.Hooks.isMessageDialogOpen());
}

} // namespace
