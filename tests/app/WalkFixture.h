#pragma once

// The program as a user drives it: the window started on a folder of its own with the
// simulated controller, clicks and keys on the real screens, and the house made in the
// editors that the walks through the program share.
#include "ui/ModalHelper.h"
#include "app/BaseForm.h"
#include "core/LoadSave.h"
#include "core/NamedConfigs.h"
#include "device/Communicatie.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedController.h"
#include "ui/common/Melding.h"
#include "ui/common/TransferProgress.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/ImagePickerHandler.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/rooms/RuimteAppSelHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/rooms/ThumbnailModel.h"
#include "ui/scenes/SceneInhoudHandler.h"
#include "ui/scenes/SceneSamenstellenUIHandler.h"
#include "ui/scenes/ScenesOverzichtButHandler.h"
#include "ui/scenes/ScenesOverzichtHandler.h"
#include "ui/timers/ProgSelAktie.h"
#include "ui/timers/ProgSelDayDate.h"
#include "ui/timers/ProgSelMonth.h"
#include "ui/timers/ProgSetTime.h"
#include "ui/timers/TimerHandler.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace walk {


// Environment variables set for the walk and put back as they were afterwards.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() { Restore(); }

    void Set(const char* name, const QString& value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value.toLocal8Bit());
    }
    void Restore()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
        m_saved.clear();
    }

private:
    QMap<QByteArray, std::optional<QByteArray>> m_saved;
};

// A click that starts a transfer with the controller returns once it has ended: the screens
// are disabled meanwhile, and the user waits for the progress strip too.
inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    EXPECT_TRUE(WaitFor([] { return !TransferRunning(); }));
}

inline void doubleClick(QWidget* w)
{
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
}

inline void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// By the shown text, or by the stored value (a country's stored name).
inline void choose(QComboBox* box, const QString& text)
{
    int index = box->findText(text);
    if (index < 0)
        index = box->findData(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
}

// The house as the store holds it: a line per room with its devices, per scene, per timer
// action, and the place (as UTF-8, which the test output shows readably).
inline std::vector<std::string> house(const TLoadSave& s)
{
    QStringList lines;
    for (const RoomRecord& room : s.Rooms) {
        if (!room.IsUsed())
            continue;
        QString line = room.Name;
        for (const DeviceRecord& d : room.Devices) {
            if (d.IsUsed())
                line += QStringLiteral(" | %1 code %2%3%4")
                            .arg(d.Name)
                            .arg(d.Code)
                            .arg(d.IsCodeWheel ? QStringLiteral(" wheels") : QString())
                            .arg(d.IsDimmable ? QStringLiteral(" dimmer") : QString());
        }
        lines << line;
    }
    for (const SceneRecord& scene : s.Scenes) {
        if (scene.Name.isEmpty() && scene.ItemCount() == 0)
            continue;
        QString line = QStringLiteral("scene ") + scene.Name;
        for (int i = 0; i < scene.ItemCount(); ++i) {
            const SceneItem& item = scene.Items[static_cast<std::size_t>(i)];
            line += QStringLiteral(" | %1.%2 %3").arg(item.RoomIndex).arg(item.DeviceIndex).arg(item.Command);
        }
        lines << line;
    }
    for (const AktieEntry& entry : s.TimerActions.All) {
        const ProgAktie& a = *entry.Aktie;
        QString line = QStringLiteral("timer %1.%2 month %3 day %4 hour %5 minute %6 sun %7 random %8")
                           .arg(a.RoomIndex)
                           .arg(a.DeviceIndex)
                           .arg(a.Month)
                           .arg(a.Day)
                           .arg(a.Hour)
                           .arg(a.Minute)
                           .arg(a.SunOffset)
                           .arg(a.IsRandom);
        if (!a.IsScene())
            line += QStringLiteral(" command %1").arg(a.Command);
        lines << line;
    }
    lines << QStringLiteral("place %1 / %2").arg(QString::fromStdString(s.Location.Country),
                                                 QString::fromStdString(s.Location.City));
    std::vector<std::string> utf8;
    for (const QString& line : lines)
        utf8.push_back(line.toStdString());
    return utf8;
}

// The picture the user picks for the reading lamp.
inline const QColor kLampColour(200, 90, 30);

// A timer action as its four dialogs take it; a scene's has no command.
struct TimerChoice {
    std::function<void(TFormMaand&)> Month;
    std::function<void(TFormDagDatum&)> Day;
    std::function<void(TFormTijd&)> Time;
    std::function<void(TFormAktie&)> Command;
};

inline std::function<void(TFormMaand&)> inMonth(int month)
{
    return [month](TFormMaand& d) { click(d.MonthButtons[static_cast<std::size_t>(month - 1)]); };
}
inline std::function<void(TFormDagDatum&)> everyDay()
{
    return [](TFormDagDatum& d) { click(d.ButElkeDag); };
}
inline std::function<void(TFormDagDatum&)> mondayToFriday()
{
    return [](TFormDagDatum& d) {
        click(d.ButWeekdagen);
        for (int day = 0; day < 5; ++day)
            click(d.DayButtons[static_cast<std::size_t>(day)]);
    };
}
inline std::function<void(TFormDagDatum&)> onDate(int date)
{
    return [date](TFormDagDatum& d) {
        click(d.ButDatum);
        retype(d.EdDatum, QString::number(date));
    };
}
inline std::function<void(TFormTijd&)> atClock(int hour, int minute, bool random = false)
{
    return [=](TFormTijd& d) {
        click(d.ButTijdstip);
        retype(d.EdUur, QString::number(hour));
        retype(d.EdMinuut, QString::number(minute));
        click(random ? d.ButRandom : d.ButVasteTijd);
    };
}
inline std::function<void(TFormTijd&)> beforeSunset(int minutes)
{
    return [minutes](TFormTijd& d) {
        click(d.ButDaglicht);
        retype(d.EdZonOffset, QString::number(minutes));
        click(d.ButVoor);
        click(d.ButZonOnder);
    };
}

// Double-clicks a column of the selected action's line and answers the dialog it opens.
template <class Dialog>
void setColumn(TTimerHandler& timers, TClickLabel* TfrmTimer::Line::*column, const std::function<void(Dialog&)>& answer)
{
    NextModal dialog([&answer](QWidget* d) {
        auto* shown = qobject_cast<Dialog*>(d);
        if (!shown) {
            ADD_FAILURE() << "unexpected dialog " << d->metaObject()->className();
            static_cast<QDialog*>(d)->reject();
            return;
        }
        answer(*shown);
        click(shown->ButOK);
    });
    const int line = timers.List->IndexOfCurrent() - timers.TopIndex();
    doubleClick(timers.Form->Lines[static_cast<std::size_t>(line)].*column);
    EXPECT_TRUE(dialog.Answered());
}

inline void completeSelected(TTimerHandler& timers, const TimerChoice& choice)
{
    setColumn<TFormMaand>(timers, &TfrmTimer::Line::LM, choice.Month);
    setColumn<TFormDagDatum>(timers, &TfrmTimer::Line::LD, choice.Day);
    setColumn<TFormTijd>(timers, &TfrmTimer::Line::LT, choice.Time);
    if (choice.Command)
        setColumn<TFormAktie>(timers, &TfrmTimer::Line::LA, choice.Command);
}

// The timer list opened on its first (new) action: each choice completes one action, a new
// one is added for the next, and OK keeps them all.
inline void programTimer(TTimerHandler& timers, const std::vector<TimerChoice>& choices)
{
    ASSERT_TRUE(timers.IsOpen());
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0)
            click(timers.Buttons->Form().butToevoegen);
        completeSelected(timers, choices[i]);
        ASSERT_TRUE(timers.List->Current->IsValid()) << "action " << i;
    }
    click(timers.Buttons->Form().ButOK);
    EXPECT_FALSE(timers.IsOpen());
}

class WalkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const QDir root(home.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("runtime")));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(root.mkpath(QStringLiteral("pictures")));
        env.Set("OMNIVEL_SIMULATOR", QStringLiteral("1"));
        env.Set("OMNIVEL_SIMULATOR_STATE", statePath());
        env.Set("OMNIVEL_CONFIG_DIR", configDir());
        env.Set("XDG_CONFIG_HOME", root.filePath(QStringLiteral("xdg-config")));
        env.Set("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")));
    }

    void TearDown() override
    {
        window.reset();
        GetHidLink().Shutdown();
        env.Restore();
        ReloadLoadSave();
    }

    QString configDir() const { return home.filePath(QStringLiteral("config")); }
    QString statePath() const { return home.filePath(QStringLiteral("controller.state")); }
    QString picturesDir() const { return home.filePath(QStringLiteral("pictures")); }

    // As main() starts it: the store read from the folder, the window, the controller found.
    void startProgram()
    {
        ReloadLoadSave();
        window = std::make_unique<TMainForm>();
        window->HideLogoForDutch();
        window->show();
        ASSERT_TRUE(GetHidLink().DeviceConnected);
    }

    // The exit button; a question whether to send changed tables is answered "send". The
    // window then goes, as main() ends. True when the program ended.
    bool leaveThroughExit(bool* asked)
    {
        int quits = 0;
        const std::function<void()> quit = overview().OnQuit;
        // The window's own ending stays; without a running event loop its quit does nothing.
        overview().OnQuit = [&quits, quit] {
            ++quits;
            quit();
        };
        NextModal sendIfAsked([](QWidget* dialog) {
            QTest::mouseClick(qobject_cast<TfrmMeld*>(dialog)->btn2, Qt::LeftButton);
        }, kEventLimitMs, "TfrmMeld");
        click(overviewButtons().ButExit);
        const bool ended = WaitFor([&quits] { return quits == 1; });
        *asked = sendIfAsked.Answered();
        window.reset();
        GetHidLink().Shutdown();
        return ended;
    }

    TRuimteUIHandler& overview() { return *window->Overview(); }
    TfrmRuimteAppButInterface& overviewButtons() { return overview().ButtonHandler->Form(); }
    void clickRoom(int tile) { click(overview().Tiles[static_cast<std::size_t>(tile)]->Picture); }
    void clickDevice(int tile) { click(overview().DeviceHandler->Tiles[static_cast<std::size_t>(tile)]->Picture); }

    // Double-clicks an overview tile (after the click that selects it): the editor opens.
    TRuimteAppSelHandler& editRoom(int tile)
    {
        clickRoom(tile);
        doubleClick(overview().Tiles[static_cast<std::size_t>(tile)]->Picture);
        EXPECT_TRUE(overview().RoomEditor().IsOpen());
        return overview().RoomEditor();
    }
    TRuimteAppSelHandler& editDevice(int tile)
    {
        clickDevice(tile);
        doubleClick(overview().DeviceHandler->Tiles[static_cast<std::size_t>(tile)]->Picture);
        EXPECT_TRUE(overview().DeviceEditor().IsOpen());
        return overview().DeviceEditor();
    }
    static void pickLibraryPicture(TRuimteAppSelHandler& e, int page, int image)
    {
        click(e.Form().Indicators[static_cast<std::size_t>(page)]);
        click(e.Form().Images[static_cast<std::size_t>(image)]);
    }
    static void confirm(TRuimteAppSelHandler& e, const QString& name)
    {
        retype(e.Form().edtOmschrijving, name);
        click(e.Buttons().Form().ButOK);
        EXPECT_FALSE(e.IsOpen()) << name.toStdString();
    }

    // The settings screen from the overview's "extra" button; `use` works on its panel and
    // its button column, and leaves the screen.
    void inSettings(const std::function<void(QWidget* screen, QWidget* column)>& use)
    {
        click(overviewButtons().ButExtra);
        auto* screen = window->MainPanel->findChild<QWidget*>(QStringLiteral("pnlExtra"));
        auto* send = window->ButtonPanel->findChild<TGradBtn*>(QStringLiteral("butNaarOmnivel"));
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(send, nullptr);
        ASSERT_TRUE(screen->isVisible());
        use(screen, send->parentWidget());
        EXPECT_FALSE(screen->isVisible());
    }

    // Step 2: two rooms, then a code-wheel switch, a dimmer with a picture of the user's
    // own and a receiver that learns its code.
    void makeTheHouse()
    {
        // The standard lamp has an old receiver with code wheels: the settings offer them.
        inSettings([](QWidget* screen, QWidget* column) {
            click(screen->findChild<TPictureBox*>(QStringLiteral("imgOudModelJa")));
            click(column->findChild<TGradBtn*>(QStringLiteral("ButOK")));
        });

        TRuimteAppSelHandler& living = editRoom(0);
        pickLibraryPicture(living, 0, 1);
        confirm(living, QStringLiteral("Living room"));
        TRuimteAppSelHandler& bedroom = editRoom(1);
        pickLibraryPicture(bedroom, 0, 3);
        confirm(bedroom, QStringLiteral("Bedroom"));

        clickRoom(0);
        TRuimteAppSelHandler& standard = editDevice(0);
        pickLibraryPicture(standard, 0, 0);
        click(standard.Form().imgCodeSchijfJa);
        standard.Form().kanaalBox->setCurrentText(QStringLiteral("C"));
        standard.Form().nummerBox->setCurrentText(QStringLiteral("3"));
        confirm(standard, QStringLiteral("Standard lamp"));

        TRuimteAppSelHandler& reading = editDevice(1);
        pickOwnPicture(reading);
        click(reading.Form().imgDimJa);
        confirm(reading, QStringLiteral("Reading lamp"));

        clickRoom(1);
        TRuimteAppSelHandler& fan = editDevice(0);
        pickLibraryPicture(fan, 1, 2);
        retype(fan.Form().edtOmschrijving, QStringLiteral("Fan"));
        const std::uint64_t reportsBefore = GetHidLink().ReportCount;
        click(fan.Buttons().Form().butLeren);
        ASSERT_TRUE(fan.IsLearning());
        // The second tick of the blinking button sends the code for the receiver to learn.
        ASSERT_TRUE(WaitFor([&fan] { return fan.LearnTicks >= 2; }));
        EXPECT_GT(GetHidLink().ReportCount, reportsBefore);
        click(fan.Buttons().Form().ButOK);
        EXPECT_FALSE(fan.IsOpen());
        EXPECT_FALSE(fan.IsLearning());
    }

    // A library picture replaced by a picture file through the picker, then chosen.
    void pickOwnPicture(TRuimteAppSelHandler& e)
    {
        QImage photo(130, 80, QImage::Format_RGB32);
        photo.fill(kLampColour);
        ASSERT_TRUE(photo.save(QDir(picturesDir()).filePath(QStringLiteral("lamp.bmp")), "BMP"));

        pickLibraryPicture(e, 0, 2);
        // The picker opens in the folder of the user's last pick.
        e.Picker().Form().CurrentFolder = picturesDir();
        doubleClick(e.Form().Images[2]);
        TImagePickerHandler& picker = e.Picker();
        ASSERT_TRUE(picker.IsOpen());
        TThumbnailModel* thumbnails = picker.Form().Thumbnails();
        ASSERT_TRUE(WaitFor([thumbnails] { return thumbnails->IsComplete(); }));
        ASSERT_EQ(thumbnails->rowCount(), 1);
        QListView* list = picker.Form().AdvSmoothImageListBox1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(thumbnails->index(0)).center());
        click(picker.Buttons().Form().ButOK);
        EXPECT_FALSE(picker.IsOpen());
    }

    // Step 3: scene 1 from the scenes overview, its three items chosen in the target chooser.
    void composeTheScene()
    {
        click(overviewButtons().ButScene);
        TScenesOverzichtHandler& scenes = *overview().ScenesOverview;
        ASSERT_TRUE(scenes.IsShown());
        click(scenes.Form.lblS[0]);
        doubleClick(scenes.Form.imgS[0]);
        TSceneInhoudHandler& editor = *scenes.ContentEditor;
        ASSERT_TRUE(editor.IsShown());
        retype(editor.Form.edtOmschrijving, QStringLiteral("Evening"));

        struct Item {
            int room;
            int device;
            std::vector<TGradBtn* TfrmRuimteAppButInterface::*> presses;
        };
        const Item items[] = {
            {0, 0, {&TfrmRuimteAppButInterface::ButOn}},
            // From the top level 16, four steps down.
            {0, 1, std::vector<TGradBtn* TfrmRuimteAppButInterface::*>(4, &TfrmRuimteAppButInterface::ButDimDn)},
            {1, 0, {&TfrmRuimteAppButInterface::ButOff}},
        };
        for (std::size_t slot = 0; slot < std::size(items); ++slot) {
            doubleClick(editor.Form.imgSA[slot]);
            TSceneRuimteUIHandler& chooser = *editor.Chooser;
            ASSERT_TRUE(chooser.IsShown());
            click(chooser.Tiles[static_cast<std::size_t>(items[slot].room)]->Picture);
            click(chooser.Devices().Tiles[static_cast<std::size_t>(items[slot].device)]->Caption);
            TfrmRuimteAppButInterface& buttons = chooser.Buttons().Form();
            for (TGradBtn* TfrmRuimteAppButInterface::*press : items[slot].presses)
                click(buttons.*press);
            click(buttons.ButOK);
            EXPECT_FALSE(chooser.IsShown());
        }
        click(editor.ButtonHandler->Form().ButOK);
        EXPECT_FALSE(editor.IsShown());
        EXPECT_EQ(scenes.Form.lblS[0]->text(), QStringLiteral("Evening"));
        click(scenes.ButtonHandler->Form().ButTerug);
    }

    // Step 4: a fixed and a random time, before sunset on week days, a date in December,
    // and the scene every evening.
    void programTheTimers()
    {
        const auto on = [](TFormAktie& d) { click(d.ButOn); };
        const auto off = [](TFormAktie& d) { click(d.ButOff); };
        const auto dimTo10 = [](TFormAktie& d) {
            click(d.ButDimmer); // level 8
            click(d.ButDimUp);
            click(d.ButDimUp);
        };
        const auto openFor = [this](int room, int device) -> TTimerHandler& { return openTimerFor(room, device); };

        programTimer(openFor(0, 0), {{inMonth(13), everyDay(), atClock(7, 30), on},
                                     {inMonth(13), everyDay(), atClock(22, 15, true), off}});
        programTimer(openFor(0, 1), {{inMonth(13), mondayToFriday(), beforeSunset(15), dimTo10}});
        programTimer(openFor(1, 0), {{inMonth(12), onDate(24), atClock(18, 0), on}});

        click(overviewButtons().ButScene);
        TScenesOverzichtHandler& scenes = *overview().ScenesOverview;
        click(scenes.Form.lblS[0]);
        click(scenes.ButtonHandler->Form().ButTimer);
        ASSERT_NE(scenes.TimerList, nullptr);
        programTimer(*scenes.TimerList, {{inMonth(13), everyDay(), atClock(19, 45), {}}});
        click(scenes.ButtonHandler->Form().ButTerug);
        EXPECT_FALSE(scenes.IsShown());
    }

    // The overview's timer list for a device, opened with its button.
    TTimerHandler& openTimerFor(int room, int device)
    {
        clickRoom(room);
        clickDevice(device);
        click(overviewButtons().ButTimer);
        EXPECT_TRUE(overview().TimerList().IsOpen());
        return overview().TimerList();
    }

    // What omnivel-cli says, run on the walk's folder and simulated controller.
    struct CliAnswer {
        int ExitCode = -1;
        QJsonObject Json;
        QString Errors;
    };
    CliAnswer cli(QStringList arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OMNIVEL_SIMULATOR"), QStringLiteral("1"));
        environment.insert(QStringLiteral("OMNIVEL_SIMULATOR_STATE"), statePath());
        process.setProcessEnvironment(environment);
        arguments << QStringLiteral("--dir") << configDir() << QStringLiteral("--json");
        process.start(QStringLiteral(OMNIVEL_CLI), arguments);
        CliAnswer answer;
        if (!process.waitForFinished(kEventLimitMs)) {
            ADD_FAILURE() << "omnivel-cli did not end: " << arguments.join(QLatin1Char(' ')).toStdString();
            return answer;
        }
        answer.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        answer.Json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        answer.Errors = QString::fromLocal8Bit(process.readAllStandardError());
        return answer;
    }
    static QByteArray bytesOf(const QJsonObject& json)
    {
        QByteArray bytes;
        for (const QJsonValue& v : json[QStringLiteral("bytes")].toArray())
            bytes.append(static_cast<char>(v.toInt()));
        return bytes;
    }

    QTemporaryDir home;
    ScopedEnvironment env;
    std::unique_ptr<TMainForm> window;
};

} // namespace walk
