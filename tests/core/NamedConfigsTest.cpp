/*
 * Checks the named configurations: saving the current one under a name, loading, listing and
 * deleting it, and copying all of them to and from a backup folder. The fixture keeps a current
 * configuration in a temporary home, and the named ones are folders below ConfigFolder() in that
 * same home. A complete configuration in these tests is six files, which is where the expected
 * copy counts come from. Each operation returns a result with a status, the problems found and the
 * number of files copied. Tests of refusals compare snapshots of a folder before and after, so a
 * stray file or a changed byte shows up.
 */
#include "core/NamedConfigs.h"
#include "Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every file below a folder with its bytes, links as "-> target".
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    // The keys are paths relative to the folder, so two snapshots compare with a plain ==. A
    // folder has no entry of its own: an empty one added or removed goes unnoticed here and needs
    // a separate check.
    std::map<QString, QByteArray> files;
    const QDir root(folder);
    // A std::function, because a lambda held in auto could not call itself by name.
    const std::function<void(const QString&)> walk = [&](const QString& path) {
        // Hidden and system entries are asked for explicitly, as the default listing leaves them
        // out, and with them links whose target is gone.
        for (const QFileInfo& info :
             QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QString key = root.relativeFilePath(info.filePath());
            // Links are tested first because isDir() follows them: a link to a folder would
            // otherwise be walked, leading out of the tree or round in a circle.
            if (info.isSymLink())
                files[key] = "-> " + info.symLinkTarget().toUtf8();
            else if (info.isDir())
                walk(info.filePath());
            else
                files[key] = FileBytes(info.filePath());
        }
    };
    walk(folder);
    return files;
}

// The current configuration of a temporary configuration folder, with one room named.
class NamedConfigsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a home folder the other steps mean nothing, so the set-up stops here.
        ASSERT_TRUE(home.isValid());
        saveCurrent(QStringLiteral("Keuken"));
    }

    // Opens what the home already holds, renames room 0 and saves it all again. The room name is
    // what later tells one configuration from another.
    void saveCurrent(const QString& roomName)
    {
        TLoadSave store(home.path());
        store.Rooms[0].Name = roomName;
        // Adds a picture to the custom list and points the room at the index it received, so that
        // the saved house includes a picture as well.
        store.Rooms[0].ImageIndex = store.CustomRuimteImageList.Add(QImage(130, 80, QImage::Format_RGB32));
        ASSERT_TRUE(store.SaveAll().empty());
    }

    QString currentRoomName() const
    {
        // A new store is read from disk on each call, so the answer shows what the files hold and
        // not what an earlier store had in memory.
        const TLoadSave store(home.path(), TLoadSave::DamagedFiles::LeaveAlone);
        EXPECT_TRUE(store.LoadProblems.empty());
        return store.Rooms[0].Name;
    }

    QString current(const char* file) const { return home.filePath(QString::fromLatin1(file)); }
    QString named(const QString& name, const char* file) const
    {
        return QDir(configs.ConfigFolder()).filePath(name + QLatin1Char('/') + QLatin1String(file));
    }

    // Declared before configs, since members are initialised in this order and configs takes its
    // path from home.
    QTemporaryDir home;
    NamedConfigurations configs{home.path()};
};

} // namespace

TEST(ConfigurationName, OnlyOnePlainFolderNameIsAccepted)
{
    // "../x" is reported as a separator problem although it starts with dots, so the separator
    // takes precedence. Line breaks and tabs fall under the same refusal, blanks alone count as
    // empty, and a leading dot is enough to refuse ".verborgen".
    const struct {
        const char* Name;
        NameProblem Expected;
    } cases[] = {
        {"", NameProblem::Empty},
        {"   ", NameProblem::Empty},
        {"../x", NameProblem::Separator},
        {"a/b", NameProblem::Separator},
        {"a\\b", NameProblem::Separator},
        {"/etc", NameProblem::Separator},
        {".", NameProblem::DotName},
        {"..", NameProblem::DotName},
        {"...", NameProblem::DotName},
        {"zomer", NameProblem::None},
        {"Omnivel 2026-12-14 0815", NameProblem::None},
        {".verborgen", NameProblem::DotName},
        {"twee\nregels", NameProblem::Separator},
        {"tab\there", NameProblem::Separator},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckConfigurationName(QString::fromUtf8(c.Name)), c.Expected) << c.Name;
        // The message is empty exactly when the name is accepted, so a refusal always comes with a
        // text to show.
        EXPECT_EQ(NameProblemText(CheckConfigurationName(QString::fromUtf8(c.Name))).isEmpty(),
                  c.Expected == NameProblem::None)
            << c.Name;
    }
}

TEST(ConfigurationName, AutomaticNameOfThatMinute)
{
    // The seconds are cut off, not rounded: 8:15:59 gives 0815. Two names made within one minute
    // are therefore equal, and a second SaveAs would replace the first.
    EXPECT_EQ(AutomaticConfigurationName(QDateTime(QDate(2026, 12, 14), QTime(8, 15, 59))),
              QStringLiteral("Omnivel 2026-12-14 0815"));
    // Month, day and hour keep their leading zeros, and the time has no colon.
    EXPECT_EQ(AutomaticConfigurationName(QDateTime(QDate(2027, 1, 2), QTime(23, 5))),
              QStringLiteral("Omnivel 2027-01-02 2305"));
}

TEST_F(NamedConfigsTest, RefusedNamesTouchNothing)
{
    // Gives the refused calls something to damage: a real configuration inside the folder that "."
    // and ".." lead to.
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("x")).Ok());
    QTemporaryDir outside;
    const auto before = snapshot(home.path());
    // The last name climbs from the home's config folder through the home to the temporary folder,
    // where the outside folder lies. If it were accepted, Delete would reach a real folder.
    for (const QString& name : {QString(), QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral(".."),
                                QStringLiteral("."), QStringLiteral("../../") + QFileInfo(outside.path()).fileName()}) {
        // All three calls run, in this order, before the first result is looked at.
        for (const NamedConfigResult& result : {configs.SaveAs(name), configs.Load(name), configs.Delete(name)}) {
            EXPECT_EQ(result.Result, NamedConfigResult::Status::RefusedName) << name.toStdString();
            EXPECT_NE(result.NameRefusal, NameProblem::None);
        }
    }
    EXPECT_EQ(snapshot(home.path()), before);
    // The snapshot covers only the home, so the folder outside it is checked separately.
    EXPECT_TRUE(QFileInfo::exists(outside.path()));
    EXPECT_TRUE(QDir(configs.ConfigFolder()).exists(QStringLiteral("x")));
}

TEST_F(NamedConfigsTest, SaveAsOverAnExistingNameReplacesItsFiles)
{
    NamedConfigResult first = configs.SaveAs(QStringLiteral("huis"));
    ASSERT_TRUE(first.Ok());
    // All six files exist at this point; the second save below has one fewer to copy.
    EXPECT_EQ(first.FilesCopied, 6);
    EXPECT_EQ(configs.List(), QStringList{QStringLiteral("huis")});

    saveCurrent(QStringLiteral("Zolder"));
    // A file the current configuration no longer has must not survive from the older save.
    ASSERT_TRUE(QFile::remove(current(kAppImageListFileName)));
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("huis")).Ok());
    // The files must equal the current ones byte for byte, which shows that the second save took
    // the place of the first.
    for (const char* file : {kConfigFileName, kEnvironmentFileName, kCustomRuimteImageListFileName})
        EXPECT_EQ(FileBytes(named(QStringLiteral("huis"), file)), FileBytes(current(file))) << file;
    EXPECT_FALSE(QFileInfo::exists(named(QStringLiteral("huis"), kAppImageListFileName)));
}

TEST_F(NamedConfigsTest, LoadSwapsTheNamedFilesIn)
{
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("keuken")).Ok());
    saveCurrent(QStringLiteral("Zolder"));
    // Makes sure the current house really differs from the saved one; otherwise the check after
    // loading would pass even if Load did nothing.
    ASSERT_EQ(currentRoomName(), QStringLiteral("Zolder"));

    const NamedConfigResult loaded = configs.Load(QStringLiteral("keuken"));
    ASSERT_TRUE(loaded.Ok()) << (loaded.Problems.empty() ? "" : loaded.Problems[0].Problem.toStdString());
    EXPECT_EQ(loaded.FilesCopied, 6);
    EXPECT_EQ(currentRoomName(), QStringLiteral("Keuken"));
    // No staging folder is left behind.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("config")});

    // The name is well formed, so it gets past the name check and fails only because no such
    // folder exists.
    EXPECT_EQ(configs.Load(QStringLiteral("bestaat niet")).Result, NamedConfigResult::Status::NotFound);
}

TEST_F(NamedConfigsTest, ADamagedNamedConfigurationIsRefusedAndTheCurrentOneStays)
{
    // Each round damages a different file, so that each of the three has to be checked before
    // anything is swapped in.
    const struct {
        const char* File;
        QByteArray Bytes;
    } damage[] = {
        {kAppImageListFileName, "garbage"},
        {kConfigFileName, QByteArray::fromHex("3240") + QByteArray(100, '\0')}, // rooms cut short
        {kEnvironmentFileName, QByteArray::fromHex("00")},
    };
    for (const auto& d : damage) {
        // Saving again replaces the file damaged in the round before, so only one file is bad at a
        // time.
        ASSERT_TRUE(configs.SaveAs(QStringLiteral("kapot")).Ok());
        WriteFile(named(QStringLiteral("kapot"), d.File), d.Bytes);
        saveCurrent(QStringLiteral("Zolder"));
        // Taken after the damage and the new save, so that any later difference comes from Load
        // alone.
        const auto before = snapshot(home.path());

        const NamedConfigResult result = configs.Load(QStringLiteral("kapot"));
        EXPECT_EQ(result.Result, NamedConfigResult::Status::Damaged) << d.File;
        // Stops the test before the first problem is read from an empty list.
        ASSERT_FALSE(result.Problems.empty());
        EXPECT_EQ(QFileInfo(result.Problems[0].File).fileName(), QLatin1String(d.File));
        // Covers the whole home: the current files, the damaged copy and any file left over from
        // staging.
        EXPECT_EQ(snapshot(home.path()), before) << d.File;
        EXPECT_EQ(currentRoomName(), QStringLiteral("Zolder"));
    }

    // A folder without any configuration file is no configuration either.
    ASSERT_TRUE(QDir().mkpath(QDir(configs.ConfigFolder()).filePath(QStringLiteral("leeg"))));
    // The folder exists, so this is reported as damaged and not as not found.
    EXPECT_EQ(configs.Load(QStringLiteral("leeg")).Result, NamedConfigResult::Status::Damaged);
}

TEST_F(NamedConfigsTest, DeleteRemovesLinksAsLinksAndNothingOutside)
{
    // Holds the targets of the links. Their contents must outlive the deletion of everything that
    // points to them.
    QTemporaryDir outside;
    WriteFile(outside.filePath(QStringLiteral("waardevol.txt")), "keep me");
    ASSERT_TRUE(QDir().mkpath(outside.filePath(QStringLiteral("map"))));
    WriteFile(outside.filePath(QStringLiteral("map/ook.txt")), "keep me too");

    ASSERT_TRUE(configs.SaveAs(QStringLiteral("oud")).Ok());
    const QString folder = QDir(configs.ConfigFolder()).filePath(QStringLiteral("oud"));
    // Where the system does not let the test create links, it is skipped, not failed.
    if (!MakeLink(outside.filePath(QStringLiteral("waardevol.txt")), folder + QStringLiteral("/file-link")))
        GTEST_SKIP() << NoLinksHere();
    if (!MakeLink(outside.filePath(QStringLiteral("map")), folder + QStringLiteral("/dir-link")))
        GTEST_SKIP() << NoLinksHere();
    // A hidden folder inside a subfolder: a removal that lists only visible entries would leave it
    // behind and could not remove its parents.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub/.hidden")));
    // A named configuration that is itself a link to a folder elsewhere.
    if (!MakeLink(outside.filePath(QStringLiteral("map")),
                            QDir(configs.ConfigFolder()).filePath(QStringLiteral("gelinkt"))))
        GTEST_SKIP() << NoLinksHere();
    const auto outsideBefore = snapshot(outside.path());

    // The first is a real folder with links in it, the second is itself a link. In both cases the
    // link has to go and its target has to stay.
    for (const QString& name : {QStringLiteral("oud"), QStringLiteral("gelinkt")}) {
        const NamedConfigResult result = configs.Delete(name);
        EXPECT_TRUE(result.Ok()) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(configs.ConfigFolder()).filePath(name)));
        // exists() follows a link and also says no for one whose target is gone, so the link
        // itself is tested too.
        EXPECT_FALSE(QFileInfo(QDir(configs.ConfigFolder()).filePath(name)).isSymLink());
    }
    EXPECT_EQ(snapshot(outside.path()), outsideBefore);
    EXPECT_TRUE(configs.List().isEmpty());
    EXPECT_EQ(configs.Delete(QStringLiteral("oud")).Result, NamedConfigResult::Status::NotFound);
}

TEST_F(NamedConfigsTest, ExportOfThreeConfigurationsCopiesEighteenFiles)
{
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        ASSERT_TRUE(configs.SaveAs(name).Ok());
    QTemporaryDir stick;
    // Records each progress call as a pair of files done and files in total.
    std::vector<std::pair<int, int>> steps;
    const NamedConfigResult result =
        configs.Export(stick.path(), [&](int done, int total) { steps.emplace_back(done, total); });
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.FilesCopied, 18);
    // Three configurations of six files make 18 steps, plus the opening call with 0 done: 19
    // pairs, from (0, 18) to (18, 18).
    ASSERT_EQ(steps.size(), 19u);
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], std::make_pair(static_cast<int>(i), 18));
    const QString backup = stick.filePath(QStringLiteral("Omnivel back up"));
    EXPECT_EQ(QDir(backup).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(FileBytes(backup + QStringLiteral("/b/omnivel.dat")), FileBytes(current(kConfigFileName)));

    // And back: import into an empty home adds all three.
    QTemporaryDir otherHome;
    const NamedConfigurations other(otherHome.path());
    // No question callback is passed, as the empty home has no names that could clash.
    const NamedConfigResult imported = other.Import(backup);
    ASSERT_TRUE(imported.Ok());
    EXPECT_EQ(imported.FilesCopied, 18);
    EXPECT_EQ(other.List(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(NamedConfigsTest, AFailedCopyIsReportedByNameWhileTheOthersGo)
{
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")})
        ASSERT_TRUE(configs.SaveAs(name).Ok());
    QTemporaryDir stick;
    // A folder where one file should go: that copy fails, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(stick.filePath(QStringLiteral("Omnivel back up/a/omnivel.dat"))));
    // Starts at -1, a value that no progress call in these tests reports, so it also shows whether
    // the callback ran.
    int last = -1;
    const NamedConfigResult result = configs.Export(stick.path(), [&](int done, int) { last = done; });
    EXPECT_EQ(result.Result, NamedConfigResult::Status::CopyFailed);
    // One blocked file gives one problem; the other five files of the same configuration are not
    // reported as well.
    ASSERT_EQ(result.Problems.size(), 1u);
    // A configuration goes whole or not at all; the others go on.
    EXPECT_EQ(result.Problems[0].File, stick.filePath(QStringLiteral("Omnivel back up/a/omnivel.dat")));
    EXPECT_TRUE(result.Problems[0].Problem.contains(QStringLiteral("a/omnivel.dat"))) << result.Problems[0].Problem.toStdString();
    // Only the six files of "b" count. Nothing of "a" does, whichever of its files could have been
    // copied.
    EXPECT_EQ(result.FilesCopied, 6);
    EXPECT_FALSE(QFileInfo::exists(stick.filePath(QStringLiteral("Omnivel back up/a/environment.dat"))));
    // The progress still runs to 12, two times six files, although only six were copied. The files
    // of the failed configuration count as dealt with, so a progress bar reaches its end.
    EXPECT_EQ(last, 12);
    EXPECT_TRUE(QFileInfo::exists(stick.filePath(QStringLiteral("Omnivel back up/b/omnivel.dat"))));
}

TEST_F(NamedConfigsTest, ImportCopiesNothingThroughLinksOutOfTheBackupFolder)
{
    QTemporaryDir stick;
    const QString backup = stick.filePath(QStringLiteral("Omnivel back up"));
    QTemporaryDir secrets;
    WriteFile(secrets.filePath(QStringLiteral("omnivel.dat")), "not yours");
    ASSERT_TRUE(configs.SaveAs(QStringLiteral("echt")).Ok());
    ASSERT_TRUE(configs.Export(stick.path()).Ok());
    // A configuration folder that leads elsewhere, and one file that does.
    if (!MakeLink(secrets.path(), backup + QStringLiteral("/uitstap")))
        GTEST_SKIP() << NoLinksHere();
    // The exported file is removed first, so that the link can take its name.
    ASSERT_TRUE(QFile::remove(backup + QStringLiteral("/echt/environment.dat")));
    if (!MakeLink(secrets.filePath(QStringLiteral("omnivel.dat")), backup + QStringLiteral("/echt/environment.dat")))
        GTEST_SKIP() << NoLinksHere();

    QTemporaryDir otherHome;
    const NamedConfigurations other(otherHome.path());
    const NamedConfigResult result = other.Import(backup);
    EXPECT_EQ(result.Result, NamedConfigResult::Status::CopyFailed);
    QStringList refused;
    // Paths relative to the backup keep the temporary folder's name out of the comparison.
    for (const FileProblem& problem : result.Problems)
        refused << QDir(backup).relativeFilePath(problem.File);
    // Sorted, so that the test does not depend on the order in which the problems are reported.
    refused.sort();
    EXPECT_EQ(refused, (QStringList{QStringLiteral("echt/environment.dat"), QStringLiteral("uitstap")}));
    // Half a configuration is not taken in.
    EXPECT_EQ(result.FilesCopied, 0);
    // One refused file keeps all of "echt" out: not even its folder may appear in the new home.
    EXPECT_FALSE(QFileInfo::exists(QDir(other.ConfigFolder()).filePath(QStringLiteral("echt"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(other.ConfigFolder()).filePath(QStringLiteral("echt/environment.dat"))));
    // Looks for the file that would have arrived had the linked folder been followed.
    EXPECT_FALSE(QFileInfo::exists(QDir(other.ConfigFolder()).filePath(QStringLiteral("uitstap/omnivel.dat"))));
}
