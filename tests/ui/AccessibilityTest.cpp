/*
 * Checks what Qt's accessibility layer reports for the program's own controls, and how a gradient
 * button lights up under the mouse. A table row carries a factory that builds one control on a
 * bare form and ties its handler to a click counter. The parameterised test asks Qt for the
 * control's interface, compares role, name and press action with the row, then performs the press
 * and reads the counter. Form and counter are locals of the test body, so a control and its
 * handlers are meant for that one run. The hover test stands apart: it sends enter and leave
 * events itself and compares rendered images.
 */
#include "ui/common/Accessibility.h"
#include "ui/common/IndicatorHandler.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"

#include "core/Language.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// A control kind of the program, made on a bare form: what a screen reader should learn of it.
struct ControlCase {
    const char* name;
    // The control is created as a child of `form`, which deletes it. Handlers keep the `clicks`
    // pointer, so the counter must stay alive as long as the control can still be pressed.
    std::function<QWidget*(QWidget* form, int* clicks)> make;
    QAccessible::Role role;
    QString accessibleName;
    // When false, the test expects no press action to be offered and does not look at the counter.
    bool pressable;
};

// Tests are listed by the case's name, not by a dump of its bytes that changes between builds.
void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.name;
}

class Accessible : public ::testing::TestWithParam<ControlCase> {
protected:
    void SetUp() override { InstallAccessibility(); }
};

TEST_P(Accessible, ReportsRoleNameAndPress)
{
    const ControlCase& p = GetParam();
    QWidget form;
    int clicks = 0;
    QWidget* control = p.make(&form, &clicks);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    // An assertion, because the lines below dereference the interface.
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), p.role);
    EXPECT_EQ(iface->text(QAccessible::Name), p.accessibleName);
    QAccessibleActionInterface* actions = iface->actionInterface();
    // A control may have no action interface at all; the null check makes that count as not
    // pressable.
    const bool pressable = actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressable, p.pressable);
    if (pressable) {
        // The press goes through the accessibility interface, not through a mouse event. A count
        // of exactly 1 shows that it reached the handler, and reached it once.
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicks, 1);
    }
}

TPictureBox* tilePicture(QWidget* form, int* clicks, int tag, bool withCaption)
{
    // Two columns of tiles on one form: the picture takes the caption below it, not the
    // neighbour's with the same position tag in the other row.
    auto* picture = new TPictureBox(form);
    picture->setGeometry(10, 40, 160, 98);
    picture->setProperty("Tag", tag);
    picture->OnClick = [clicks](QWidget*) { ++*clicks; };
    // The wrong label is created first, so a search that stops at the first matching tag would
    // answer "Garden". The picture spans x 10 to 170 and ends at y 138; its caption starts at x
    // 10, y 150, while this label starts at x 300.
    auto* other = new TClickLabel(QStringLiteral("Garden"), form);
    other->setGeometry(300, 150, 160, 44);
    other->SetTag(tag);
    if (withCaption) {
        auto* caption = new TClickLabel(QStringLiteral("Living room"), form);
        caption->setGeometry(10, 150, 160, 44);
        caption->SetTag(tag);
    }
    return picture;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Accessible,
    ::testing::Values(
        ControlCase{"GradientButton",
                    [](QWidget* form, int* clicks) {
                        auto* b = new TGradBtn(form);
                        // The ampersand marks the accelerator and must not be read out: the
                        // expected name is "Send".
                        b->SetCaption(QStringLiteral("&Send"));
                        b->OnClick = [clicks](TGradBtn*) { ++*clicks; };
                        return b;
                    },
                    QAccessible::Button, QStringLiteral("Send"), true},
        ControlCase{"TilePicture", [](QWidget* form, int* clicks) { return tilePicture(form, clicks, 2, true); },
                    QAccessible::Button, QStringLiteral("Living room"), true},
        ControlCase{"PictureWithoutClicks",
                    [](QWidget* form, int*) {
                        auto* box = new TPictureBox(form);
                        // No OnClick is set here, which is why the row expects a plain graphic
                        // without a press action.
                        box->setAccessibleName(QStringLiteral("logo"));
                        return box;
                    },
                    QAccessible::Graphic, QStringLiteral("logo"), false},
        ControlCase{"ClickLabel",
                    [](QWidget* form, int* clicks) {
                        auto* label = new TClickLabel(QStringLiteral("Kitchen"), form);
                        // Only the double-click handler is set, so the accessible press has to
                        // reach that one.
                        label->OnDblClick = [clicks](QWidget*) { ++*clicks; };
                        return label;
                    },
                    QAccessible::Button, QStringLiteral("Kitchen"), true},
        ControlCase{"PageIndicator",
                    [](QWidget* form, int* clicks) {
                        // The handler lives as long as the form: it goes first, before the pictures.
                        struct Owner : QObject {
                            std::unique_ptr<TIndicatorHandler> Pages;
                        };
                        auto* owner = new Owner;
                        owner->setParent(form);
                        owner->Pages = std::make_unique<TIndicatorHandler>(4, [clicks](QWidget*) { ++*clicks; });
                        auto* first = new TPictureBox(form);
                        auto* second = new TPictureBox(form);
                        owner->Pages->AddIndicator(first);
                        owner->Pages->AddIndicator(second);
                        // The second picture is returned, so the expected name ends in "2":
                        // positions are counted from one.
                        return second;
                    },
                    QAccessible::Button, GetLangText(169) + QStringLiteral("2"), true}),
    [](const ::testing::TestParamInfo<ControlCase>& param) { return std::string(param.param.name); });

TEST(GradBtnHover, ShowsALighterGradientUnderTheMouseOnlyWhileEnabled)
{
    QWidget form;
    auto* button = new TGradBtn(&form);
    button->setGeometry(0, 0, 120, 40);
    button->SetBeginColor(QColor(128, 128, 128));
    button->SetEndColor(Qt::white);
    const QImage normal = button->RenderImage();
    const QPointF inside(10, 10);
    QEnterEvent enter(inside, inside, inside);
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->IsHovered());
    const QImage lit = button->RenderImage();
    EXPECT_NE(lit, normal);
    // Row 3 lies near the top edge, where the colour is still close to the grey begin colour. In
    // the white middle a lighter shade could not show.
    EXPECT_GT(qGray(lit.pixel(60, 3)), qGray(normal.pixel(60, 3)));

    // Disabled while still hovered: the lit look has to go without a leave event.
    button->setEnabled(false);
    EXPECT_NE(button->RenderImage().pixel(60, 3), lit.pixel(60, 3));
    button->setEnabled(true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->IsHovered());
    // The whole image is compared, so hovering may not leave a lasting change in the button's
    // colours.
    EXPECT_EQ(button->RenderImage(), normal);
}

} // namespace
