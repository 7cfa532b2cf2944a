#include "Waiting.h"

#include <QCoreApplication>
#include <QTest>

bool WaitFor(const std::function<bool()>& done, int limitMs)
{
    return QTest::qWaitFor(done, limitMs);
}

void DrainEvents()
{
    // Each round may queue the next step (a notification that starts a zero-time timer
    // that posts a pass ...); the chains here are a few steps long.
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
