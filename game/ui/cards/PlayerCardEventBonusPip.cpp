/*
 * Decides whether a card shows how many of an event's bonuses it earns, and in which state. Init
 * takes the editor and event payloads from the flow, asks the event for the count and the lineup
 * for room, and hands the outcome to Show. Show alone writes m_state, the data dictionary and the
 * object's active flag, so the three stay in step.
 */
#include "game/ui/cards/PlayerCardEventBonusPip.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using eState = PlayerCardEventBonusPip::eProgramPipState;

ENGINE_REGISTER(PlayerCardEventBonusPip);

void PlayerCardEventBonusPip::Describe(Engine::Type<PlayerCardEventBonusPip>&) {}

void PlayerCardEventBonusPip::Init(const Engine::Ref<BrimPlayerItem>& player, bool show) {
    const auto flow = KW::Frontend::FEFlowController::Instance();
    const auto editor = flow ? flow->FindFlowStateData<EditTeamScreenStateData>() : nullptr;
    const auto payload = flow ? flow->FindFlowStateData<LeagueEventStateData>() : nullptr;
    // Off outside an event's lineup too: layouts are pooled, and one shown there last must not carry its count along.
    const Engine::Ref<EventData> event = payload ? payload->Event() : nullptr;
    // An event's payload can be in the flow while the main lineup is being edited, so finding an
    // event is not enough to show the pip.
    const bool isMainLineup = editor && editor.As<DefaultEditTeamScreenStateData>();
    if (!event || isMainLineup || !player || !show) return Show(0, eState::Off);
    const int count = event->GetPlayerBonusCount(player);
    if (count == 0) return Show(0, eState::Off);
    const auto lineup = PlayerData::GetTeamData()->FindOrCreateLineup(event->TeamId(), event->CanEditLineup(), true);
    // A player already in the lineup holds a place, so the event is not asked for space. A card
    // that earns 2 bonuses but finds no space shows 2 with EligibleAllFull.
    const bool hasRoom = lineup->HasPlayer(player->ID()) || event->HasBonusGotAnEmptySpaceForPlayer(*lineup, player);
    Show(count, hasRoom ? eState::EligibleOpenSpaces : eState::EligibleAllFull);
}

void PlayerCardEventBonusPip::Show(int count, eProgramPipState state) {
    m_state = state;
    KW::Frontend::UIDataDictionary& dd = *GetComponent<KW::Frontend::UIDataDictionary>();
    dd.SetVariable("count", count);
    dd.SetVariable("state", state);
    GetSceneObject()->SetActive(state != eState::Off);
}

}  // namespace Brim
