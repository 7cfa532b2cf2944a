/*
 * Exercises the button column through its public calls and checks which buttons are hidden,
 * enabled and captioned as expected. Binding a handler is what brings a button into use: before
 * that it stays hidden, and calls that would disable it have no effect. The learn button also
 * changes colour and caption with its state, which a parameterised test checks from a table of
 * state changes. No test shares a column with another.
 */
#include "core/Language.h"
#include "ui/controls/GradBtn.h"
#include "ui/rooms/RuimteAppSelButHandler.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(SelButtonColumn, ButtonsStayHiddenUntilBoundAndClickTheirHandler)
{
    QWidget host;
    TRuimteAppSelButHandler column(&host);
    auto& f = column.Form();
    // isHidden() reports the button's own flag, not whether it can be seen on screen, so it is
    // meaningful before the host is shown.
    for (TGradBtn* b : {f.ButExit, f.ButOK, f.butLeren, f.ButWissen})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();

    QStringList clicks;
    column.BindCancel([&] { clicks << "cancel"; });
    column.BindOK([&] { clicks << "ok"; });
    column.BindDelete([&] { clicks << "delete"; });
    column.ShowButtons();
    host.resize(200, 600);
    host.show();
    EXPECT_TRUE(f.butLeren->isHidden()) << "code leren only appears once bound";
    for (TGradBtn* b : {f.ButExit, f.ButOK, f.ButWissen}) {
        EXPECT_FALSE(b->isHidden());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The clicks follow the loop above, so the order also proves which handler belongs to which
    // button: ButExit cancels, ButOK confirms and ButWissen deletes.
    EXPECT_EQ(clicks, QStringList({"cancel", "ok", "delete"}));
    EXPECT_EQ(f.ButExit->Caption(), GetLangText(3));
    EXPECT_EQ(f.ButWissen->Caption(), GetLangText(122));
    EXPECT_EQ(f.MainBtnContainer->parentWidget(), &host);

    column.HideButtons();
    EXPECT_FALSE(column.IsShown());
}

TEST(SelButtonColumn, EnableAndLearnStateActOnlyOnBoundButtons)
{
    // No host is needed, as the hidden and enabled flags can be read without a window on screen.
    TRuimteAppSelButHandler column(nullptr);
    auto& f = column.Form();
    column.EnableDelete(false);
    column.SetLearnState(TRuimteAppSelButHandler::LearnDisabled);
    EXPECT_TRUE(f.ButWissen->isEnabled()) << "an unbound wissen is left alone";
    EXPECT_TRUE(f.butLeren->isEnabled()) << "an unbound code leren is left alone";

    column.BindDelete([] {});
    // The same call as before, now with a handler bound, and this time it takes effect.
    column.EnableDelete(false);
    EXPECT_FALSE(f.ButWissen->isEnabled());

    int learns = 0;
    column.BindLearn([&] { ++learns; });
    EXPECT_FALSE(f.butLeren->isHidden());
    // An empty handler undoes the binding, so a button without an action is not left visible.
    column.BindLearn(nullptr);
    EXPECT_TRUE(f.butLeren->isHidden()) << "no handler, no button";
}

// One change of state and the look expected after it. `before` is set first and decides whether
// the button is enabled when it becomes active; `captionRow` is a row of the language table.
struct LearnLook {
    int before;
    int state;
    bool enabled;
    QColor begin;
    int captionRow;

    // Named by the two states, not by a dump of the bytes.
    std::string Name() const { return "From" + std::to_string(before) + "To" + std::to_string(state); }
    friend void PrintTo(const LearnLook& look, std::ostream* os) { *os << look.Name(); }
};

class LearnStateTest : public ::testing::TestWithParam<LearnLook> {};

TEST_P(LearnStateTest, ColoursCaptionAndEnabledState)
{
    const LearnLook& look = GetParam();
    TRuimteAppSelButHandler column(nullptr);
    TGradBtn* leren = column.Form().butLeren;
    column.BindLearn([] {});
    column.SetLearnState(look.before);
    // Passing through the active state gives the button a red start colour and caption 113, so the
    // last step has to replace them where the table expects so. For From1To0 the button is
    // disabled, turns active, and must end enabled, gray and with caption 112.
    column.SetLearnState(TRuimteAppSelButHandler::LearnActive);
    column.SetLearnState(look.state);
    EXPECT_EQ(leren->isEnabled(), look.enabled);
    EXPECT_EQ(leren->BeginColor(), look.begin);
    EXPECT_EQ(leren->EndColor(), QColor(Qt::white));
    EXPECT_EQ(leren->Caption(), GetLangText(look.captionRow));
}

// Test names must be unique within the suite, so no two rows may have the same pair of `before`
// and `state`.
INSTANTIATE_TEST_SUITE_P(States, LearnStateTest,
                         ::testing::Values(LearnLook{1, 0, true, QColor(128, 128, 128), 112},
                                           LearnLook{0, 1, false, QColor(128, 128, 128), 112},
                                           LearnLook{1, 2, false, QColor(128, 128, 128), 112},
                                           // Active and the blink keep the enabled state they had.
                                           LearnLook{0, 3, true, QColor(Qt::red), 113},
                                           LearnLook{1, 3, false, QColor(Qt::red), 113},
                                           // The blink's gray half keeps "leren uit".
                                           LearnLook{0, 4, true, QColor(128, 128, 128), 113}),
                         [](const ::testing::TestParamInfo<LearnLook>& info) { return info.param.Name(); });

} // namespace
