/*
 * Checks how a row of page indicators reflects the current page and the item count, which pictures
 * its states show and which indicators answer a click. The widget tests build a Grid, a form with
 * four picture boxes registered with one handler, and those about states or clicks call ShowPage
 * before they look. Clicks come back through the handler's callback into a list in the Grid. The
 * last test covers plain index arithmetic and needs no widgets.
 */
#include "ui/common/ImageFetcher.h"
#include "ui/common/IndicatorHandler.h"
#include "ui/common/Utilities.h"
#include "ui/controls/PictureBox.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using S = TIndicatorHandler::State;

struct Grid {
    // The callback captures this, so a Grid has to stay where it was built. The list it fills is
    // constructed after the handler, so it must not run from the handler's constructor.
    explicit Grid(int pageSize)
        : handler(pageSize, [this](QWidget* sender) { picked.push_back(TUtilities::ControlTag(sender)); })
    {
        form.resize(200, 40);
        for (int i = 0; i < 4; ++i) {
            // The form owns the boxes and is declared before the handler, so they outlive it on
            // destruction.
            auto* image = new TPictureBox(&form);
            image->setGeometry(i * 40, 0, 30, 30);
            image->SetStretch(true);
            handler.AddIndicator(image);
        }
    }
    std::vector<int> states() const
    {
        std::vector<int> s;
        for (int i = 0; i < handler.IndicatorCount(); ++i)
            s.push_back(handler.IndicatorState(i));
        return s;
    }
    QWidget form;
    TIndicatorHandler handler;
    std::vector<int> picked;
};

TEST(Indicators, ShowPageEnablesThePagesTheItemsReach)
{
    struct Case {
        int pageSize, page, items;
        std::vector<int> states;
    };
    // The expected rows fit items / pageSize + 1 enabled indicators, at most four. Five items at
    // four a page give 2; eight give 3, so a page that is exactly full already enables the next
    // one, and no items still leave page 0.
    const Case cases[] = {
        {4, 0, 5, {S::Selected, S::NotSelected, S::Disabled, S::Disabled}},
        {4, 0, 8, {S::Selected, S::NotSelected, S::NotSelected, S::Disabled}},
        {4, 1, 8, {S::NotSelected, S::Selected, S::NotSelected, S::Disabled}},
        {4, 0, 0, {S::Selected, S::Disabled, S::Disabled, S::Disabled}},
        {4, 3, 16, {S::NotSelected, S::NotSelected, S::NotSelected, S::Selected}},
        {8, 1, 9, {S::NotSelected, S::Selected, S::Disabled, S::Disabled}},
    };
    for (const Case& c : cases) {
        Grid grid(c.pageSize);
        EXPECT_EQ(grid.handler.CurrentPage, -1);
        grid.handler.ShowPage(c.page, c.items);
        EXPECT_EQ(grid.states(), c.states) << "page " << c.page << ", " << c.items << " items";
        EXPECT_EQ(grid.handler.CurrentPage, c.page);
    }
}

TEST(Indicators, StatesShowTheirPicturesAndOnlyEnabledOnesAnswerClicks)
{
    Grid grid(4);
    grid.handler.ShowPage(1, 5);
    const TImageFetcher* pictures = GetImageFetcher();
    // Cache keys match when two pixmaps share the same data, so this proves which picture is used
    // without comparing pixels.
    EXPECT_EQ(grid.handler.Indicator(0)->Picture().cacheKey(), pictures->imgPINotSel().cacheKey());
    EXPECT_EQ(grid.handler.Indicator(1)->Picture().cacheKey(), pictures->imgPIsel().cacheKey());
    EXPECT_EQ(grid.handler.Indicator(2)->Picture().cacheKey(), pictures->imgPIDisabled().cacheKey());

    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(grid.handler.Indicator(i), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(grid.picked, (std::vector<int>{0, 1})) << "the tag is the page; disabled ones are silent";

    // Twelve items reach all four pages, so indicator 2, silent a moment ago, has to answer. The
    // list is emptied first to drop the earlier picks.
    grid.handler.ShowPage(0, 12);
    grid.picked.clear();
    QTest::mouseClick(grid.handler.Indicator(2), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(grid.picked, (std::vector<int>{2})) << "enabled again";
}

TEST(Indicators, AtMostFourAreRegistered)
{
    Grid grid(4);
    // Declared after the grid, so it is destroyed first and leaves its parent; the form would
    // otherwise delete an object on the stack.
    TPictureBox extra(&grid.form);
    grid.handler.AddIndicator(&extra);
    EXPECT_EQ(grid.handler.IndicatorCount(), 4);
}

TEST(Indicators, IndexInPageKeepsTheSignOfTheIndex)
{
    // The pairs follow the C++ remainder by 4: 6 gives 2, -5 gives -1 and -4 gives 0. A negative
    // index is not wrapped into 0 to 3, so a caller has to rule it out before using the result as
    // a subscript.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {4, 0}, {6, 2}, {15, 3}, {-1, -1}, {-5, -1}, {-4, 0}};
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(TIndicatorHandler::IndexInPage(index), expected) << index;
}

} // namespace
