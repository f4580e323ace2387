/*
 * Works out what waits for the player in one program. Both public functions first gather the
 * program's events, recipes and saga map in Activities, then run the small predicates over them.
 * GetProgramCta returns at its first match, so the order of its tests is the ranking of the calls
 * to action, while HasProgramRewards asks only about things ready to collect.
 */
#include "game/ui/shell/modeselect/ProgramAttention.h"

#include "framework/core/PerPlayerPrefs.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/ProgramInfo.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/ui/shell/modeselect/ModeSelectEventsPanel.h"

namespace Brim {

using namespace Engine;

namespace {

using eCraftState = CraftingProgress::eState;

bool HasRewards(const Ref<EventData>& event) { return event->State() == EventData::eState::REWARDS; }
bool IsActive(const Ref<EventData>& event) { return event->State() == EventData::eState::ACTIVE; }
bool IsNewEvent(const Ref<EventData>& event) {
    // A finished event is not new, even if the player never saw it.
    return !event->HasFinished() && event->SeenState() == EventData::eSeenState::New;
}
bool IsFuelAvailable(const Ref<EventData>& event) { return event.As<LeagueData>()->GetAvailableFuel() > 0; }

// True when the last recorded fuel was exactly 0 and there is fuel now: a record of 0 with 3
// available counts, a record of 2 does not. Without a record the default of -1 keeps the event
// out. The key's spelling is part of what is stored, so changing it would lose the existing
// records.
bool IsRefilled(const Ref<EventData>& event) {
    return IsActive(event) && KW::PerPlayerPrefs::GetInt("event::last_recored_fuel:" + event->Id(), -1) == 0 &&
           IsFuelAvailable(event);
}

// An entered event needs fuel to go on. One not yet entered counts when the player could enter it
// now, with the cost affordable and all requirements met.
bool EventInProgress(const Ref<EventData>& event) {
    if (!IsActive(event)) return false;
    if (event->HasEntered()) return IsFuelAvailable(event);
    return PlayerData::GetResources()->CanAfford(event->Definition().m_cost) && event->SatisfiesAllRequirements();
}

eCraftState StateOf(const CraftingEvent& craft) {
    const auto progress = PlayerData::GetCraftingData()->GetProgressData(craft.Id);
    // A recipe without progress data reads as None, which is what makes it untouched.
    return progress ? progress->State : eCraftState::None;
}

bool IsCraftReady(const Ref<CraftingEvent>& craft) { return StateOf(*craft) == eCraftState::RewardsReady; }
bool IsCraftUntouched(const Ref<CraftingEvent>& craft) { return StateOf(*craft) == eCraftState::None; }
bool IsNewCraft(const Ref<CraftingEvent>& craft) { return craft->IsNew; }
bool CraftingFailed(const Ref<CraftingEvent>& craft) {
    // A failed recipe calls for attention only if it can be made again, so a limited one with no
    // stock left is passed over.
    return StateOf(*craft) == eCraftState::Failed && (craft->IsUnlimited() || craft->RemainingStock() > 0);
}

bool HasNewInfo(const std::string& programId) {
    const auto params = SeasonalProgramsParams::Instance();
    // The id is looked up among the seasons first, then among the secondary programs. An id found
    // in neither has no new info, nor has a program without an About tab.
    Ref<SeasonalProgramsParams::BaseProgramDefinition> definition = params->GetProgram(programId);
    if (!definition) definition = params->GetSecondaryProgramDefinition(programId);
    return definition && std::ranges::count(definition->m_tabOrder, "About") > 0 &&
           ProgramInfo::IsAboutInfoNew(programId, "activity");
}

/// What a program holds, less whatever is still locked to the player.
struct Activities {
    explicit Activities(const std::string& programId) {
        const auto player = PlayerData::Instance();
        const bool isPrimary = IsSeasonalProgram(programId);
        // IsSeasonalProgram alone decides whether the id is handled as the primary program, here
        // and for the recipes and the saga. What stays locked is left as an empty list or a null
        // saga, so the tests on it simply fail.
        events =
            PlayerData::GetEventsData()->GetProgramEvents(EventParams::ePrimaryRequirement::all, programId, isPrimary);
        if (player->IsFeatureUnlocked(eUnlockableFeature::Crafting))
            crafts = PlayerData::GetCraftingData()->GetEvents(programId, isPrimary);
        if (isPrimary && player->IsProgramSagaUnlocked()) saga = PlayerData::GetSeasonalProgramData()->SagaMap();
    }

    // GetProgramCta and HasProgramRewards unpack these fields by position, so their order has to
    // match the names there.
    PlayerEventsData::EventList events;
    PlayerCraftingData::EventList crafts;
    Ref<SagaMapData> saga;
};

}  // namespace

// The words go unchanged into the "cta" variable of the program's panel, so their exact spelling
// matters to whatever matches on it.
std::string GetProgramCta(const std::string& programId) {
    using std::ranges::any_of;
    if (!PlayerData::Instance()->IsProgramFeatureUnlocked()) return {};
    const auto [events, crafts, saga] = Activities(programId);
    if (any_of(events, HasRewards)) return "EventRewardsReady";
    if (any_of(crafts, IsCraftReady)) return "CraftingRewardsReady";
    if (any_of(crafts, CraftingFailed)) return "CraftingFailed";
    if (saga && saga->HasRewardsToCollect()) return "SagaRewardReady";
    if (any_of(events, IsNewEvent)) return "NewEvent";
    if (HasNewInfo(programId)) return "NewInfo";
    if (PlayerData::GetExchangeStoreData()->DetermineIfOffersNewInProgram(programId)) return "NewExchangeOffer";
    // Has to come before EventInProgress: an entered event whose fuel is back passes both tests
    // and would otherwise never be reported as refilled. In the same way IsNewCraft comes before
    // IsCraftUntouched, as a new recipe is usually untouched as well.
    if (any_of(events, IsRefilled)) return "EventRefilled";
    if (any_of(crafts, IsNewCraft)) return "NewCraft";
    if (any_of(events, EventInProgress)) return "EventInProgress";
    if (saga && saga->CanProgress()) return "SagaProgessAvailable";
    if (any_of(crafts, IsCraftUntouched)) return "CraftingAvailable";
    return {};
}

bool HasProgramRewards(const std::string& programId) {
    const auto [events, crafts, saga] = Activities(programId);
    return std::ranges::any_of(events, HasRewards) || std::ranges::any_of(crafts, IsCraftReady) ||
           (saga && saga->HasRewardsToCollect());
}

}  // namespace Brim
