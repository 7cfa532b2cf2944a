/*
 * Decides which keys stay with a focused control, judging by its widget class and by two dynamic
 * properties kept on the widget itself. The Mark functions write these properties and the query
 * functions read them back, so a widget has to be marked before a query can tell. An unmarked
 * widget yields an invalid variant, which converts to false or to an empty string.
 */
#include "ui/common/KeyRouting.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr const char* kArrows = "usesArrowKeys";
constexpr const char* kRole = "screenKeyRole";

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool takesTab(const QWidget* control)
{
    // Tab stays here only while it can insert text: a read-only area, or one with tabChangesFocus
    // set, gives the key up.
    if (const auto* text = qobject_cast<const QTextEdit*>(control))
        return !text->tabChangesFocus() && !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return !plain->tabChangesFocus() && !plain->isReadOnly();
    return false;
}

} // namespace

bool ControlUsesKey(const QWidget* control, int qtKey)
{
    if (!control)
        return false;
    if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab)
        return takesTab(control);
    if (isArrow(qtKey)) {
        if (control->property(kArrows).toBool())
            return true;
        // The edit field of a spin box or an editable combo box is a line edit too.
        return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control)
            || qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractItemView*>(control)
            || qobject_cast<const QAbstractSlider*>(control) || qobject_cast<const QTextEdit*>(control)
            || qobject_cast<const QPlainTextEdit*>(control);
    }
    return false;
}

void MarkUsesArrowKeys(QWidget* control)
{
    control->setProperty(kArrows, true);
}

void MarkCancelButton(QWidget* button)
{
    // Both marks share one property, so a button has one role at most and a later mark replaces an
    // earlier one.
    button->setProperty(kRole, QStringLiteral("cancel"));
}

void MarkOKButton(QWidget* button)
{
    button->setProperty(kRole, QStringLiteral("ok"));
}

bool IsCancelButton(const QWidget* button)
{
    return button && button->property(kRole).toString() == QLatin1String("cancel");
}

bool IsOKButton(const QWidget* button)
{
    return button && button->property(kRole).toString() == QLatin1String("ok");
}

bool ControlTakesEnter(const QWidget* control)
{
    // QPlainTextEdit does not derive from QTextEdit, so both casts are needed. A null control
    // fails both and gives false.
    if (const auto* text = qobject_cast<const QTextEdit*>(control))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return !plain->isReadOnly();
    return false;
}
