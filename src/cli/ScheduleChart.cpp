/*
 * Draws one year of the timer program as a picture, with the days across and the time of day
 * downwards, and writes it as SVG or PNG. WriteScheduleChart picks the format and hands a painter
 * to ChartPainter, whose constructor collects the sun times and firings of the year once. Its draw
 * method then paints in layers from the background up, so the order of the steps decides what
 * covers what. The plot steps share the same day and minute scales, and the legend uses the same
 * colours as the plot. The finished bytes reach the disk in one go at the end.
 */
#include "cli/ScheduleChart.h"

#include "core/LoadSave.h"
#include "core/Countries.h"
#include "core/Schedule.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#if defined(OMNIVEL_HAVE_SVG)
#include <QSvgGenerator>
#endif
#include <QTimeZone>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Size of the drawing for both formats. The plot and legend positions are fixed numbers chosen to
// fit it, so a change here means going through those as well.
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
// Reaches from 86 to 1086 across and from 118 to 888 down. The space on the left holds the hour
// labels, the space below the month names.
const QRectF kPlot(86, 118, 1000, 770);
// The strip between the plot's right edge at 1086 and this line takes the "#N" tags, which fill
// 1092 to 1142.
constexpr double kLegendX = 1150;
constexpr int kMarkerLimit = 24; // actions firing this seldom are drawn as dots

const QColor kNight(0x23, 0x2d, 0x4b);
const QColor kDay(0xfd, 0xf4, 0xd3);
const QColor kSun(0xf0, 0x8a, 0x00);
const QColor kTable(0x5a, 0x2d, 0x00);
const QColor kSummer(0xe0, 0x30, 0x30);
const QColor kText(0x20, 0x20, 0x20);

// No red or orange: those mark summer time and the sun.
const QColor kPalette[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd), QColor(0x17, 0xbe, 0xcf),
    QColor(0xe3, 0x77, 0xc2), QColor(0x8c, 0x56, 0x4b), QColor(0xbc, 0xbd, 0x22), QColor(0x00, 0x80, 0x80),
    QColor(0x7f, 0x7f, 0x7f), QColor(0x40, 0x40, 0xc0), QColor(0x9c, 0x1f, 0x6e), QColor(0x5a, 0x8f, 0x29),
};

// Light enough to stand out on the night, see-through enough to show what lies below.
QColor bandColour(const QColor& c)
{
    QColor fill = c.lighter(160);
    fill.setAlpha(170);
    return fill;
}

// Sizes are given in pixels, not points, so the text keeps its proportion to the fixed layout
// whatever resolution the paint device reports.
QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Holds references to the painter, the store and the schedule, so these must outlive it;
// WriteScheduleChart uses it as a temporary within one statement. Everything drawn comes from
// m_sun and m_firings, both filled in the constructor.
class ChartPainter {
public:
    ChartPainter(QPainter& painter, const TLoadSave& store, const Schedule& schedule, int year)
        : p(painter)
        , m_store(store)
        , m_schedule(schedule)
        , m_first(year, 1, 1)
        , m_days(QDate(year, 1, 1).daysInYear())
        , m_year(year)
    {
        for (int d = 0; d < m_days; ++d)
            m_sun.push_back(schedule.SunTimes(m_first.addDays(d)));
        // An action gets an entry with its first firing, so no list in the map is empty and
        // front() and back() can be used without a test. An action that does not fire this year
        // has no entry, which the legend uses to grey it out.
        for (const Firing& f : schedule.Expand(m_first, m_days))
            m_firings[f.Action].push_back(f);
    }

    void draw()
    {
        p.setRenderHint(QPainter::Antialiasing);
        // Has to come first: a new QImage holds undefined pixels, and the plot covers just a part
        // of the picture.
        p.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
        drawTitle();
        drawDayAndNight();
        drawGrid();
        drawSummerTime();
        drawActions();
        // The sun curves come after the actions so that bands and lines do not hide them.
        drawSun();
        drawLegend();
    }

private:
    // Left edge of a day, counted from 0 for 1 January. In a year of 365 days a day is about 2.74
    // wide, day 365 lands on the right edge at 1086, and adding 0.5 gives the middle of a day.
    double x(double day) const { return kPlot.left() + day * kPlot.width() / m_days; }
    // Minutes after midnight, growing downwards: 0 is at 118, noon (720) at 503 and 1440 at 888.
    double y(double minute) const { return kPlot.top() + minute * kPlot.height() / 1440.0; }
    int dayOf(const QDate& date) const { return static_cast<int>(m_first.daysTo(date)); }
    // The palette has 12 colours and starts again after them, so action 12 looks like action 0;
    // the tags and the legend tell them apart by number.
    QColor colour(int action) const { return kPalette[static_cast<std::size_t>(action) % std::size(kPalette)]; }

    void drawTitle()
    {
        p.setPen(kText);
        p.setFont(font(26, true));
        p.drawText(QPointF(kPlot.left(), 44),
                   QStringLiteral("What the house does in %1  -  %2, %3")
                       .arg(m_year)
                       .arg(QString::fromStdString(m_store.Location.City == kOwnLocationName
                                                       ? std::string("own location")
                                                       : m_store.Location.City),
                            CountryName(m_store.Location.Country, kEnglish)));
        p.setFont(font(15));
        const double zone = m_schedule.Location().timeZone();
        p.drawText(QPointF(kPlot.left(), 72),
                   QStringLiteral("Time of day (down) over the year (across). Clock times are the controller's clock, "
                                  "set from this computer's local time."));
        p.drawText(QPointF(kPlot.left(), 94),
                   QStringLiteral("Sun times: the controller's sun table (standard time UTC%1%2), one hour later on "
                                  "summer-time days of %3, as the settings screen shows them.")
                       .arg(QChar(zone < 0 ? u'-' : u'+'))
                       .arg(std::abs(zone))
                       .arg(m_schedule.Zone().isValid() ? QString::fromUtf8(m_schedule.Zone().id())
                                                        : QStringLiteral("this computer")));
    }

    // Fills the plot with night and lays the daylight over it as one polygon. The outline runs
    // along the sunrises from left to right and back along the sunsets from right to left. Each
    // day adds two points at the same height on either side, which gives steps one day wide.
    void drawDayAndNight()
    {
        p.fillRect(kPlot, kNight);
        QPolygonF daylight;
        for (int d = 0; d < m_days; ++d) {
            daylight << QPointF(x(d), y(m_sun[static_cast<std::size_t>(d)].ExactRise))
                     << QPointF(x(d + 1), y(m_sun[static_cast<std::size_t>(d)].ExactRise));
        }
        // Has to run backwards: starting again at the left would make the outline cross itself.
        for (int d = m_days - 1; d >= 0; --d) {
            daylight << QPointF(x(d + 1), y(m_sun[static_cast<std::size_t>(d)].ExactSet))
                     << QPointF(x(d), y(m_sun[static_cast<std::size_t>(d)].ExactSet));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kDay);
        p.drawPolygon(daylight);
        // Without this the frame that drawGrid draws with drawRect would be filled with the day
        // colour and cover everything painted so far.
        p.setBrush(Qt::NoBrush);
    }

    void drawGrid()
    {
        p.setFont(font(14));
        for (int hour = 0; hour <= 24; ++hour) {
            // Every sixth hour gets a stronger line than the others.
            QColor line(128, 128, 128, hour % 6 == 0 ? 150 : 70);
            p.setPen(QPen(line, 1));
            p.drawLine(QPointF(kPlot.left(), y(hour * 60)), QPointF(kPlot.right(), y(hour * 60)));
            if (hour % 2 == 0) {
                p.setPen(kText);
                // Hour 24 is 1440 minutes, which the modulo turns into 0, the same as hour 0. The
                // replacement then writes "24:00" at the bottom edge and leaves "00:00" at the
                // top.
                p.drawText(QRectF(0, y(hour * 60) - 10, kPlot.left() - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
                           ClockText(hour * 60 % 1440).replace(QStringLiteral("00:00"), hour ? QStringLiteral("24:00") : QStringLiteral("00:00")));
            }
        }
        // A fixed locale, so the month names match the other English labels and do not follow the
        // computer's settings.
        const QLocale english(QLocale::English);
        for (int m = 1; m <= 12; ++m) {
            const int start = dayOf(QDate(m_year, m, 1));
            // December ends at the number of days in the year, because there is no month 13 to ask
            // for.
            const int end = m == 12 ? m_days : dayOf(QDate(m_year, m + 1, 1));
            p.setPen(QPen(QColor(128, 128, 128, 150), 1));
            p.drawLine(QPointF(x(start), kPlot.top()), QPointF(x(start), kPlot.bottom()));
            p.setPen(kText);
            p.drawText(QRectF(x(start), kPlot.bottom() + 4, x(end) - x(start), 22), Qt::AlignCenter,
                       english.monthName(m, QLocale::ShortFormat));
        }
        p.setPen(QPen(kText, 1));
        p.drawRect(kPlot);
    }

    void drawSummerTime()
    {
        const QTimeZone& zone = m_schedule.Zone();
        // A zone without clock changes gets no lines; the legend still explains them.
        if (!zone.isValid() || !zone.hasTransitions())
            return;
        const QDateTime from(m_first, QTime(0, 0), zone);
        const QDateTime to(m_first.addDays(m_days), QTime(0, 0), zone);
        const QLocale english(QLocale::English);
        int row = 0;
        for (const QTimeZone::OffsetData& change : zone.transitions(from, to)) {
            // The change is given in UTC and has to be turned into local time before its date is
            // taken. In a zone 12 hours ahead, a change at 14:00 UTC falls on the next day.
            const QDate date = change.atUtc.toTimeZone(zone).date();
            const double at = x(dayOf(date));
            p.setPen(QPen(kSummer, 2, Qt::DashLine));
            p.drawLine(QPointF(at, kPlot.top()), QPointF(at, kPlot.bottom()));
            // The offset is the one that holds after the change, so a value above zero means that
            // summer time begins there.
            const bool summer = change.daylightTimeOffset > 0;
            const QString text = (summer ? QStringLiteral("summer time from %1") : QStringLiteral("standard time from %1"))
                                     .arg(english.toString(date, QStringLiteral("d MMM")));
            p.setFont(font(14, true));
            // The labels alternate between 6 and 28 below the top edge, so two changes close to
            // each other do not write over one another.
            const QRectF box(at + 5, kPlot.top() + 6 + 22 * (row++ % 2), 200, 20);
            p.setPen(QColor(0xff, 0xb0, 0xb0));
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }

    void drawActions()
    {
        for (const auto& [action, firings] : m_firings) {
            const QColor c = colour(action);
            // The first firing speaks for the whole action: a WindowEnd of zero or more marks a
            // random time, a negative one a fixed time.
            const bool random = firings.front().WindowEnd >= 0;
            if (random)
                drawBands(firings, c);
            else if (static_cast<int>(firings.size()) <= kMarkerLimit)
                drawMarkers(firings, c);
            else
                drawRuns(firings, c);
        }
        // Comes after all the actions, since the tags push one another apart and have to be placed
        // together.
        drawTags();
    }

    // Consecutive days as one line; a lone day as a short stroke.
    void drawRuns(const std::vector<Firing>& firings, const QColor& c)
    {
        p.setPen(QPen(c, 3.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        QPolygonF run;
        // With -2 the first firing never counts as a continuation, not even on day 0, where -1
        // would make it look like one. The flush it triggers finds an empty run and draws nothing.
        int previous = -2;
        const auto flush = [&] {
            // A single point has no length to draw with flat caps, so it is widened to a stroke 3
            // long around the middle of the day.
            if (run.size() == 1)
                run = QPolygonF{run.front() - QPointF(1.5, 0), run.front() + QPointF(1.5, 0)};
            if (!run.isEmpty())
                p.drawPolyline(run);
            run.clear();
        };
        for (const Firing& f : firings) {
            const int d = dayOf(f.Date);
            // Relies on the firings of an action coming in date order. Days 3, 4 and 7 give a line
            // from 3 to 4 and a short stroke at 7. A second firing on the same day starts a new
            // run too.
            if (d != previous + 1)
                flush();
            run << QPointF(x(d + 0.5), y(f.Minute));
            previous = d;
        }
        // The last run has no gap after it that would draw it.
        flush();
    }

    void drawMarkers(const std::vector<Firing>& firings, const QColor& c)
    {
        // The white rim keeps a dot visible on the night colour and where dots overlap.
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(c);
        for (const Firing& f : firings)
            p.drawEllipse(QPointF(x(dayOf(f.Date) + 0.5), y(f.Minute)), 6, 6);
        p.setBrush(Qt::NoBrush);
    }

    // The hour in which the controller draws the moment; past midnight it goes on the next day.
    void drawBands(const std::vector<Firing>& firings, const QColor& c)
    {
        const QColor fill = bandColour(c);
        QPainterPath path;
        // Overlapping rectangles stay filled; under the default odd-even rule the shared area
        // would become a hole.
        path.setFillRule(Qt::WindingFill);
        for (const Firing& f : firings) {
            const int d = dayOf(f.Date);
            path.addRect(QRectF(QPointF(x(d), y(f.Minute)), QPointF(x(d + 1), y(std::min(f.WindowEnd, 1440)))));
            // A window from 1410 to 1470 gives 23:30 to 24:00 on its own day and 00:00 to 00:30 on
            // the next. On 31 December the second part is left out, as it would lie outside the
            // plot.
            if (f.WindowEnd > 1440 && d + 1 < m_days)
                path.addRect(QRectF(QPointF(x(d + 1), y(0)), QPointF(x(d + 2), y(f.WindowEnd - 1440))));
        }
        p.setPen(Qt::NoPen);
        // Merging the rectangles first lets neighbouring days share one outline, and the
        // see-through colour is laid on once and not doubled where they overlap.
        p.fillPath(path.simplified(), fill);
        p.strokePath(path.simplified(), QPen(c.lighter(130), 1.5));
    }

    // "#N" beside the plot at the height of the action's last firing, pushed apart.
    void drawTags()
    {
        std::vector<std::pair<double, int>> tags;
        for (const auto& [action, firings] : m_firings)
            tags.emplace_back(y(firings.back().Minute), action);
        // Sorted from top to bottom, with equal heights in the order of the action numbers; the
        // pushing below needs this order.
        std::sort(tags.begin(), tags.end());
        double next = kPlot.top();
        p.setFont(font(14, true));
        for (auto& [at, action] : tags) {
            // A tag moves down when the one above needs the room: heights 300, 305 and 340 become
            // 300, 317 and 340.
            at = std::max(at, next);
            if (at > kPlot.bottom() + 12)
                break; // the legend names the rest
            next = at + 17;
            p.setPen(colour(action));
            p.drawText(QRectF(kPlot.right() + 6, at - 9, 50, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("#%1").arg(action));
        }
    }

    // Draws sunrise and sunset in two passes, each with the computed curve solid and the
    // controller's table dashed on top, so a difference between the two can be seen.
    void drawSun()
    {
        for (int sign : {kSunRise, kSunSet}) {
            QPolygonF exact;
            QPolygonF table;
            // The computed curve stops on days without the event (polar night, midnight sun).
            std::vector<QPolygonF> exactRuns(1);
            for (int d = 0; d < m_days; ++d) {
                const SunDay& s = m_sun[static_cast<std::size_t>(d)];
                const QPointF point(x(d + 0.5), y(sign == kSunRise ? s.ExactRise : s.ExactSet));
                // Takes a point for every day, even one without the event, so that the label below
                // can pick day 150 or 200 by its index.
                exact << point;
                // A day without the event ends the current run. The next run is started once,
                // however many such days follow, because an empty last run is simply kept for the
                // next point.
                if (sign == kSunRise ? s.HasRise : s.HasSet)
                    exactRuns.back() << point;
                else if (!exactRuns.back().isEmpty())
                    exactRuns.emplace_back();
                table << QPointF(x(d + 0.5), y(sign == kSunRise ? s.TableRise : s.TableSet));
            }
            p.setPen(QPen(kSun, 3));
            for (const QPolygonF& run : exactRuns)
                p.drawPolyline(run);
            p.setPen(QPen(kTable, 1.5, Qt::DashLine));
            p.drawPolyline(table);
            // Name the curve on the day side, in early summer where the clock actions rarely are.
            const QPointF at = exact[sign == kSunRise ? 150 : 200];
            p.setFont(font(16, true));
            p.setPen(kTable);
            // The day side is below the sunrise curve and above the sunset curve. Both boxes keep
            // a distance of 8: the sunset one starts 32 higher and is 24 tall.
            const QRectF box = sign == kSunRise ? QRectF(at.x() - 60, at.y() + 8, 120, 24)
                                                : QRectF(at.x() - 60, at.y() - 32, 120, 24);
            p.drawText(box, Qt::AlignCenter, sign == kSunRise ? QStringLiteral("sunrise") : QStringLiteral("sunset"));
        }
    }

    // Draws one line sample with its text and returns the top of the next row, 22 further down, so
    // the calls can be chained.
    double legendSample(double top, const QPen& pen, const QString& text)
    {
        p.setPen(pen);
        p.drawLine(QPointF(kLegendX, top + 9), QPointF(kLegendX + 34, top + 9));
        p.setPen(kText);
        p.setFont(font(14));
        p.drawText(QRectF(kLegendX + 44, top, kWidth - kLegendX - 50, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
        return top + 22;
    }

    void drawLegend()
    {
        double top = kPlot.top();
        p.setPen(kText);
        p.setFont(font(17, true));
        p.drawText(QPointF(kLegendX, top + 14), QStringLiteral("Sun and clock"));
        top += 26;
        top = legendSample(top, QPen(kSun, 3), QStringLiteral("sunrise, sunset computed for the day"));
        // Counts the days on which the given event flag is false; these are the days where drawSun
        // breaks its curve.
        const auto without = [this](bool SunDay::*has) {
            return std::count_if(m_sun.begin(), m_sun.end(), [has](const SunDay& s) { return !(s.*has); });
        };
        const auto noRise = without(&SunDay::HasRise);
        const auto noSet = without(&SunDay::HasSet);
        if (noRise > 0 || noSet > 0) {
            p.setPen(kText);
            p.setFont(font(14));
            p.drawText(QRectF(kLegendX + 44, top, kWidth - kLegendX - 50, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("no sunrise on %1 days, no sunset on %2: the curve stops there").arg(noRise).arg(noSet));
            top += 22;
        }
        top = legendSample(top, QPen(kTable, 1.5, Qt::DashLine), QStringLiteral("as the controller's sun table gives them"));
        top = legendSample(top, QPen(kSummer, 2, Qt::DashLine), QStringLiteral("summer time starts or ends"));
        p.fillRect(QRectF(kLegendX, top + 2, 16, 14), kDay);
        p.fillRect(QRectF(kLegendX + 18, top + 2, 16, 14), kNight);
        p.setPen(kText);
        // Still uses the font of size 14 that legendSample set last, so a step put in between must
        // not change it.
        p.drawText(QRectF(kLegendX + 44, top, 380, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("day, night"));
        top += 34;

        p.setFont(font(17, true));
        p.drawText(QPointF(kLegendX, top + 14), QStringLiteral("Timer actions (#: position in the program)"));
        top += 26;
        p.setFont(font(13));
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRectF(kLegendX, top, kWidth - kLegendX - 10, 34), Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("a line at its time on the days it fires, a dot when it fires seldom, a band for a "
                                  "random hour"));
        top += 40;

        const int language = m_store.LanguageIndex;
        const AktieEntries& all = m_store.TimerActions.All;
        const double bottom = kHeight - 40;
        int shown = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // An entry takes 42, and the list stops once it would pass 960. It starts at 310, so
            // 15 entries fit; with 20 actions the last line says "... and 5 more".
            if (top + 40 > bottom) {
                p.setPen(kText);
                p.setFont(font(14));
                p.drawText(QPointF(kLegendX, top + 14), QStringLiteral("... and %1 more (see omnivel-cli schedule)")
                                                            .arg(static_cast<int>(all.size()) - shown));
                break;
            }
            const ProgAktie& a = *all[i].Aktie;
            // The position in the list is the action number that the firings carry, which ties
            // this entry to its colour, its curve and its tag.
            const int action = static_cast<int>(i);
            const auto firings = m_firings.find(action);
            const QColor c = colour(action);
            // An action that does not fire in this year gets grey text and no sample, as there is
            // nothing in the plot to match it.
            if (firings == m_firings.end()) {
                p.setPen(QColor(150, 150, 150));
            } else if (firings->second.front().WindowEnd >= 0) {
                p.fillRect(QRectF(kLegendX, top + 2, 34, 14), bandColour(c));
                p.setPen(c);
            } else {
                p.setPen(QPen(c, 3.5, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(QPointF(kLegendX, top + 9), QPointF(kLegendX + 34, top + 9));
                p.setPen(c);
            }
            p.setFont(font(14, true));
            p.drawText(QRectF(kLegendX + 44, top, kWidth - kLegendX - 50, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("#%1  %2").arg(action).arg(TargetText(m_store, a)));
            p.setFont(font(13));
            p.setPen(QColor(70, 70, 70));
            // All four texts go into one arg call, so a percent sign in one of them cannot be
            // mistaken for a later placeholder.
            QString detail = QStringLiteral("%1, %2, %3, %4")
                                 .arg(a.CommandText(language), a.TimeText(language), a.DayText(language).trimmed(),
                                      a.MonthText(language));
            // Gives the reason from ScheduleProblem when there is one, otherwise the usual
            // description of the action.
            if (firings == m_firings.end())
                detail = QStringLiteral("not in %1: %2").arg(m_year).arg(ScheduleProblem(a).isEmpty() ? detail : ScheduleProblem(a));
            // The font must be set before this, because the text is measured with the painter's
            // current one. It is cut to 394, a little less than the 400 of the box.
            p.drawText(QRectF(kLegendX + 44, top + 18, kWidth - kLegendX - 50, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(detail, Qt::ElideRight, static_cast<int>(kWidth - kLegendX - 56)));
            top += 42;
            ++shown;
        }
    }

    QPainter& p;
    const TLoadSave& m_store;
    const Schedule& m_schedule;
    const QDate m_first;
    const int m_days;
    const int m_year;
    // One entry for each day of the year, with 1 January at index 0.
    std::vector<SunDay> m_sun;
    std::map<int, std::vector<Firing>> m_firings;
};

} // namespace

// Draws into memory first and touches the path at the very end, so an error while drawing cannot
// spoil an existing chart. The suffix svg, in upper or lower case, selects SVG where the build has
// it; everything else is written as PNG. Returns false when the file cannot be written and then
// fills error, which may be null.
bool WriteScheduleChart(const TLoadSave& store, const Schedule& schedule, int year, const QString& path, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
#if defined(OMNIVEL_HAVE_SVG)
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(kWidth, kHeight));
        svg.setViewBox(QRect(0, 0, kWidth, kHeight));
        svg.setTitle(QStringLiteral("Timer program %1").arg(year));
        // Declared after the generator so that it is destroyed first and finishes the SVG before
        // the generator goes away and the bytes are used.
        QPainter painter(&svg);
        ChartPainter(painter, store, schedule, year).draw();
    } else
#endif
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is saved, so that all drawing has
            // reached the image.
            QPainter painter(&image);
            ChartPainter(painter, store, schedule, year).draw();
        }
        image.save(&buffer, "PNG");
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing or
    // committing fails, the test stops there and a file already at the path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
