#include "ui/timers/TimerLine.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "core/Schedule.h"
#include "ui/common/FitText.h"
#include "ui/common/Utilities.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/DesignUnits.h"
#include "ui/timers/TimerHandler.h"
#include "core/LanguageRows.h"

#include <QApplication>
#include <QHash>
#include <QPair>
#include <QPalette>

namespace {

// Dynamic property holding a label's column, 0 to 3; it lets one row recognise the column of a
// focused label that belongs to another row.
constexpr const char* kColumnProperty = "timerColumn";

} // namespace

PlineClass::PlineClass(TTimerHandler* owner, const TfrmTimer::Line& controls, int index)
    : Owner(owner)
    , Controls(controls)
    , Index(index)
{
    // The callbacks copy the owner pointer and the index instead of capturing this, so a later
    // change to Index does not reach them, and the owner must outlive the controls.
    const auto click = [owner, index](QWidget*) { owner->LineClick(index); };
    Controls.pline->OnClick = click;
    const struct {
        TClickLabel* label;
        Column column;
    } columns[] = {{Controls.LM, Month}, {Controls.LD, Day}, {Controls.LT, Time}, {Controls.LA, Action}};
    for (const auto& c : columns) {
        c.label->OnClick = click;
        const Column column = c.column;
        c.label->OnDblClick = [owner, index, column](QWidget*) { owner->ColumnDblClick(index, column); };
    }
}

void PlineClass::setText(TClickLabel* label, const QString& text)
{
    // Long translations shrink to fit the column rather than being cut.
    static const QFont base = [] {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(DesignUnits::FontPx(20));
        return font;
    }();
    // Measuring is the slow part of a redraw, and the same few texts come back all the time.
    static QHash<QPair<int, QString>, QFont> fitted;
    // The width is part of the key because the same text may need a different font size in a wider
    // column.
    const QPair<int, QString> key(label->width(), text);
    auto it = fitted.constFind(key);
    if (it == fitted.constEnd())
        it = fitted.insert(key, FitFont(base, text, label->width() - 2, 9));
    const QFont& font = *it;
    // Unchanged fonts and texts are not set again, which spares needless layout and repainting
    // when the whole list is redrawn.
    if (label->font() != font)
        label->setFont(font);
    if (label->text() != text)
        label->setText(text);
}

void PlineClass::Show(const ProgAktiePtr& aktie, const ProgAktiePtr& selected)
{
    // Stored first, since both updateHint and Draw read the member and not the parameter.
    Aktie = aktie;
    if (aktie) {
        setText(Controls.LM, aktie->MonthText());
        setText(Controls.LD, aktie->DayText());
        setText(Controls.LT, aktie->TimeText());
        setText(Controls.LA, aktie->CommandText());
    } else {
        for (TClickLabel* label : {Controls.LM, Controls.LD, Controls.LT, Controls.LA})
            setText(label, QString());
    }
    updateHint();
    Draw(selected);
}

// The list's own hint, and below it when the action will fire next. A line without one
// leaves the list's hint to show.
void PlineClass::updateHint()
{
    QString hint;
    const TLoadSave& store = *GetLoadSave();
    if (Aktie && store.ShowHints != 0 && Owner->Now) {
        const QString next = NextFiringsHint(store, *Aktie, Owner->Now(), Owner->Zone);
        if (!next.isEmpty())
            hint = GetLangText(Text::DoubleClickToSetUpTimer) + u'\n' + next;
    }
    if (Controls.pline->toolTip() != hint)
        Controls.pline->setToolTip(hint);
}

void PlineClass::Draw(const ProgAktiePtr& selected)
{
    // The first test keeps an empty row from counting as selected when there is no selection
    // either, as two null pointers would compare equal.
    const bool isSelected = Aktie && Aktie == selected;
    TUtilities::SetPaletteColour(Controls.pline, QPalette::Window, isSelected ? TimerColors::kSelectedLine : TimerColors::kCream);

    QColor text = Qt::black;
    if (isSelected)
        text = Qt::white;
    else if (Aktie && selected && !SameTarget(*Aktie, *selected))
        text = TimerColors::kOtherTarget;
    bool month = false, day = false, time = false, action = false;
    // Red marks what still has to be filled in, on the selected row alone. Month 0 with a day that
    // fits reddens just the month; a day that does not fit its month reddens both, as either could
    // be changed.
    if (isSelected && !Aktie->IsValid()) {
        const bool dayFits = Aktie->IsDayValidForMonth();
        month = Aktie->Month == 0 || !dayFits;
        day = Aktie->Day == 0 || !dayFits;
        time = !Aktie->HasTime();
        action = Aktie->Command == 18 && !Aktie->IsScene();
    }
    TUtilities::SetPaletteColour(Controls.LM, QPalette::WindowText, month ? QColor(Qt::red) : text);
    TUtilities::SetPaletteColour(Controls.LD, QPalette::WindowText, day ? QColor(Qt::red) : text);
    TUtilities::SetPaletteColour(Controls.LT, QPalette::WindowText, time ? QColor(Qt::red) : text);
    TUtilities::SetPaletteColour(Controls.LA, QPalette::WindowText, action ? QColor(Qt::red) : text);

    // The selected line's four columns are the keyboard's stops: Enter opens a column's
    // dialog as a double click does. The focus moves with the selection.
    QWidget* focused = QApplication::focusWidget();
    // Read before the loop moves the focus. If the Time label of another row has it, this gives 2
    // and the newly selected row focuses its own Time label; a widget without the property leaves
    // the focus alone.
    const QVariant focusedColumn = focused ? focused->property(kColumnProperty) : QVariant();
    TClickLabel* const labels[] = {Controls.LM, Controls.LD, Controls.LT, Controls.LA};
    for (int column = 0; column < 4; ++column) {
        TClickLabel* label = labels[column];
        label->setProperty(kColumnProperty, column);
        label->SetKeyboardClickable(isSelected);
        if (isSelected && focusedColumn.isValid() && focused != label && focusedColumn.toInt() == column)
            label->setFocus(Qt::OtherFocusReason);
    }

    if (isSelected)
        Owner->ShowTarget(Aktie->RoomIndex, Aktie->DeviceIndex);
}
