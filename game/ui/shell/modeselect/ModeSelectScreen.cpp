/*
 * Fills the mode-select screen when it is activated and again whenever the data of the season or
 * of the secondary programs reports an update. Activation subscribes to both, publishes the
 * layout's variables, starts a lesson that is due and ends in RefreshPrograms, which sets up the
 * season's panel and repopulates the grid. The grid's entries are picked, ordered and padded
 * afresh from the player data each time, so nothing about them is kept between refreshes.
 * Disabling the screen drops the subscriptions.
 */
#include "game/ui/shell/modeselect/ModeSelectScreen.h"

#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/layout/UiUtils.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/CampaignParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/PlayerSecondaryProgramData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/modeselect/ModeSelectEventsPanel.h"
#include "game/ui/shell/modeselect/ProgramPanels.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

using eLesson = TutorialManager::eLesson;
using Program = PlayerSecondaryProgramData::Program;

// Entries of the grid, a filler included, that fit before the hint that there are more is shown.
constexpr size_t kSecondaryProgramsInView = 4;

/// A program that has finished stays while the player has something left in it.
bool IsVisible(const Program& program) {
    // Both ends are inclusive, so a program shows at exactly its start and at exactly its finish.
    // Before the start nothing brings it in, not even activity. An id that IsSeasonalProgram
    // accepts is kept out of the grid, as the season has a panel of its own.
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    if (IsSeasonalProgram(program.Id()) || now < program.m_startTs) return false;
    return now <= program.m_finishTs || PlayerData::GetEventsData()->HasPlayerActivity(program.Id()) ||
           PlayerData::GetCraftingData()->HasPendingActivty(program.Id());
}

/// In order, and padded with an empty entry to fill both rows of the grid.
std::vector<Ref<Program>> SecondaryProgramEntries() {
    // Of several visible programs with the same id the first in the data's order is kept, whatever
    // the priority of the others, because duplicates are dropped before the sort.
    std::vector<Ref<Program>> programs;
    for (const auto& program : PlayerData::GetSecondaryProgramData()->Programs()) {
        const auto isSame = [&](const auto& kept) { return kept->Id() == program->Id(); };
        if (IsVisible(*program) && std::ranges::none_of(programs, isSame)) programs.push_back(program);
    }

    const auto tutorial = TutorialManager::Instance();
    const bool isTeaching = tutorial->CurrentLesson() == eLesson::EventsUnlock;
    // Tuples compare from the left and false sorts before true, so the program being taught leads
    // whatever its priority. The rest go by lower m_priority, then by earlier start; priorities 2,
    // 1, 1 with starts 10, 30, 20 come out as 1/20, 1/30, 2/10. Equal keys keep the data's order.
    std::ranges::stable_sort(programs, {}, [&](const auto& program) {
        const bool isTaught = isTeaching && program->Id() == tutorial->EventProgramId;
        return std::tuple(!isTaught, program->m_priority, program->m_startTs);
    });
    // The null entry may only be added after the sort, whose projection dereferences each entry.
    // RefreshPrograms turns it into a "filler" item.
    if (programs.size() % 2 != 0) programs.emplace_back();
    return programs;
}

// A finished season still counts, so its panel stays up. The definition is required too, because
// the season's panel reads the points of its tiers from it.
bool HasSeasonalProgram() {
    using eState = PlayerSeasonalProgramData::eState;
    const auto program = PlayerData::GetSeasonalProgramData();
    return program->GetDefinition() && (program->State() == eState::Active || program->State() == eState::Finished);
}

void StartDueLessons() {
    // The contextual lessons are tried in order and at most one of them starts per call. When the
    // hub's lesson starts, the one for programs has to wait for a later activation.
    const auto tutorial = TutorialManager::Instance();
    tutorial->TryTriggerEventsTutorial();
    if (tutorial->CanStartContextual(eLesson::LiveHubUnlock) &&
        PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::PowerPass))
        return tutorial->StartLesson(eLesson::LiveHubUnlock, false);
    // The season's program is shown the first time that its panel is.
    if (tutorial->CanStartContextual(eLesson::ProgramsUnlock) && HasSeasonalProgram() &&
        PlayerData::Instance()->IsProgramFeatureUnlocked())
        tutorial->StartLesson(eLesson::ProgramsUnlock, false);
}

/// Shows or hides its object as its screen starts to leave.
class ActivateOnScreenTransitionOut final : public Component, public ITransitionOutStartHandler {
public:
    static void Describe(Type<ActivateOnScreenTransitionOut>& type) {
        type.Field("m_active", &ActivateOnScreenTransitionOut::m_active);
    }

    void OnTransitionOutStart() override { GetSceneObject()->SetActive(m_active); }

private:
    // The state that the object is left in: false hides it, true shows it.
    bool m_active = false;
};
ENGINE_REGISTER(ActivateOnScreenTransitionOut);

}  // namespace

ENGINE_REGISTER(ModeSelectScreen);

void ModeSelectScreen::Describe(Type<ModeSelectScreen>& type) {
    type.Field("FtueEnabled", &ModeSelectScreen::FtueEnabled)
        .Field("m_primaryProgramPanel", &ModeSelectScreen::m_primaryProgramPanel)
        .Field("m_secondaryProgramPopulator", &ModeSelectScreen::m_secondaryProgramPopulator)
        .Field("m_scroll", &ModeSelectScreen::m_scroll)
        .Field("m_rewardsAvailableFsm", &ModeSelectScreen::m_rewardsAvailableFsm);
}

void ModeSelectScreen::OnScreenActivated() {
    PlayerData::GetSeasonalProgramData()->UpdatedEvents.Add(this, &ModeSelectScreen::RefreshPrograms);
    // The programs beside the season come again as their rounds end.
    PlayerData::GetSecondaryProgramData()->UpdatedEvents.Remove(this);
    PlayerData::GetSecondaryProgramData()->UpdatedEvents.Add(this, &ModeSelectScreen::RefreshPrograms);
    // The flag lives in shared player data, so it would otherwise outlast the match that it was
    // set for.
    PlayerData::GetTieredLeagueData()->IsPlayingRevengeMatch = false;
    GetComponent<UIDataDictionary>()->SetVariables(
        // The first-time panel stands while the new player's own pass does.
        {{"show_ftue", FtueEnabled && PlayerData::GetFtueTaskData()->ShowFtuePass()},
         {"solo_type", CampaignParams::Instance()->m_enableQuickMatch ? "QuickMatch" : "Campaign"}});
    // Must come before the refresh: SecondaryProgramEntries looks at the current lesson to put the
    // taught program first.
    StartDueLessons();
    RefreshPrograms();
    // The exchange clears the request as it reads it, so one request scrolls once. The position is
    // relative to the content's size, hence it is set after RefreshPrograms has rebuilt the
    // layout.
    if (std::exchange(ResetOnActivate, false)) m_scroll->SetNormalizedPosition({0, 1});
    m_rewardsAvailableFsm->SendEvent("ON_ENTER");
}

void ModeSelectScreen::OnScreenDisabled() {
    // The screen may be disabled when the player data no longer exists, and then there is nothing
    // to unsubscribe from.
    if (!PlayerData::Instance()) return;
    PlayerData::GetSeasonalProgramData()->UpdatedEvents.Remove(this);
    PlayerData::GetSecondaryProgramData()->UpdatedEvents.Remove(this);
}

void ModeSelectScreen::RefreshPrograms() {
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariable("has_program", HasSeasonalProgram());
    // The panel may be missing from the layout. It may only be initialised while there is a
    // season, since it uses the season's definition unchecked.
    if (HasSeasonalProgram() && m_primaryProgramPanel) m_primaryProgramPanel->InitAsPrimarySeasonalProgram();

    const std::vector<Ref<Program>> programs = SecondaryProgramEntries();
    if (m_secondaryProgramPopulator)
        m_secondaryProgramPopulator->Populate(programs,
                                              [](const Value& entry) { return entry.IsNull() ? "filler" : "program"; });
    // Done at once, so that the content already has its new size when OnScreenActivated sets the
    // scroll position.
    UiUtils::ForceRebuildLayoutImmediate(m_scroll->content);
    // The filler is counted but never tips the result: three programs pad to four, which is not
    // more than four, and five pad to six, where five were already too many.
    dd.SetVariable("show_plus_more", programs.size() > kSecondaryProgramsInView);
}

}  // namespace Brim
