// The main window opens centred on the screen that holds the mouse pointer, in the part of
// it that panels and docks leave free.
#include "SimulatedProgram.h"
#include "Waiting.h"

#include "app/BaseForm.h"
#include "app/ScreenFit.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "ui/common/DialogPlacement.h"

#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Ends the program as the system would (SIGTERM); Windows has no such signal for it.
void endProgram(QProcess& program)
{
#if defined(Q_OS_UNIX)
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
#else
    program.kill();
#endif
}

TEST(WindowPlacement, AWindowIsCentredAndALargerOneKeepsItsTopLeftCornerInside)
{
    const struct {
        QRect Area;
        QSize Window;
        QPoint TopLeft;
    } cases[] = {
        {{0, 0, 1920, 1080}, {800, 600}, {560, 240}},
        {{1920, 0, 1280, 1024}, {800, 600}, {2160, 212}},   // right of the primary screen
        {{-1280, 28, 1280, 996}, {800, 600}, {-1040, 226}}, // left of it, below a top panel
        {{0, 0, 800, 600}, {800, 600}, {0, 0}},
        {{0, 32, 1024, 568}, {800, 600}, {112, 32}}, // lower than the window
        {{10, 20, 640, 480}, {800, 600}, {10, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredIn(c.Area, c.Window), c.TopLeft) << c.Area.x() << "," << c.Area.y() << " " << c.Area.width() << "x"
                                                          << c.Area.height();
}

TEST(WindowPlacement, AScreenTooSmallForTheWindowIsScaledDownToFitIt)
{
    const struct {
        QRect Area; // in the screen's logical pixels at its current scale
        double Fit;
    } cases[] = {
        {{0, 0, 1920, 1080}, 1.0},
        {{0, 0, 800, 600}, 1.0},
        {{0, 0, 640, 512}, 0.8},      // 1280 x 1024 at twice the scale: the width decides
        {{0, 0, 960, 497}, 497.0 / 600}, // a wide screen below a panel: the height decides
        {{0, 0, 0, 0}, 1.0},          // no area known: nothing is changed
    };
    for (const auto& c : cases) {
        const double fit = ScreenFit::FitFactor(c.Area, ScreenFit::kWindowSize);
        EXPECT_DOUBLE_EQ(fit, c.Fit) << c.Area.width() << "x" << c.Area.height();
        if (fit < 1) {
            // The window then covers at most the area, in proportion.
            EXPECT_LE(800 * fit, c.Area.width() + 1e-9);
            EXPECT_LE(600 * fit, c.Area.height() + 1e-9);
        }
    }
}

TEST(WindowPlacement, TheMainWindowOpensCentredOnItsScreen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    UseSimulatedProgram(folder);
    ReloadLoadSave();
    {
        TMainForm window;
        window.show();
        ASSERT_NE(window.screen(), nullptr);
        const QRect area = window.screen()->availableGeometry();
        // The offscreen screen is larger than the window, so the middle can be seen.
        ASSERT_GT(area.height(), window.height());
        EXPECT_EQ(window.frameGeometry().center(), area.center());
    }
    qunsetenv("OMNIVEL_SIMULATOR");
    GetHidLink().Shutdown();
}

// The real program on an offscreen platform with two screens; the pointer stands at 10,10.
TEST(WindowPlacement, TheProgramOpensOnTheScreenOfThePointerElseOnThePrimaryOne)
{
    const struct {
        const char* Name;
        const char* Screens;
        const char* Placed;
    } cases[] = {
        {"the pointer on the second screen",
         R"([{"name": "a", "x": 1000, "y": 0, "width": 1920, "height": 1080},
             {"name": "b", "x": 0, "y": 0, "width": 1000, "height": 700}])",
         "placed at 100,50 on screen 'b'"},
        {"the pointer on no screen",
         R"([{"name": "a", "x": 100, "y": 100, "width": 1920, "height": 1080},
             {"name": "b", "x": 2020, "y": 100, "width": 1280, "height": 1024}])",
         "placed at 660,340 on screen 'a'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile config(folder.filePath(QStringLiteral("screens.json")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QByteArray(R"({"screens": )") + c.Screens + "}");
        config.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OMNIVEL_CONFIG_DIR"), folder.filePath(QStringLiteral("house")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path()); // a single-instance lock of its own
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("omnivel.window=true"));
        env.insert(QStringLiteral("OMNIVEL_SIMULATOR"), QStringLiteral("1"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(OMNIVEL_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(kEventLimitMs));
        QByteArray output;
        const bool placed = WaitFor([&] {
            output += program.readAll();
            return output.contains("placed at");
        });
        endProgram(program);
        EXPECT_TRUE(program.waitForFinished(kEventLimitMs)) << "the program did not end";
        ASSERT_TRUE(placed) << output.toStdString();
        EXPECT_TRUE(output.contains(c.Placed)) << output.toStdString();
    }
}

// At twice the scale a 1280 x 1024 screen is 640 x 512 of the program's pixels: the screen is
// scaled down until the whole 800 x 600 window fits, and a second screen keeps its scale.
TEST(WindowPlacement, AtTwiceTheScaleTheWindowIsScaledDownToFitASmallScreen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile config(folder.filePath(QStringLiteral("screens.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 1024},
                                 {"name": "large", "x": 1280, "y": 0, "width": 3840, "height": 2160}]})");
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMNIVEL_CONFIG_DIR"), folder.filePath(QStringLiteral("house")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("omnivel.window=true"));
    env.insert(QStringLiteral("OMNIVEL_SIMULATOR"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(OMNIVEL_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(kEventLimitMs));
    QByteArray output;
    const bool placed = WaitFor([&] {
        output += program.readAll();
        return output.contains("placed at");
    });
    endProgram(program);
    EXPECT_TRUE(program.waitForFinished(kEventLimitMs)) << "the program did not end";
    ASSERT_TRUE(placed) << output.toStdString();
    EXPECT_TRUE(output.contains("screen 'small' scaled from 2 to 1.6")) << output.toStdString();
    // 1280 x 1024 pixels are 800 x 640 of the program's own now: the window fills the width.
    EXPECT_TRUE(output.contains("placed at 0,20 on screen 'small' (available 0,0 800x640), 1280x960 pixels"))
        << output.toStdString();
    EXPECT_FALSE(output.contains("'large' scaled")) << output.toStdString();
}

} // namespace
