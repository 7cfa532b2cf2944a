// Several programs on one configuration folder: a commit waits for another one, a reader
// during a commit takes the old set or the new one, and a house held in memory is never
// saved over what another program committed after it was read.
#include "ConfigFixture.h"
#include "Files.h"
#include "PictureHouse.h"

#include "core/HouseLock.h"
#include "core/HouseStore.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace {


// The steps a commit of the six files takes, counted by the seam: six staged files, the
// journal, a sync, the commit, six replacements, the journal's removal.
constexpr int kThirdStaged = 2;
constexpr int kThirdReplaced = 11;

// A child process that saves a house and halts at one commit step until it is let go.
class HaltedSave {
public:
    HaltedSave(int haltAt, const std::function<void()>& save)
    {
        int halted[2];
        int go[2];
        EXPECT_EQ(::pipe(halted), 0);
        EXPECT_EQ(::pipe(go), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(halted[0]);
            ::close(go[1]);
            int step = 0;
            HouseStore::SetStepHook([&](const HouseCommitStep&) {
                if (step++ == haltAt) {
                    char c = 'h';
                    (void)!::write(halted[1], &c, 1);
                    (void)!::read(go[0], &c, 1);
                }
                return 0;
            });
            save();
            ::_exit(0);
        }
        ::close(halted[1]);
        ::close(go[0]);
        m_go = go[1];
        char c = 0;
        // Returns once the child stands at its step.
        EXPECT_EQ(::read(halted[0], &c, 1), 1);
        ::close(halted[0]);
    }
    ~HaltedSave() { Finish(); }

    // Lets the child go on and waits for it; its exit status.
    int Finish()
    {
        if (m_pid > 0) {
            const char c = 'g';
            (void)!::write(m_go, &c, 1);
            ::close(m_go);
            EXPECT_EQ(::waitpid(m_pid, &m_status, 0), m_pid);
            m_pid = -1;
        }
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
    int m_status = -1;
};

// A whole house: it loads without a problem and its device's picture is the last one.
void expectWhole(const TLoadSave& house, const QString& name, int pictures)
{
    EXPECT_TRUE(house.LoadProblems.empty()) << house.LoadProblems[0].Problem.toStdString();
    EXPECT_EQ(house.Rooms[0].Name, name);
    EXPECT_EQ(house.CustomAppImageList.Count(), pictures);
    EXPECT_EQ(house.Rooms[0].Devices[0].ImageIndex, pictures - 1);
}

class SharedFolder : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        TLoadSave store(dir.path());
        MakePictureHouse(store, 17, QStringLiteral("Old"));
        ASSERT_TRUE(store.SaveAll().empty());
    }
    void TearDown() override
    {
        HouseStore::SetStepHook({});
        HouseLock::SetWaitMs(kWaitMs);
        ConfigFixture::TearDown();
    }

    // A program that saves its own house over whatever the folder holds.
    std::function<void()> saves(int pictures, const QString& name) const
    {
        const QString folder = dir.path();
        return [folder, pictures, name] {
            TLoadSave store(folder, TLoadSave::DamagedFiles::LeaveAlone);
            MakePictureHouse(store, pictures, name);
            ::_exit(store.SaveAll(TLoadSave::SaveMode::Replace).empty() ? 0 : 1);
        };
    }

    static constexpr int kWaitMs = 10000;
};

} // namespace

TEST_F(SharedFolder, ASecondSaveWaitsForTheFirstAndTheFolderHoldsOneWholeSet)
{
    HaltedSave first(kThirdStaged, saves(18, QStringLiteral("First")));

    // A program that may not wait finds the folder busy and changes nothing.
    {
        HouseLock::SetWaitMs(0);
        TLoadSave impatient(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        EXPECT_FALSE(impatient.LoadProblems.empty());
        const std::vector<FileProblem> failed = impatient.SaveAll(TLoadSave::SaveMode::Replace);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(impatient.LastSaveFailure, HouseStore::Failure::Busy);
        EXPECT_TRUE(failed[0].Problem.contains(QLatin1String("busy"))) << failed[0].Problem.toStdString();
        HouseLock::SetWaitMs(kWaitMs);
    }

    // One that waits saves after the first has finished, whichever reaches the lock first.
    const pid_t second = ::fork();
    if (second == 0)
        saves(19, QStringLiteral("Second"))();
    int status = -1;
    ASSERT_TRUE(WIFEXITED(first.Finish()));
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    expectWhole(TLoadSave(dir.path(), TLoadSave::DamagedFiles::LeaveAlone), QStringLiteral("Second"), 19);
    const QStringList left = QDir(dir.path()).entryList({QStringLiteral(".*omnivel-new*"), QStringLiteral(".omnivel-commit*")},
                                                        QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList());
}

TEST_F(SharedFolder, AReaderDuringACommitTakesTheOldSetOrTheNewOneNeverAMix)
{
    HaltedSave save(kThirdReplaced, saves(18, QStringLiteral("New")));

    // Two of the six files are new now. A reader that may not wait reads nothing.
    HouseLock::SetWaitMs(0);
    const HouseSetRead now = HouseStore(HouseFolder::Open(dir.path(), false, nullptr)).ReadSet();
    EXPECT_EQ(now.Generation, HouseLock::Unread());
    EXPECT_FALSE(now.HasAny());
    HouseLock::SetWaitMs(kWaitMs);

    // One that waits reads the whole new set once the commit is done.
    HouseSetRead waited;
    std::thread reader([&] { waited = HouseStore(HouseFolder::Open(dir.path(), false, nullptr)).ReadSet(); });
    ASSERT_TRUE(WIFEXITED(save.Finish()));
    reader.join();
    expectWhole(TLoadSave(dir.path(), waited), QStringLiteral("New"), 18);
}

TEST_F(SharedFolder, AHouseHeldInMemoryIsNotSavedOverAnotherProgramsCommit)
{
    TLoadSave window(dir.path());
    const QString read = window.Generation;
    EXPECT_FALSE(read.isEmpty());
    MakePictureHouse(window, 20, QStringLiteral("Window"));

    // Another program (a script's load, say) commits meanwhile.
    {
        TLoadSave script(dir.path());
        MakePictureHouse(script, 21, QStringLiteral("Script"));
        ASSERT_TRUE(script.SaveAll().empty());
        EXPECT_NE(script.Generation, read);
    }
    const std::map<QString, QByteArray> scripts = [&] {
        std::map<QString, QByteArray> files;
        for (const QString& name : HouseFileNames())
            files[name] = FileBytes(dir.filePath(name));
        return files;
    }();

    const std::vector<FileProblem> refused = window.SaveAll();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(window.LastSaveFailure, HouseStore::Failure::Conflict);
    EXPECT_TRUE(refused[0].Problem.contains(QLatin1String("another program"))) << refused[0].Problem.toStdString();
    for (const auto& [name, bytes] : scripts)
        EXPECT_EQ(FileBytes(dir.filePath(name)), bytes) << name.toStdString();
    expectWhole(TLoadSave(dir.path(), TLoadSave::DamagedFiles::LeaveAlone), QStringLiteral("Script"), 21);

    // The user chose to keep the window's house: it replaces the other, and the window's
    // later saves go over its own commit again.
    ASSERT_TRUE(window.SaveAll(TLoadSave::SaveMode::Replace).empty());
    MakePictureHouse(window, 22, QStringLiteral("Window again"));
    ASSERT_TRUE(window.SaveAll().empty());
    expectWhole(TLoadSave(dir.path(), TLoadSave::DamagedFiles::LeaveAlone), QStringLiteral("Window again"), 22);
}

TEST_F(SharedFolder, SomethingElseInTheLocksPlaceIsReadPastAndNoSaveGoesThroughIt)
{
    const QString lock = dir.filePath(HouseLock::FileName());
    const QString outside = dir.filePath(QStringLiteral("outside"));
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* said;
    };
    const Case cases[] = {
        {"a link", [&] { ASSERT_TRUE(QFile::link(outside, lock)); }, "is a link"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); }, "is not a file of the program's own"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(lock)); }, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(lock);
        QDir(lock).removeRecursively();
        c.plant();
        TLoadSave store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone);
        expectWhole(store, QStringLiteral("Old"), 17);
        MakePictureHouse(store, 18, QStringLiteral("New"));
        const std::vector<FileProblem> failed = store.SaveAll(TLoadSave::SaveMode::Replace);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_TRUE(failed[0].Problem.contains(QLatin1String(c.said))) << failed[0].Problem.toStdString();
        EXPECT_TRUE(failed[0].Problem.contains(QLatin1String("remove it"))) << failed[0].Problem.toStdString();
        EXPECT_FALSE(QFileInfo::exists(outside));
        expectWhole(TLoadSave(dir.path(), TLoadSave::DamagedFiles::LeaveAlone), QStringLiteral("Old"), 17);
    }
}
