/*
 * Keeps the working lineup of a reveal and supplies the shake effect. SetWorkingLineup chooses
 * which lineup is copied, FillShadowSlots offers the new cards to it, and SaveLineup sends and
 * commits the copy if it is the default lineup and differs from the stored one.
 * SimpleShakeBehaviour stands apart from this and moves its object around a remembered position.
 */
#include "game/ui/reveal/PackRevealLineupUtility.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/reveal/RevealItems.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;

ENGINE_REGISTER(SimpleShakeBehaviour);

void PackRevealLineupUtility::SetWorkingLineup() {
    const auto payload = KW::Frontend::FEFlowController::Instance()->FindFlowStateData<ILineupComparable>();
    // A payload that may not be edited is treated like none at all, and the default lineup is
    // used.
    const bool isModes = payload && payload->CanBeEdited();
    PlayerData::GetTeamData()->CreateWorkingLineup(isModes ? payload->LineupId() : PlayerTeamData::DEFAULT_TEAM_ID);
}

int PackRevealLineupUtility::GetLineupPower() {
    const Ref<TeamLineup> lineup = PlayerData::GetTeamData()->WorkingLineup;
    return lineup ? lineup->m_teamPower : 0;
}

void PackRevealLineupUtility::SaveLineup(const std::string& reason, const std::string& context) {
    // A restart may end the reveal after the player's data has gone.
    if (!PlayerData::Instance()) return;
    const Handle<PlayerTeamData> team = PlayerData::GetTeamData();
    const Ref<TeamLineup> working = team->WorkingLineup;
    if (!working || working->m_teamId != PlayerTeamData::DEFAULT_TEAM_ID) return;
    const Ref<TeamLineup> stored = team->FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID, false, true);
    // An unchanged lineup costs no request. If nothing is stored, the working copy is sent.
    if (stored && working->IsSameAs(*stored)) return;

    const auto request =
        Make<GenericServerTransactionLogic>("setTeamLineup", KW::Server::TransactionLogic::ORDER_DEPENDENT);
    request->AddData("lineup", working);
    request->AddData("reason", reason);
    request->AddData("context", context);
    request->Submit();
    // Committed as soon as the request is submitted, without waiting for the answer.
    team->CommitWorkingLineup();
}

void SimpleShakeBehaviour::Describe(Type<SimpleShakeBehaviour>& type) {
    type.Field("m_shakeMagnitude", &SimpleShakeBehaviour::m_shakeMagnitude)
        .Field("m_shakeDuration", &SimpleShakeBehaviour::m_shakeDuration)
        .Field("m_shakeDecay", &SimpleShakeBehaviour::m_shakeDecay)
        .Handler("StartShake", &SimpleShakeBehaviour::StartShake)
        .Handler("StopShake", &SimpleShakeBehaviour::StopShake);
}

// Taken once, in local space; a shake therefore returns the object here even if something else has
// moved it since.
void SimpleShakeBehaviour::Awake() { m_restPosition = GetTransform()->LocalPosition(); }

void SimpleShakeBehaviour::StartShake() {
    // Ends a shake that is still running, so two routines never write the position at once.
    StopShake();
    m_shake = StartRoutine(Shake());
}

void SimpleShakeBehaviour::StopShake() {
    // The exchange empties m_shake before stopping, so a repeated call finds nothing left to stop.
    std::exchange(m_shake, {}).Stop();
    GetTransform()->SetLocalPosition(m_restPosition);
}

Routine SimpleShakeBehaviour::Shake() {
    const float endTime = Time::Now() + m_shakeDuration;
    float magnitude = m_shakeMagnitude;
    for (float now = Time::Now(); endTime > now; now = Time::Now()) {
        // Normalizing leaves only the direction to chance; the distance from rest is exactly the
        // magnitude.
        const Vector3 direction = Normalized(Random::Cosmetic().InsideUnitSphere());
        GetTransform()->SetLocalPosition(m_restPosition + direction * magnitude);
        // Magnitude 1 with decay 2 is used up after half a second, and the object then rests until
        // the duration ends. Without the floor at zero a negative magnitude would make the shake
        // grow again.
        magnitude = std::max(magnitude - m_shakeDecay * Time::DeltaTime(), 0.0f);
        co_await NextFrame();
    }
    GetTransform()->SetLocalPosition(m_restPosition);
}

std::vector<Engine::Handle<PlayerRevealItem>> PackRevealLineupUtility::PlayerItemsWithRosterCards(
    const std::vector<Engine::Handle<PackRevealItemParent>>& slots) {
    std::vector<Engine::Handle<PlayerRevealItem>> items;
    for (const Engine::Handle<PackRevealItemParent>& slot : slots) {
        // An empty slot, or an item of another kind, gives a null handle and is passed over.
        const Engine::Handle<PlayerRevealItem> item = slot ? slot->Item.As<PlayerRevealItem>() : nullptr;
        if (item && item->PlayerItem.Is<BrimPlayerItem>()) items.push_back(item);
    }
    return items;
}

void PackRevealLineupUtility::FillShadowSlots(const std::vector<Engine::Handle<PackRevealItemParent>>& slots) {
    std::vector<Engine::Handle<PlayerRevealItem>> items = PlayerItemsWithRosterCards(slots);
    std::erase_if(items, [](const Engine::Handle<PlayerRevealItem>& item) { return !item->ValidShadowReplacement(); });
    // The strongest card gets the first try: of two cards with power 90 and 80 competing for one
    // place, 90 goes first. The sort is stable, so equal cards keep their row order.
    std::ranges::stable_sort(items, std::greater{},
                             [](const Engine::Handle<PlayerRevealItem>& item) { return item->PlayerItem->TotalPower; });
    for (const Engine::Handle<PlayerRevealItem>& item : items) item->TryReplaceShadowPlayer();
}

}  // namespace Brim
