// The settings screen's named configurations, export and import.
#include "core/Language.h"
#include "core/LanguageRows.h"
#include "ui/common/TransferProgress.h"
#include "ui/common/HouseConflict.h"
#include "core/LoadSave.h"
#include "core/NamedConfigs.h"
#include "core/TakeHouse.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"
#include "ui/settings/Extra.h"
#include "ui/settings/ExtraHandler.h"
#include "ui/settings/ExtraTexts.h"
#include "ui/settings/Migratie.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

namespace {

// More names than this are summed up as a count, which keeps a message short when many files fail.
constexpr int kNamesShown = 3;

// The hourglass for the length of one operation.
class Hourglass {
public:
    // Qt keeps override cursors on a stack, so each set needs its restore. Tying the pair to a
    // scope keeps it balanced on an early return or an exception too.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The ordinary cursor while a question waits in the middle of an operation.
class CursorLifted {
public:
    // Takes one level off the cursor stack, which suffices for a single Hourglass. Under two
    // nested ones the outer hourglass would still show.
    CursorLifted()
        : m_lifted(QApplication::overrideCursor() != nullptr)
    {
        if (m_lifted)
            QApplication::restoreOverrideCursor();
    }
    ~CursorLifted()
    {
        if (m_lifted)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    CursorLifted(const CursorLifted&) = delete;
    CursorLifted& operator=(const CursorLifted&) = delete;

private:
    // Remembers whether a cursor was really taken off, so that the destructor does not leave an
    // hourglass behind where there was none.
    bool m_lifted;
};

} // namespace

// Gives a readable list for messages: five problems become three names and "(+2)", exactly three
// get no suffix, and none gives an empty string.
QString FileNames(const std::vector<FileProblem>& problems)
{
    QStringList names;
    for (const FileProblem& problem : problems) {
        if (names.size() == kNamesShown) {
            names << QStringLiteral("(+%1)").arg(problems.size() - kNamesShown);
            break;
        }
        // The last folder is kept with the file name, so files of the same name in different
        // folders can be told apart.
        const QFileInfo info(problem.File);
        names << info.dir().dirName() + QLatin1Char('/') + info.fileName();
    }
    return names.join(QStringLiteral(", "));
}

void TExtraHandler::FillConfigurationList()
{
    QComboBox* box = m_form->cmbxLaden;
    // Clearing the list also wipes the edit line, and adding items selects the first one. The
    // typed text is therefore kept and put back last.
    const QString typed = box->currentText();
    box->clear();
    box->addItems(configurations().List());
    box->setEditText(typed);
}

// An empty result means the name was refused and the user has been told why, so the callers simply
// stop without a message of their own.
QString TExtraHandler::checkedName()
{
    const QString name = m_form->cmbxLaden->currentText();
    const NameProblem problem = CheckConfigurationName(name);
    if (problem == NameProblem::None)
        return name;
    const int why = problem == NameProblem::Empty       ? Text::NameFirst
                    : problem == NameProblem::Separator ? Text::OneFolderName
                                                        : Text::DotsAreNoNames;
    ShowMeld(GetLangText(Text::NameNotAllowed), GetLangText(why), GetLangText(Text::OK), QString());
    return {};
}

// Returns true when the caller may report success. NotFound gives no message here, because what
// was missing differs by operation; a caller that wants one must test for it first.
bool TExtraHandler::reportResult(const NamedConfigResult& result, const QString& name)
{
    using Status = NamedConfigResult::Status;
    switch (result.Result) {
    case Status::Done:
    case Status::NotFound:
        return result.Ok();
    case Status::RefusedName:
        ShowMeld(GetLangText(Text::NameNotAllowed), GetLangText(Text::OneFolderName), GetLangText(Text::OK), QString());
        return false;
    case Status::Damaged:
        ShowMeld(GetLangText(Text::DamagedNotLoaded) + name, GetLangText(Text::DamagedFile) + FileNames(result.Problems),
                 GetLangText(Text::OK), QString());
        return false;
    case Status::CopyFailed:
        // Reads the first problem without a check, so a CopyFailed result must carry at least one.
        // The same holds for NoFolder below.
        ShowMeld(GetLangText(Text::CopyFailed) + FileNames(result.Problems), result.Problems.front().Problem,
                 GetLangText(Text::OK), QString());
        return false;
    case Status::NoFolder:
        ShowMeld(GetLangText(Text::CannotBeRemoved) + FileNames(result.Problems), result.Problems.front().Problem,
                 GetLangText(Text::OK), QString());
        return false;
    }
    return false;
}

void TExtraHandler::LoadClick()
{
    const QString name = checkedName();
    if (!name.isEmpty())
        LoadConfiguration(name);
}

void TExtraHandler::SaveAsClick()
{
    const QString name = checkedName();
    if (!name.isEmpty())
        SaveConfigurationAs(name);
}

void TExtraHandler::RemoveClick()
{
    const QString name = checkedName();
    if (!name.isEmpty())
        DeleteConfiguration(name);
}

// A "no" just returns, and the caller goes on with its own operation. The proposed name is a free
// one, so no existing configuration is overwritten.
void TExtraHandler::OfferSaveCurrent()
{
    const QString automatic = configurations().FreeAutomaticName(Now());
    if (ShowMeld(GetLangText(Text::SaveCurrentSettingsAs), automatic + QLatin1Char('?'), GetLangText(Text::Yes), GetLangText(Text::No)) == TfrmMeld::kResultOK)
        SaveConfigurationAs(automatic);
}

void TExtraHandler::SaveConfigurationAs(const QString& name)
{
    std::vector<FileProblem> failed;
    // Stays at its default when the house could not be saved, and is not looked at in that case.
    NamedConfigResult result;
    {
        // The inner block ends the hourglass before any message box opens, so the user does not
        // get a wait cursor over a question. The other operations here use the same pattern.
        Hourglass hourglass;
        // The house goes to disk first, since the named copy is made from the files. Only an empty
        // list of failures lets the copy go ahead.
        failed = SaveHouseAsking();
        if (failed.empty())
            result = configurations().SaveAs(name);
        FillConfigurationList();
    }
    if (!failed.empty()) {
        // An older copy of the files must not be kept under the name as if it were current.
        ShowMeld(GetLangText(Text::SavingFailed) + FileNames(failed), failed.front().Problem, GetLangText(Text::OK), QString());
        return;
    }
    if (reportResult(result, name))
        SayDone(GetLangText(Text::SavedAs).arg(name));
}

void TExtraHandler::LoadConfiguration(const QString& name)
{
    const NamedConfigurations configs = configurations();
    // An unknown name ends here silently, before the current house is saved or the user is asked
    // anything.
    if (!configs.Exists(name))
        return;
    // What changed last is in the folder before another house replaces it there.
    CommitChangesNow();
    // Must come before the load: afterwards the current house would already be the new one, and
    // the old could no longer be kept.
    OfferSaveCurrent();
    NamedConfigResult result;
    {
        Hourglass hourglass;
        result = configs.Load(name);
        // Memory and screen are refreshed only after a successful load. The reload comes first,
        // because the screen is filled from the reloaded store.
        if (result.Ok()) {
            ReloadLoadSave();
            ConfigurationLoaded = 1;
            // The screen shows the loaded house; OK must not put the old one's values over it.
            fillFromStore();
            // Taken after the reload and the refill, so it records the loaded house's values and
            // not those from before.
            m_afterLoad = Shown{WorkCodeWheels, WorkShowHints, WorkLocation};
        }
        FillConfigurationList();
    }
    // The return value is not needed: a failure gets its message here, and a success shows by the
    // refilled screen.
    reportResult(result, name);
}

// Any answer but OK leaves everything as it was. A failed save of the house does not stop the
// removal: both outcomes are reported, the save's first.
void TExtraHandler::DeleteConfiguration(const QString& name)
{
    if (ShowDeleteQuestion(GetLangText(Text::SettingsRemovedForGood), QLatin1Char('\'') + name + QLatin1Char('\''), GetLangText(Text::OK), GetLangText(Text::Cancel))
        != TfrmMeld::kResultOK)
        return;
    std::vector<FileProblem> failed;
    NamedConfigResult result;
    {
        Hourglass hourglass;
        failed = SaveHouseAsking();
        result = configurations().Delete(name);
        FillConfigurationList();
    }
    if (!failed.empty())
        ShowMeld(GetLangText(Text::SavingFailed) + FileNames(failed), failed.front().Problem, GetLangText(Text::OK), QString());
    if (reportResult(result, name))
        SayDone(GetLangText(Text::DeletedName).arg(name));
}

// Runs an export or import with the gauge as its progress display. The copy is called before this
// returns, so callers may pass a lambda that captures their locals by reference.
void TExtraHandler::copyWithProgress(const std::function<NamedConfigResult(const CopyProgress&)>& copy,
                                     const QString& source, const QString& doneText)
{
    QProgressBar* gauge = m_form->Gauge1;
    NamedConfigResult result;
    {
        Hourglass hourglass;
        result = copy([gauge](int done, int total) {
            // The call with done at 0 sets up the gauge, so the copy must start with it. With a
            // total of 40 the range becomes 0 to 40, and 10 done fills a quarter.
            if (done == 0) {
                gauge->setRange(0, total);
                gauge->show();
            }
            gauge->setValue(done);
            // Paints at once. The copy keeps the event loop waiting, so an ordinary update would
            // not show until it was over.
            gauge->repaint();
        });
        gauge->hide();
        FillConfigurationList();
    }
    // Handled before reportResult, which stays silent on NotFound; here the message can name the
    // folder that was searched.
    if (result.Result == NamedConfigResult::Status::NotFound)
        ShowMeld(GetLangText(Text::NoSettingsFoundIn), QDir::toNativeSeparators(source), GetLangText(Text::OK), QString());
    else if (reportResult(result, QString()))
        SayDone(doneText);
}

void TExtraHandler::ExportClick()
{
    // Pending changes are written and the current house is offered for keeping before the folder
    // is chosen, so that the export can include both.
    CommitChangesNow();
    OfferSaveCurrent();
    TFormMigratie dialog(TFormMigratie::Mode::Export);
    if (dialog.exec() != TFormMigratie::kResultOK)
        return;
    const NamedConfigurations configs = configurations();
    const QString chosen = dialog.SelectedPath;
    copyWithProgress([&](const CopyProgress& progress) { return configs.Export(chosen, progress); },
                     configs.ConfigFolder(), GetLangText(Text::ExportedTo).arg(QDir::toNativeSeparators(chosen)));
}

void TExtraHandler::ImportClick()
{
    TFormMigratie dialog(TFormMigratie::Mode::Import);
    if (dialog.exec() != TFormMigratie::kResultAbort)
        return;
    const NamedConfigurations configs = configurations();
    const QString backup = dialog.SelectedPath;
    // Asked from within the running import, for a name that exists already. The import continues
    // after the answer, which is why this is a callback and not a question beforehand.
    const NamedConfigurations::ReplaceExisting replace = [](const QString& name) {
        // Lives until the answer is known; the hourglass then returns for the rest of the import.
        CursorLifted asking;
        return ShowMeld(GetLangText(Text::ReplaceFromBackup), QLatin1Char('\'') + name + QLatin1Char('\''), GetLangText(Text::Yes),
                        GetLangText(Text::No))
            == TfrmMeld::kResultOK;
    };
    copyWithProgress([&](const CopyProgress& progress) { return configs.Import(backup, replace, progress); }, backup,
                     GetLangText(Text::ImportedFrom).arg(QDir::toNativeSeparators(backup)));
}

void TExtraHandler::TakeHouseClick()
{
    const QString configDirectory = ConfigDirectory();
    TFormMigratie dialog(TFormMigratie::Mode::TakeHouse);
    // An earlier house, when one is found, is only preselected in the dialog: the user can still
    // choose another folder or cancel.
    if (const QString earlier = FindEarlierHouse(configDirectory, QCoreApplication::applicationDirPath()); !earlier.isEmpty())
        dialog.SelectFolder(earlier);
    if (dialog.exec() != TFormMigratie::kResultOK)
        return;
    const QString folder = dialog.SelectedPath;
    const QString shown = QDir::toNativeSeparators(folder);
    // Checked whole before anything is asked or kept: a damaged house changes nothing.
    const auto refused = [&](const NamedConfigResult& result) {
        using Status = NamedConfigResult::Status;
        // Used for the check beforehand and for the taking itself, with messages about a house
        // folder instead of a named configuration. It returns true when the operation must stop.
        if (result.Result == Status::NotFound)
            ShowMeld(GetLangText(Text::NoHouseInFolder) + shown, QString(), GetLangText(Text::OK), QString());
        else if (result.Result == Status::Damaged)
            ShowMeld(GetLangText(Text::HouseNotTaken) + shown, GetLangText(Text::DamagedFile) + FileNames(result.Problems),
                     GetLangText(Text::OK), QString());
        else if (!result.Ok())
            ShowMeld(GetLangText(Text::HouseNotTaken) + shown,
                     result.Problems.empty() ? QString() : result.Problems.front().Problem, GetLangText(Text::OK), QString());
        return !result.Ok();
    };
    if (refused(CheckHouseFolder(configDirectory, folder)))
        return;
    CommitChangesNow();
    // An empty house has nothing worth keeping, so the question is skipped.
    if (!HouseIsEmpty(configDirectory))
        OfferSaveCurrent();
    NamedConfigResult result;
    {
        Hourglass hourglass;
        // Can still fail although the check passed, for instance on a copy error. Memory and
        // screen then keep the present house.
        result = TakeHouse(configDirectory, folder);
        if (result.Ok()) {
            ReloadLoadSave();
            ConfigurationLoaded = 1;
            fillFromStore();
            // As after loading a configuration: the values of the house just taken become the ones
            // to compare with later.
            m_afterLoad = Shown{WorkCodeWheels, WorkShowHints, WorkLocation};
        }
        FillConfigurationList();
    }
    if (!refused(result))
        SayDone(GetLangText(Text::TookHouseFrom).arg(shown));
}
