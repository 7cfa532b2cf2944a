/*
 * Saves the house to its folder and settles the case where another program's house is found there.
 * SaveHouseAsking first tries a save in IfUnchanged mode; on a conflict ResolveHouseConflict asks
 * the user, then either reloads the store or puts the other house aside under a free name and
 * saves with Replace. The window takes part through one shared set of hooks, which may be left
 * unset.
 */
#include "ui/common/HouseConflict.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/NamedConfigs.h"
#include "ui/common/Melding.h"

namespace {

std::vector<FileProblem> save(TLoadSave::SaveMode mode)
{
    const HouseConflictHooks& hooks = GetHouseConflictHooks();
    return hooks.Save ? hooks.Save(mode) : GetLoadSave()->SaveAll(mode);
}

// Needs at least one entry, since it reads the first; further problems are not shown.
void showFailure(const std::vector<FileProblem>& failed)
{
    ShowMeld(GetLangText(Text::SavingFailed) + failed.front().File, failed.front().Problem, GetLangText(Text::OK),
             QString());
}

} // namespace

HouseConflictHooks& GetHouseConflictHooks()
{
    static HouseConflictHooks hooks;
    return hooks;
}

ConflictChoice ResolveHouseConflict(const QDateTime& now)
{
    // Keeping this house loses nothing (the other is kept by name): it is the first button,
    // the one Enter presses.
    const int choice = ShowMeld(GetLangText(Text::OtherProgramSaved), GetLangText(Text::KeepOrTake),
                                GetLangText(Text::KeepThisOne), GetLangText(Text::TakeThatOne));
    // Whatever is not the first button takes the other house. The reload comes before the Reloaded
    // hook, so the screens fetch the new contents.
    if (choice != TfrmMeld::kResultOK) {
        ReloadLoadSave();
        if (GetHouseConflictHooks().Reloaded)
            GetHouseConflictHooks().Reloaded();
        return ConflictChoice::TookOther;
    }
    // The other house goes aside whole before this one replaces it.
    const NamedConfigurations configs(ConfigDirectory());
    const QString name = configs.FreeAutomaticName(now);
    const NamedConfigResult kept = configs.SaveAs(name);
    if (!kept.Ok()) {
        const std::vector<FileProblem> why =
            kept.Problems.empty() ? std::vector<FileProblem>{{configs.ConfigFolder(), name, {}, {}}} : kept.Problems;
        showFailure(why);
        return ConflictChoice::Failed;
    }
    const std::vector<FileProblem> failed = save(TLoadSave::SaveMode::Replace);
    if (!failed.empty()) {
        showFailure(failed);
        return ConflictChoice::Failed;
    }
    ShowMeld(GetLangText(Text::OtherHouseKeptAs), QLatin1Char('\'') + name + QLatin1Char('\''), GetLangText(Text::OK),
             QString());
    return ConflictChoice::KeptOwn;
}

void CommitChangesNow()
{
    if (GetHouseConflictHooks().CommitChanges)
        GetHouseConflictHooks().CommitChanges();
}

std::vector<FileProblem> SaveHouseAsking()
{
    std::vector<FileProblem> failed = save(TLoadSave::SaveMode::IfUnchanged);
    if (failed.empty() || GetLoadSave()->LastSaveFailure != HouseStore::Failure::Conflict)
        return failed;
    switch (ResolveHouseConflict()) {
    case ConflictChoice::TookOther:
    case ConflictChoice::KeptOwn:
        return {};
    // ResolveHouseConflict has already shown the reason; the caller gets the problems of the first
    // save.
    case ConflictChoice::Failed:
        break;
    }
    return failed;
}
