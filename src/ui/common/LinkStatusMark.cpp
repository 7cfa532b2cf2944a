/*
 * Draws a small round lamp for the state of the controller link and words the hint that explains
 * it. The link's linkStateChanged signal runs follow, which reads the link's view, keeps the
 * status in m_shown and sets the tooltip and the accessible texts. paintEvent draws from m_shown
 * alone, so a new colour appears only after follow has asked for an update.
 */
#include "ui/common/LinkStatusMark.h"

#include "core/Language.h"
#include "core/LanguageRows.h"

#include <QAccessible>
#include <QPainter>
#include <QRadialGradient>

namespace {

QString tableName(ControllerTable table)
{
    // There is no default branch, so a compiler can warn when a table is added to the enum and not
    // named here.
    switch (table) {
    case ControllerTable::SceneTable:
        return GetLangText(Text::SceneTableName);
    case ControllerTable::SunTable:
        return GetLangText(Text::SunTableName);
    case ControllerTable::TimerProgram:
        break;
    }
    return GetLangText(Text::TimerProgramName);
}

QString clock(const QDateTime& when)
{
    // Hours and minutes only: a send at 09:05:40 reads 09:05, and the day is not told.
    return when.time().toString(QStringLiteral("HH:mm"));
}

} // namespace

TLinkStatusMark::TLinkStatusMark(THidLink& link, QWidget* parent)
    : QWidget(parent), m_link(link)
{
    setObjectName(QStringLiteral("LinkStatusMark"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&m_link, &THidLink::linkStateChanged, this, &TLinkStatusMark::follow);
    m_shown = m_link.Shown().Status;
    // The signal reports later changes only, so the first hint is set by hand.
    follow();
}

QColor TLinkStatusMark::LampColour(LinkStatus status)
{
    switch (status) {
    case LinkStatus::Connected:
        return QColor(0x7c, 0xd6, 0x3a);
    case LinkStatus::HoldsAnotherHouse:
        return QColor(0xf5, 0x8a, 0x1f);
    case LinkStatus::Updating:
        return QColor(0xf2, 0xb1, 0x2c);
    // Both failures share the red lamp; the hint tells them apart.
    case LinkStatus::NoPermission:
    case LinkStatus::NotAnswering:
        return QColor(0xe0, 0x3c, 0x2e);
    case LinkStatus::NotConnected:
        break;
    }
    return QColor(0x6e, 0x72, 0x66);
}

QString TLinkStatusMark::HintFor(LinkStatus status, const ControllerHouse& house)
{
    switch (status) {
    case LinkStatus::Connected:
        // A time of sending is given only when the controller holds this house and that time is
        // known.
        if (house.State == ControllerHouse::Match::ThisHouse)
            return house.LastWholeSend.isValid() ? GetLangText(Text::SentAt).arg(clock(house.LastWholeSend))
                                                 : GetLangText(Text::HoldsThisHouse);
        return GetLangText(Text::ControllerReady);
    case LinkStatus::HoldsAnotherHouse: {
        // Up to four lines: the heading, the differing tables if there are some, the partly new
        // row if it is set, and last, in either case, when the house was sent whole or that it was
        // not.
        QString hint = GetLangText(Text::HoldsAnotherHouse);
        if (!house.Differing.isEmpty()) {
            QStringList names;
            for (ControllerTable table : house.Differing)
                names << tableName(table);
            hint += QLatin1Char('\n') + GetLangText(Text::DifferingTables) + names.join(QStringLiteral(", "));
        }
        if (house.PartlyNew)
            hint += QLatin1Char('\n') + GetLangText(PartlyNewRow(*house.PartlyNew));
        hint += QLatin1Char('\n')
            + (house.LastWholeSend.isValid() ? GetLangText(Text::LastSentWhole).arg(clock(house.LastWholeSend))
                                             : GetLangText(Text::NotSentWhole));
        return hint;
    }
    case LinkStatus::Updating:
        return GetLangText(Text::ControllerUpdating);
    case LinkStatus::NoPermission:
        return GetLangText(Text::FoundButCannotOpen) + QLatin1Char('\n') + GetLangText(Text::InstallUdevRule);
    case LinkStatus::NotAnswering:
        return GetLangText(Text::ConnectedButNotAnswering);
    case LinkStatus::NotConnected:
        break;
    }
    return GetLangText(Text::NotConnected) + QLatin1Char('\n') + GetLangText(Text::PlugInController);
}

void TLinkStatusMark::follow()
{
    // Status and hint come from one copy of the view, so they belong to the same moment.
    const LinkView link = m_link.Shown();
    const LinkStatus now = link.Status;
    const QString hint = HintFor(now, link.House);
    // The old tooltip is the record of the last hint, so the comparison has to come before
    // setToolTip. The hint can change under the same status, for instance when the time of the
    // last send moves on.
    const bool changed = now != m_shown || toolTip() != hint;
    m_shown = now;
    setToolTip(hint);
    // Screen readers read the first line as the name, the whole hint as the description.
    setAccessibleName(hint.section(QLatin1Char('\n'), 0, 0));
    setAccessibleDescription(hint);
    // Nothing is repainted or announced to screen readers when status and hint are both as before.
    if (changed) {
        update();
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TLinkStatusMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 pixel pen, 0.75, falls outside the ellipse; the inset of 1 keeps it within
    // the widget.
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A dark bezel in the window's olive tones around a lit lamp.
    p.setPen(QPen(QColor(0x1a, 0x20, 0x0b), 1.5));
    p.setBrush(QColor(0x3a, 0x44, 0x22));
    p.drawEllipse(outer);

    const QColor lamp = LampColour(m_shown);
    // At the 22 x 22 size hint the bezel is 20 wide and the lamp 20 - 2 x 3.5 = 13.
    const QRectF inner = outer.adjusted(3.5, 3.5, -3.5, -3.5);
    // The bright centre sits a fifth of the lamp up and to the left (2.6 pixels at a width of 13),
    // which makes it look lit from there.
    QRadialGradient glow(inner.center() - QPointF(inner.width() / 5, inner.height() / 5), inner.width() * 0.75);
    glow.setColorAt(0, lamp.lighter(170));
    glow.setColorAt(0.5, lamp);
    glow.setColorAt(1, lamp.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(inner);
}
