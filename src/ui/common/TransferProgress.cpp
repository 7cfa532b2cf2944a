/*
 * Runs controller transfers one at a time and shows their progress in a strip of the main window.
 * RunTransfer creates a Run, which builds the steps on its own TCommunicatie, hands them to a
 * TTransferJob and waits first if the link is already busy. The job's signals reach whichever
 * strip is current, so a transfer also runs without one. When the job ends, Run lifts the busy
 * state, calls the after-write hook and then reports the result. The globals are shared without
 * locking, so the functions here belong on the GUI thread.
 */
#include "ui/common/TransferProgress.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "device/TransferJob.h"
#include "ui/common/Melding.h"

#include <QAccessible>
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <memory>

namespace {

TTransferProgress* g_current = nullptr;
// The table the last transfer left part new and part old, if any.
std::optional<ControllerTable> g_lastPartlyWritten;
std::function<void()> g_afterWrite;
std::function<void()> g_beforeTransfer;

// One running transfer: its TCommunicatie and the job that steps it.
class Run : public QObject {
public:
    Run(const std::function<TransferSteps(TCommunicatie&)>& make, std::function<void(TransferResult)> done)
        : m_communicatie(std::make_unique<TCommunicatie>())
        , m_make(make)
        , m_done(std::move(done))
    {
        TransferSteps steps = make(*m_communicatie);
        m_job = std::make_unique<TTransferJob>(GetHidLink(), std::move(steps), m_communicatie->Progress);
        // The strip is looked up at each report instead of captured, so it may be destroyed while
        // the job still runs.
        connect(m_job.get(), &TTransferJob::progressChanged, this, [](int d, int p) {
            if (TTransferProgress* view = TTransferProgress::Current())
                view->Show(d, p);
        });
        connect(m_job.get(), &TTransferJob::finished, this, [this](TransferResult result) { finish(result); });
    }

    void start()
    {
        // The compare that follows a connection may be running: this one goes after it.
        THidLink& link = GetHidLink();
        // After a wait start() runs again from the top and repeats this check. s_running is
        // already set meanwhile, so another RunTransfer gets Refused during the wait too.
        if (link.Shown().TransferActive) {
            connect(&link, &THidLink::transferEnded, this, &Run::start, Qt::SingleShotConnection);
            return;
        }
        if (TTransferProgress* view = TTransferProgress::Current())
            view->Begin();
        // Override cursors stack in Qt: this one needs the single restore in finish().
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_job->start();
    }

    static Run* s_running;

private:
    void finish(TransferResult result)
    {
        QApplication::restoreOverrideCursor();
        if (TTransferProgress* view = TTransferProgress::Current())
            view->End();
        // Cleared before the hook, the message and m_done run, so that each of them can start a
        // new transfer without being Refused.
        s_running = nullptr;
        deleteLater(); // not inside the job's own signal
        // Replaced after each transfer and before m_done, so a callback that asks
        // TransferFailureText hears about its own transfer.
        g_lastPartlyWritten = m_communicatie->PartlyWritten;
        // Independent of the result: a transfer that was cut off after its first write calls the
        // hook as well.
        if (m_communicatie->WroteAnything && g_afterWrite)
            g_afterWrite();
        // Qt holds a deleteLater back until control returns to the event loop it was called from,
        // so this object and its members outlive a message box with a loop of its own.
        if (result == TransferResult::Busy) {
            // Nothing was sent; the user may wait for the other program and try again.
            const int answer = ShowMeld(GetLangText(Text::Attention), GetLangText(Text::ControllerBusy),
                                        GetLangText(Text::TryAgain), GetLangText(Text::OK));
            if (answer == TfrmMeld::kResultOK) {
                // The retry builds its steps anew in a second Run, which copies both functions.
                // That Run reports to m_done, hence the return here.
                RunTransfer(m_make, m_done);
                return;
            }
        }
        if (m_done)
            m_done(result);
    }

    // Members are destroyed in reverse order: the job goes before the TCommunicatie its steps were
    // built on. Keep this one declared above m_job.
    std::unique_ptr<TCommunicatie> m_communicatie;
    std::function<TransferSteps(TCommunicatie&)> m_make;
    std::unique_ptr<TTransferJob> m_job;
    std::function<void(TransferResult)> m_done;
};

Run* Run::s_running = nullptr;

} // namespace

TTransferProgress::TTransferProgress(QList<QWidget*> screens, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TransferProgress"));
    for (QWidget* screen : screens)
        m_screens << screen;
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(GetLangText(Text::WorkingWithController));
    m_sayTimer = new QTimer(this);
    m_sayTimer->setSingleShot(true);
    // A Say during a transfer also starts this timer, so the strip is hidden only when no transfer
    // needs it.
    connect(m_sayTimer, &QTimer::timeout, this, [this] {
        m_said.clear();
        if (!m_running)
            hide();
    });
    hide();
    g_current = this;
}

// While a transfer runs the text is stored but not painted, as paintEvent prefers the progress.
// Each call restarts the timer, so a second message gets its full SayMs.
void TTransferProgress::Say(const QString& text)
{
    m_said = text;
    setAccessibleDescription(text);
    m_sayTimer->start(SayMs);
    if (!m_running) {
        show();
        raise();
    }
    update();
}

void SayDone(const QString& text)
{
    if (TTransferProgress* view = TTransferProgress::Current())
        view->Say(text);
}

TTransferProgress::~TTransferProgress()
{
    if (g_current == this)
        g_current = nullptr;
}

TTransferProgress* TTransferProgress::Current()
{
    return g_current;
}

void TTransferProgress::Begin()
{
    for (const QPointer<QWidget>& screen : m_screens)
        if (screen)
            screen->setEnabled(false);
    // With nothing planned yet the strip shows the caption without numbers and an empty bar, until
    // the first Show.
    m_done = 0;
    m_planned = 0;
    m_running = true;
    m_said.clear();
    m_sayTimer->stop();
    show();
    raise();
}

void TTransferProgress::Show(int done, int planned)
{
    m_done = done;
    m_planned = planned;
    const QString text = QStringLiteral("%1 %2 / %3").arg(GetLangText(Text::WorkingWithController)).arg(done).arg(planned);
    setAccessibleDescription(text);
    QAccessibleValueChangeEvent event(this, done);
    QAccessible::updateAccessibility(&event);
    update();
}

void TTransferProgress::End()
{
    m_running = false;
    hide();
    for (const QPointer<QWidget>& screen : m_screens)
        if (screen)
            screen->setEnabled(true);
}

void TTransferProgress::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_running && !m_said.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(static_cast<int>(height() / 2.0 - 3));
        p.setFont(font);
        p.setPen(QColor(0xe8, 0xf0, 0xd0));
        p.drawText(QRectF(0, 0, width(), height() / 2.0), Qt::AlignLeft | Qt::AlignVCenter, m_said);
        return;
    }
    // The text has the upper half and the bar the lower. At a height of 40 the bar runs from 21 to
    // 39, so it is 18 high with radius 9.
    const QRectF bar = QRectF(rect()).adjusted(1, height() / 2.0 + 1, -1, -1);
    const qreal radius = bar.height() / 2;
    p.setPen(QPen(QColor(0x6f, 0x7a, 0x4a), 1));
    p.setBrush(QColor(0x1a, 0x20, 0x0b));
    p.drawRoundedRect(bar, radius, radius);
    if (m_planned > 0 && m_done > 0) {
        QRectF filled = bar.adjusted(1.5, 1.5, -1.5, -1.5);
        // 30 of 120 reports fill a quarter of the width. The cap keeps the fill inside the bar if
        // more reports are done than were planned.
        filled.setWidth(filled.width() * std::min(1.0, double(m_done) / m_planned));
        QLinearGradient g(filled.topLeft(), filled.bottomLeft());
        g.setColorAt(0, QColor(0xb6, 0xdc, 0x6a));
        g.setColorAt(0.5, QColor(0x86, 0xb8, 0x32));
        g.setColorAt(1, QColor(0x4e, 0x78, 0x18));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(filled, radius - 1.5, radius - 1.5);
    }
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(height() / 2.0 - 3));
    p.setFont(font);
    p.setPen(QColor(0xe8, 0xf0, 0xd0));
    const QString text = m_planned > 0 ? QStringLiteral("%1  %2 / %3").arg(GetLangText(Text::WorkingWithController)).arg(m_done).arg(m_planned)
                                       : GetLangText(Text::WorkingWithController);
    p.drawText(QRectF(0, 0, width(), height() / 2.0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void RunTransfer(const std::function<TransferSteps(TCommunicatie&)>& make,
                 const std::function<void(TransferResult)>& done)
{
    if (Run::s_running) {
        if (done)
            done(TransferResult::Refused);
        return;
    }
    // Has to come before the Run is made, because its constructor calls `make`: the steps are then
    // built from what the hook has committed.
    if (g_beforeTransfer)
        g_beforeTransfer();
    // Set before start(), so that finish() clears it again however early the job ends.
    Run::s_running = new Run(make, done);
    Run::s_running->start();
}

bool TransferRunning()
{
    return Run::s_running != nullptr;
}

// The most specific cause wins: a table left half written comes before a controller that no longer
// answers. The link status is read at the time of the call, not when the transfer ended.
QString TransferFailureText(TransferResult result, int fallbackRow)
{
    if (result == TransferResult::LinkLost && g_lastPartlyWritten) {
        switch (*g_lastPartlyWritten) {
        case ControllerTable::SceneTable:
            return GetLangText(Text::PartOfSceneTable);
        case ControllerTable::SunTable:
            return GetLangText(Text::PartOfSunTable);
        case ControllerTable::TimerProgram:
            return GetLangText(Text::PartOfTimerProgram);
        }
    }
    if (result == TransferResult::Busy)
        return GetLangText(Text::ControllerBusy);
    if (result == TransferResult::LinkLost && GetHidLink().Shown().Status == LinkStatus::NotAnswering)
        return GetLangText(Text::ConnectedButNotAnswering);
    return GetLangText(fallbackRow);
}

void SetAfterWriteHook(std::function<void()> hook)
{
    g_afterWrite = std::move(hook);
}

void SetBeforeTransferHook(std::function<void()> hook)
{
    g_beforeTransfer = std::move(hook);
}
