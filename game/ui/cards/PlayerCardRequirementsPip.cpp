/*
 * Shows or hides the marker on a card that the prepared event requires, and picks its colour from
 * the lineup's count of required players. RefreshPip stores the card, asks ShouldShow whether the
 * event in the flow wants it, and only then has RequirementState compare the lineup with the
 * event's range. The event is looked up in the flow on each call, so nothing about it goes stale
 * here.
 */
#include "game/ui/cards/PlayerCardRequirementsPip.h"

#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/cards/items/BrimItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

using KW::Frontend::FEFlowController;

Engine::Ref<LeagueEventStateData> EventInFlow() {
    const auto flow = FEFlowController::Instance();
    return flow ? flow->FindFlowStateData<LeagueEventStateData>() : nullptr;
}

/// The main lineup's editor is never preparing an event, whatever else the flow holds.
bool IsEditingMainLineup() {
    const auto flow = FEFlowController::Instance();
    const auto editor = flow ? flow->FindFlowStateData<EditTeamScreenStateData>() : nullptr;
    return editor && editor.As<DefaultEditTeamScreenStateData>();
}

}  // namespace

ENGINE_REGISTER(PlayerCardRequirementsPip);

void PlayerCardRequirementsPip::Describe(Engine::Type<PlayerCardRequirementsPip>&) {}

void PlayerCardRequirementsPip::RefreshPip(const Engine::Ref<BrimItem>& player, bool show) {
    m_player = player;
    // The order matters: ShouldShow reads m_player, so a null card has to stop the test first.
    // RequirementState below relies on the event that ShouldShow found.
    m_isShowing = player && show && ShouldShow();
    GetSceneObject()->SetActive(m_isShowing);
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("state", m_isShowing ? RequirementState() : "Off");
}

bool PlayerCardRequirementsPip::ShouldShow() const {
    const auto payload = EventInFlow();
    const Engine::Ref<EventData> event = payload ? payload->Event() : nullptr;
    return event && event->RequiredPlayers().contains(m_player->ID()) && event->Definition().HasRosterRequirements() &&
           !IsEditingMainLineup();
}

// With a range of 2 to 3, a card outside the lineup is Green at a count of 1, Grey at 2 and Red at
// 3, since it would be the fourth. A card inside is already counted, so it stays Green at 3 and
// turns Red at 4.
const char* PlayerCardRequirementsPip::RequirementState() const {
    const Engine::Ref<TeamLineup> lineup = GetTeamLineup();
    if (!lineup) return "Off";
    int max = 0, min = 0;
    EventInFlow()->Event()->DetermineRequirementRange(max, min);
    const int count = lineup->GetCountOfRequiredPlayers();
    if (lineup->HasPlayer(m_player->ID())) return count > max ? "Red" : "Green";
    if (count + 1 > max) return "Red";
    return count >= min ? "Grey" : "Green";
}

Engine::Ref<TeamLineup> PlayerCardRequirementsPip::GetTeamLineup() const {
    PlayerTeamData& teams = *PlayerData::GetTeamData();
    // A working lineup wins over the event's stored one, so the colour follows edits still in
    // progress.
    if (teams.IsWorkingLineupActive()) return teams.WorkingLineup;
    const auto payload = EventInFlow();
    if (!payload) {
        KW::Debug::LogError(
            "LeagueEventStateData - PlayerCardRequirementsPip initialised with no LeagueEventStateData available");
        return nullptr;
    }
    return teams.FindOrCreateLineup("event_" + payload->EventID(), false, true);
}

}  // namespace Brim
