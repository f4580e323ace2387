/*
 * Picks the one state that a card's badge shows, and handles a tap on it. Init stores the player
 * and two flags, and RefreshPip turns them into m_state by running the synergy, lineup and upgrade
 * checks in order of priority. m_state then drives the object's visibility, its state machine and
 * the tab that a tap opens. It is a snapshot: a change to the lineup or to what the player can
 * afford shows up only after another RefreshPip.
 */
#include "game/ui/cards/PlayerCardInfoPip.h"

#include "engine/core/Type.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/cards/synergy/SynergyDefinition.h"
#include "game/config/cards/SynergyParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceOffer.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/TrainPlayerUpgradeCache.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

/// The lineup that the lineup editor was opened for, else the open event's, else the main one.
std::string LineupIdInFlow() {
    // Without a flow controller both lookups give null, and the main lineup's ID is returned.
    const auto flow = KW::Frontend::FEFlowController::Instance();
    if (const auto editor = flow ? flow->FindFlowStateData<EditTeamScreenStateData>() : nullptr)
        return editor->LineupId();
    const auto event = flow ? flow->FindFlowStateData<LeagueEventStateData>() : nullptr;
    return event ? event->LineupId() : std::string(PlayerTeamData::DEFAULT_TEAM_ID);
}

}  // namespace

using eState = PlayerCardInfoPip::eInfoPipState;

ENGINE_REGISTER(PlayerCardInfoPip);

void PlayerCardInfoPip::Describe(Engine::Type<PlayerCardInfoPip>& type) {
    type.Handler("OnClicked", &PlayerCardInfoPip::OnClicked);
}

void PlayerCardInfoPip::OnClicked() const {
    if (!m_isActive || !m_player) return;
    const auto screen = GetComponentInParent<KW::Frontend::FEScreen>(true);
    const std::string stack = screen ? screen->StackName() : std::string();
    BrimPlayerCardDialog::Show(m_player, true, stack, SetDialogTab());
    KW::Audio::SoundManager2D::Play("UI_Select");
    TrackOffer(stack);
}

eCardDialogTab PlayerCardInfoPip::SetDialogTab() const {
    // The state dates from the last refresh, so whether the card can take a synergy is asked
    // again. SynergyLocked implies a player, since RefreshPip gives Off without one, so the
    // short-circuit keeps a null m_player from being dereferenced.
    const bool opensSynergy =
        m_state == eState::SynergyLocked && SynergyParams::Instance()->CanRecieveSynergy(*m_player);
    return opensSynergy ? eCardDialogTab::Synergy : eCardDialogTab::Stats;
}

void PlayerCardInfoPip::TrackOffer(const std::string& stack) const {
    const auto offer = PlayerData::GetMarketplaceData()->GetMarketplaceOffer(*m_player);
    const auto tracker = InGameQuickSellTracker::Instance();
    if (!offer || offer->State() != MarketplaceOffer::eState::HasOffer || !tracker) return;
    KW::Frontend::FEFlowController& flow = *KW::Frontend::FEFlowController::Instance();
    // Both lookups are limited to the stack that the card's screen is on. An editor there makes
    // this a roster tap, flagged when an event is on that stack too; anything else is reported as
    // a pack reveal.
    if (flow.FindFlowStateDataOnStack<EditTeamScreenStateData>(stack)) {
        tracker->OnListingSelectedRoster(offer, bool(flow.FindFlowStateDataOnStack<LeagueEventStateData>(stack)));
    } else {
        tracker->OnListingSelectedPackReveal({offer});
    }
}

void PlayerCardInfoPip::Init(const Engine::Ref<BrimPlayerItem>& player, bool active, bool isNew) {
    m_player = player;
    m_isActive = active;
    m_isNew = isNew;
    RefreshPip();
}

// Keeps the last player and new flag. If no player was ever given, the pip still comes out as Off.
void PlayerCardInfoPip::ShowPip() { Init(m_player, true, m_isNew); }

void PlayerCardInfoPip::HidePip() { Init(m_player, false, m_isNew); }

void PlayerCardInfoPip::RefreshPip() {
    // Off beats New, and New beats whatever GetPipState would find. The order matters: GetPipState
    // and its helpers dereference m_player, which the first test has by then shown to be set.
    m_state = !m_isActive || !m_player ? eState::Off : m_isNew ? eState::New : GetPipState();
    GetSceneObject()->SetActive(m_state != eState::Off);
    // The enumerator's name is the key, so renaming a state in the enum means renaming the
    // matching child object as well.
    GetComponent<KW::Frontend::SimpleStateMachine>()->SetState(Engine::EnumName(m_state));
}

eState PlayerCardInfoPip::GetPipState() const {
    // Info doubles as "nothing found" here: a base_card skips the synergy check, and any result
    // but Info ends the search. Better is tried before Upgradable, so a card that is both shows
    // Better.
    const eState synergy = m_player->ItemType() != BrimItem::eItemType::base_card ? IsSynergyState() : eState::Info;
    if (synergy != eState::Info) return synergy;
    if (ImprovesCurrentTeam()) return eState::Better;
    return IsUpgradable() ? eState::Upgradable : eState::Info;
}

eState PlayerCardInfoPip::IsSynergyState() const {
    using eRows = SynergyDefinition::eRowLockCriteria;
    using eColumns = SynergyDefinition::eColumnLockCriteria;
    const Engine::Ref<SynergyDefinition> synergy = SynergyParams::Instance()->GetSynergyDefinition(*m_player);
    if (!synergy || !SynergyParams::Instance()->CanRecieveSynergy(*m_player)) return eState::Info;

    int level = 0;
    bool canAffordRow = false;
    // Each call fills in level and canAffordRow anew, so level must be read after the call and
    // before the next one; the && chains below keep that order. A completed column in a row that
    // can't be afforded counts as none.
    const auto hasColumn = [&](eRows rows, eColumns columns) {
        return synergy->HasCompletedColumnInRows(*m_player, rows, columns, level, canAffordRow) && canAffordRow;
    };
    // If level comes back as 10, a card at level 12 is SynergyLocked, while one at level 8 goes on
    // to the second test.
    if (hasColumn(eRows::Locked, eColumns::Unlocked) && m_player->m_level >= level) return eState::SynergyLocked;
    if (hasColumn(eRows::Any, eColumns::Locked) &&
        PlayerData::GetUpgradeCache()->CanAffordUpgradeToLevel(m_player, level)) {
        return eState::SynergyUpgradable;
    }
    return eState::Info;
}

bool PlayerCardInfoPip::ImprovesCurrentTeam() const {
    // A lineup in the middle of being edited takes precedence over the one that the flow points
    // to.
    PlayerTeamData& teams = *PlayerData::GetTeamData();
    return (teams.IsWorkingLineupActive() ? teams.WorkingLineup : teams.FindOrCreateLineup(LineupIdInFlow()))
        ->CanImprove(*m_player);
}

bool PlayerCardInfoPip::IsUpgradable() const {
    TrainPlayerUpgradeCache& cache = *PlayerData::GetUpgradeCache();
    const bool isRankUp = m_player->IsRankUpLevel();
    // A card at its maximum level with no rank-up due can only be fused. Otherwise the training
    // that comes next decides, and a nat card also counts when a fuse is affordable.
    if (!isRankUp && m_player->IsMaxLevel()) return cache.CanAffordFuseUpgrade(m_player);
    return cache.CanAfford(m_player, isRankUp ? eTrainingType::RankUp : eTrainingType::LevelUp) ||
           (m_player->ItemType() == BrimItem::eItemType::nat && cache.CanAffordFuseUpgrade(m_player));
}

}  // namespace Brim
