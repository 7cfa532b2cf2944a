/*
 * Starts the device tests with a Qt core application, after pointing the configuration folders to
 * a temporary directory and unsetting the simulator variables, so that the shell's settings do not
 * decide the backend.
 */
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Nothing here may touch the user's configuration or settings.
    QTemporaryDir home;
    qputenv("OMNIVEL_CONFIG_DIR", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("xdg")).toLocal8Bit());
    qunsetenv("OMNIVEL_SIMULATOR");
    qunsetenv("OMNIVEL_SIMULATOR_STATE");
    QStandardPaths::setTestModeEnabled(true);

    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
