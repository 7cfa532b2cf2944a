#include "device/HidApiBackend.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/Waiting.h"

namespace {

// A udev daemon that comes up after the program (early in a boot, a container that starts
// one later) is taken up: the backend polls until the daemon's control socket appears, then
// listens to the monitor and stops polling.
TEST(UdevStartingLate, ThePollingBackendMovesToTheMonitorWhenTheDaemonAppears)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString control = dir.filePath(QStringLiteral("control"));
    HidApiBackend backend(control, 20);
    int started = 0;
    QObject::connect(&backend, &HidApiBackend::udevMonitorStarted, [&] { ++started; });
    EXPECT_FALSE(backend.usesUdevMonitor());

    QFile file(control);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(WaitFor([&] { return started == 1; }));
    EXPECT_TRUE(backend.usesUdevMonitor());
}

TEST(UdevStartingLate, ARunningDaemonIsUsedFromTheStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString control = dir.filePath(QStringLiteral("control"));
    QFile file(control);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    HidApiBackend backend(control, 20);
    EXPECT_TRUE(backend.usesUdevMonitor());
}

} // namespace
