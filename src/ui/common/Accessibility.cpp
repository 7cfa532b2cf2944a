/*
 * Gives the program's own widgets a role, a name and a press action for screen readers. Once
 * InstallAccessibility has registered the factory, Qt calls it with a class name and an object,
 * and gets back a wrapper for the classes it knows. The Control base answers Qt's queries and asks
 * its subclasses for the name, whether a click does anything, and how to perform it. Pictures take
 * their name from a nearby caption or, failing that, from their tile number.
 */
#include "ui/common/Accessibility.h"

#include "ui/common/LinkStatusMark.h"
#include "ui/common/TransferProgress.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <cmath>
#include <limits>

namespace {

// A tile's picture has no text of its own: it is named by the caption of its tile, the
// click label with the same tag below it.
QString tileCaption(const QWidget* picture)
{
    const QWidget* parent = picture->parentWidget();
    if (!parent)
        return {};
    const QVariant tag = picture->property("Tag");
    const TClickLabel* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    // Only siblings are searched, which also puts both geometries below in the same parent
    // coordinates.
    for (const QObject* child : parent->children()) {
        const auto* label = qobject_cast<const TClickLabel*>(child);
        if (!label || label->property("Tag") != tag || label->text().isEmpty())
            continue;
        const QRect a = picture->geometry();
        const QRect b = label->geometry();
        // Columns must overlap by at least one pixel: for a picture spanning x 0 to 99, a label
        // starting at 100 is passed over.
        if (b.right() < a.left() || b.left() > a.right())
            continue; // another column of tiles
        const int distance = std::abs(b.top() - a.bottom());
        // On equal distances the earlier child stays the caption.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = label;
        }
    }
    return best ? best->text() : QString();
}

// An empty tile (the place for a new item, or none) is still a control the user can reach:
// it is named by its place, as the page indicators are.
QString emptyTileName(const QWidget* control)
{
    const QVariant tag = control->property("Tag");
    // Tags count from 0, so tag 0 reads "Tile 1". Without a tag the name stays empty.
    return tag.isValid() ? QStringLiteral("Tile %1").arg(tag.toInt() + 1) : QString();
}

// A control of ours: a role, a name and, when it answers clicks, the press action.
class Control : public QAccessibleWidget {
public:
    Control(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget itself wins over the derived one.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return ownName();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (clickable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        // A disabled widget does not reach press(); the request goes to the base class instead.
        if (action == pressAction() && clickable() && widget()->isEnabled())
            press();
        else
            QAccessibleWidget::doAction(action);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Only adds the flag for a clickable control that accepts focus; what the base class
        // reported is kept.
        if (clickable())
            s.focusable = s.focusable || widget()->focusPolicy() != Qt::NoFocus;
        return s;
    }

protected:
    virtual QString ownName() const { return {}; }
    virtual bool clickable() const { return false; }
    virtual void press() {}
};

class GradButton : public Control {
public:
    explicit GradButton(TGradBtn* button) : Control(button, QAccessible::Button) {}

protected:
    TGradBtn* button() const { return static_cast<TGradBtn*>(widget()); }
    QString ownName() const override { return TGradBtn::StripAccelerators(button()->Caption()); }
    bool clickable() const override { return true; }
    void press() override { button()->click(); }

    // Although protected here, it is still reached, since Qt calls it through the public virtual
    // of the base interface.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Accelerator) {
            const QChar key = TGradBtn::AcceleratorChar(button()->Caption());
            return key.isNull() ? QString() : QStringLiteral("Alt+") + key.toUpper();
        }
        return Control::text(t);
    }
};

class Picture : public Control {
public:
    explicit Picture(TPictureBox* box) : Control(box, QAccessible::Graphic) {}

    // Worked out on each query, so a handler assigned after the wrapper was created still turns
    // the picture into a button.
    QAccessible::Role role() const override { return clickable() ? QAccessible::Button : QAccessible::Graphic; }

protected:
    TPictureBox* box() const { return static_cast<TPictureBox*>(widget()); }
    QString ownName() const override
    {
        const QString caption = tileCaption(box());
        return caption.isEmpty() ? emptyTileName(box()) : caption;
    }
    bool clickable() const override { return box()->OnClick || box()->OnDblClick; }
    void press() override
    {
        // A single-click handler takes precedence. The other branch relies on doAction having
        // checked clickable(), which guarantees that one of the two is set.
        if (box()->OnClick)
            box()->OnClick(box());
        else
            box()->OnDblClick(box());
    }
};

class Label : public Control {
public:
    explicit Label(TClickLabel* label) : Control(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override { return clickable() ? QAccessible::Button : QAccessible::StaticText; }

protected:
    TClickLabel* label() const { return static_cast<TClickLabel*>(widget()); }
    // A label without text falls back to its tile number, like a picture without a caption.
    QString ownName() const override { return label()->text().isEmpty() ? emptyTileName(label()) : label()->text(); }
    bool clickable() const override { return label()->OnClick || label()->OnDblClick; }
    void press() override
    {
        if (label()->OnClick)
            label()->OnClick(label());
        else
            label()->OnDblClick(label());
    }
};

// Qt tries the class names up the inheritance chain, so a subclass of these widgets gets its
// parent's wrapper. It also takes ownership of the returned interface. A null result leaves the
// object to other factories.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TGradBtn"))
        return new GradButton(static_cast<TGradBtn*>(object));
    if (className == QLatin1String("TPictureBox"))
        return new Picture(static_cast<TPictureBox*>(object));
    if (className == QLatin1String("TClickLabel"))
        return new Label(static_cast<TClickLabel*>(object));
    // The status mark and the progress display need only a role, so Qt's stock wrapper serves for
    // both.
    if (className == QLatin1String("TLinkStatusMark"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (className == QLatin1String("TTransferProgress"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ProgressBar);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    // Makes repeated calls harmless: only the first one registers the factory.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}
