// The ladder of campaign arenas: the list to choose a season from, one tile per arena, and the flow step that decides
// whether the campaign opens on its season or on this list.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/config/modes/CampaignArenaParams.h"
#include "game/config/modes/CampaignParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using Arena = CampaignArenaParams::ArenaDefinition;

// Ladder arenas are always Active; the other two values belong to the program arena, before and
// after its finish time.
ENGINE_ENUM(eArenaState, Active, ActiveTimed, Finished);
// What the tile's button offers, chosen in ButtonState. OnEnterClicked branches on it, so a new
// value needs a place in both.
ENGINE_ENUM(eButtonState, Continue, Start, PlayingOther, RewardsReady, Finished);
// Tickets count for the program arena alone; a ladder arena is either Free or SingleCost.
ENGINE_ENUM(eCostState, Free, SingleCost, Tickets, CostOrTickets);

// These two keys tie LadderEntries and ProgramArenaEntry, which write them, to ArenaItem, which
// reads them.
constexpr const char* kIsLockedKey = "is_locked";
// Holds the arena's id and not its definition; the tile looks the definition up.
constexpr const char* kArenaDefKey = "arena_def";
constexpr const char* kRewardsMailPrefix = "campaign_rewards";

// Searches the program arenas before the ladder. The result points into the params, so tiles keep
// the id and search again at each click.
const Arena* FindArena(const std::string& id) {
    const auto params = CampaignArenaParams::Instance();
    if (const Arena* program = params->FindProgramArena(id)) return program;
    // Bound by reference because the address is returned; a copy would be gone after the loop.
    for (const Arena& arena : params->m_arenas)
        if (arena.m_id == id) return &arena;
    return nullptr;
}

// The list's header and the tiles' locks both use the "default" lineup, so they agree on the
// player's power.
int LineupPower() { return PlayerData::GetTeamData()->GetLineupPower("default"); }

/// The key with this suffix where such a text exists, or else the fallback.
std::string KeyOr(const std::string& key, const std::string& fallback) {
    return Localization::Exists(key) ? key : fallback;
}

/// Leads on into the season of an arena, as the tile's Continue does.
void ContinueInto(const std::string& arenaId) {
    const auto flow = FEFlowController::Instance();
    // With mode data already in the flow, the season opens from that. Otherwise the player came by
    // another way, and the arena's id has to travel with the event.
    if (flow->FindFlowStateData<GameModeStateData>()) {
        flow->SendFlowEvent("ON_PLAY");
    } else {
        flow->SendFlowEvent("ON_PROGRAM_ARENA", Make<CampaignStateData>(arenaId));
    }
}

}  // namespace

/// One arena's tile: its rewards, price and lock, and the one button that suits the campaign's state.
class ArenaItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<ArenaItem>& type) {
        type.Handler("OnEnterClicked", &ArenaItem::OnEnterClicked)
            .Handler("OnEnterWithTicketsClicked", &ArenaItem::OnEnterWithTicketsClicked)
            .Handler("OnPreviewRewardsClicked", &ArenaItem::OnPreviewRewardsClicked)
            .Handler("OnCollectRewards", &ArenaItem::OnCollectRewards);
    }

    void OnInitItem(int index, const Value& data) override {
        // Separator entries carry no arena key, so one that reached this tile would be logged and
        // leave it as it was.
        if (!data.IsDictionary() || !data.AsDictionary().Has(kArenaDefKey)) {
            Log::Error(fmt::format("Data sent to ArenaItem in unsupported format: {}", static_cast<int>(data.Kind())),
                       this);
            return;
        }
        const Dictionary& entry = data.AsDictionary();
        const Arena* arena = FindArena(entry.At(kArenaDefKey).ToString());
        if (!arena) return Log::Error("ArenaItem has no arena " + entry.At(kArenaDefKey).ToString(), this);
        m_arenaId = arena->m_id;
        // Named for its arena, so that a script or a lesson can point at it.
        GetSceneObject()->SetName(m_arenaId);
        TutorialMaskTarget::NameUnder(*this, m_arenaId);
        // Has to be set before Write, which folds it into m_isLocked.
        m_isLockedArenaLevel = entry.Get(kIsLockedKey).ToBool();
        Write(index, *arena);
    }

private:
    // The order matters: m_hasCompleted picks the rewards and texts, and m_state must be known
    // before ButtonState is asked.
    void Write(int index, const Arena& arena) {
        const auto campaign = PlayerData::GetCampaignData();
        m_hasCompleted = campaign->HasCompletedArena(arena.m_id);
        const RewardsDefinition& rewards = m_hasCompleted ? arena.m_replayRewards : arena.m_completionRewards;
        // Completed arenas look for their own replay texts, such as
        // "TEXT_ArenaRewardString_Replay_" plus the id, and KeyOr falls back to the general text
        // where none exists.
        const std::string replay = m_hasCompleted ? "Replay_" : "";
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariables({{"number", index + 1},
                         {"id", arena.m_id},
                         {"arena_type", arena.m_type},
                         {"team_power", arena.m_teamPower},
                         {"rewards", Value::From(rewards)},
                         {"reward_string", KeyOr("TEXT_ArenaRewardString_" + replay + arena.m_id, "TEXT_Rewards")}});
        if (arena.m_cost.HasAnyAmount()) dd.SetVariable("cost", Value::From(arena.m_cost));
        if (arena.m_ticketCost.HasAnyAmount()) dd.SetVariable("ticket_cost", Value::From(arena.m_ticketCost));
        dd.SetVariable("has_completed", m_hasCompleted);

        // Compared by id and not by whether the program is active, so a tile whose time has run
        // out is still recognised and shown as Finished.
        const bool isProgramArena = arena.m_id == campaign->ProgramArena().ArenaId();
        if (isProgramArena) {
            const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
            // At the very second of the finish time the arena already counts as finished.
            m_state = now < campaign->ProgramArena().FinishTs() ? eArenaState::ActiveTimed : eArenaState::Finished;
            const bool tickets = arena.m_ticketCost.HasAnyAmount();
            const bool cost = arena.m_cost.HasAnyAmount();
            // Replaces the number written above with 0, since the program arena is not a step of
            // the ladder.
            dd.SetVariables({{"number", 0},
                             {"finish_ts", campaign->ProgramArena().FinishTs()},
                             {"cost_state", tickets && cost ? eCostState::CostOrTickets
                                            : tickets       ? eCostState::Tickets
                                            : cost          ? eCostState::SingleCost
                                                            : eCostState::Free},
                             {"can_afford_tickets",
                              PlayerData::GetResources()->GetResource(eResourceType::arena_program_tickets) >= 1}});
        } else {
            m_state = eArenaState::Active;
            dd.SetVariable("cost_state", arena.m_cost.HasAnyAmount() ? eCostState::SingleCost : eCostState::Free);
        }
        // Power equal to the arena's is enough: 1000 against 1000 is open, 999 is locked. The flag
        // from the ladder locks the tile whatever the power.
        m_isLocked = LineupPower() < arena.m_teamPower || m_isLockedArenaLevel;
        m_buttonState = ButtonState(arena);
        // A list of one reward or none, so an arena without item rewards gives an empty list.
        const List topReward;
        if (!rewards.m_items.empty()) topReward.Add(Value::From(rewards.m_items.front()));
        dd.SetVariables({{"state", m_state},
                         {"is_locked", m_isLocked},
                         {"lock_type", "team_power"},
                         {"button_state", m_buttonState},
                         {"arena_completed", m_hasCompleted},
                         {"top_reward", topReward}});
    }

    // The first match wins: an active arena outranks waiting rewards, and these outrank the
    // arena's own state. While rewards wait in the mailbox no tile offers Start.
    eButtonState ButtonState(const Arena& arena) const {
        const auto campaign = PlayerData::GetCampaignData();
        if (campaign->IsArenaActive())
            return campaign->ArenaId() == arena.m_id ? eButtonState::Continue : eButtonState::PlayingOther;
        if (PlayerData::GetMailbox()->HasMailWithTagPrefix(kRewardsMailPrefix, true)) return eButtonState::RewardsReady;
        return m_state == eArenaState::Finished ? eButtonState::Finished : eButtonState::Start;
    }

    /// Whether the tile may be entered; otherwise says why, and offers the shop where power is what is missing.
    bool PassesLockCheck() const {
        // Tested first because m_isLocked is set in this case too, and the shop offer below would
        // mislead: more power does not open a level that waits for an earlier one.
        if (m_isLockedArenaLevel) {
            MessageDialog::Show("TEXT_ArenaLockedCompleteEarlierLevelMessage", "TEXT_OK");
            return false;
        }
        if (!m_isLocked) return true;
        ConfirmationDialog::Show("TEXT_ArenaLockedGoToShopMessage", "TEXT_Yes", "TEXT_No",
                                 {this, [](bool yes) {
                                      if (!yes) return;
                                      // Drops any tab chosen earlier, so the shop is not opened on
                                      // it.
                                      ShopScreen::InitialTab().clear();
                                      FEFlowController::Instance()->PushFlowFsm("Shop", "ON_SHOP");
                                  }});
        // Returned while the dialog is still open. Its answer can lead to the shop but never into
        // the arena, so the player has to press the button again.
        return false;
    }

    void OnEnterClicked() {
        // Comes before the lock check, so a player whose lineup has become weaker since the start
        // can still go on with a running arena.
        if (m_buttonState == eButtonState::Continue) return ContinueInto(m_arenaId);
        if (!PassesLockCheck()) return;
        const Arena* arena = FindArena(m_arenaId);
        if (!arena) return;
        if (m_buttonState != eButtonState::Start) return ConfirmCancellingCurrent(false);
        // A free arena starts at once, while a priced one goes through the confirmation and
        // affordability flow first.
        if (!arena->m_cost.HasAnyAmount()) return StartArena(false);
        GameManager::CanAffordFlow("TEXT_ConfirmStartArena", "TEXT_CantAffordArena", arena->m_cost,
                                   {this, [this](bool confirmed) {
                                        if (confirmed) StartArena(false);
                                    }});
    }

    void OnEnterWithTicketsClicked() {
        if (!PassesLockCheck()) return;
        const Arena* arena = FindArena(m_arenaId);
        if (!arena) return;
        // Checked before the question about cancelling, so nobody agrees to give up an arena for
        // one they cannot enter.
        if (!PlayerData::GetResources()->CanAfford(arena->m_ticketCost))
            return MessageDialog::Show("TEXT_CantAffordArenaTickets", "TEXT_Ok");
        if (m_buttonState != eButtonState::Start) return ConfirmCancellingCurrent(true);
        StartArena(true);
    }

    // The choice of payment is carried through the dialog, so that a yes starts the arena the way
    // the player asked for.
    void ConfirmCancellingCurrent(bool usingTickets) {
        ConfirmationDialog::Show("TEXT_CancelCurrentArena", "TEXT_Yes", "TEXT_No",
                                 {this, [this, usingTickets](bool yes) {
                                      if (yes) StartArena(usingTickets);
                                  }});
    }

    // Sends the request to the server and moves on only once it has succeeded; on failure the
    // player stays on the list.
    void StartArena(bool usingTickets) {
        const Arena* arena = FindArena(m_arenaId);
        if (!arena) return;
        const ResourceCollection& cost = usingTickets ? arena->m_ticketCost : arena->m_cost;
        // The callback keeps its own copy of the id, since the tile may have been filled with
        // another arena by the time the reply arrives.
        const std::string arenaId = m_arenaId;
        Make<KW::Server::GenericServerTransactionLogic>(
            "startCampaignArena",
            Dictionary{{"arena_id", arenaId}, {"using_tickets", usingTickets}, {"cost", Value::From(cost)}},
            KW::Server::TransactionLogic::ORDER_DEPENDENT)
            ->Submit({this, [arenaId](const Ref<KW::Server::TransactionLogic>& logic) {
                          if (logic->HasSucceded()) ContinueInto(arenaId);
                      }});
        BusyDialog::Show("TEXT_Busy", true, true);
    }

    // Title, subtitle and rewards all follow m_hasCompleted, so the preview shows what a replay
    // gives once the arena has been completed, as the tile does.
    void OnPreviewRewardsClicked() {
        const Arena* arena = FindArena(m_arenaId);
        if (!arena) return;
        const std::string replay = m_hasCompleted ? "Replay_" : "";
        FEFlowController::Instance()->PushFlowFsm(
            "RewardPreview",
            Make<RewardPreviewStateData>(
                KeyOr("TEXT_ArenaRewardPreviewTitle_" + replay + m_arenaId, "TEXT_ArenaName_" + m_arenaId),
                KeyOr("TEXT_ArenaRewardPreviewSubtitle_" + replay + m_arenaId, "TEXT_Rewards"),
                m_hasCompleted ? arena->m_replayRewards : arena->m_completionRewards));
    }

    void OnCollectRewards() { FEFlowController::Instance()->PushFlowFsm("ProgramArena", "ON_COLLECT_REWARDS"); }

    std::string m_arenaId;
    eArenaState m_state = eArenaState::Active;
    eButtonState m_buttonState = eButtonState::Start;
    bool m_hasCompleted = false;
    // Either kind of lock, too little power or an unfinished earlier level.
    bool m_isLocked = false;
    // The ladder's lock alone, kept apart so that PassesLockCheck can give the right reason.
    bool m_isLockedArenaLevel = false;
};
ENGINE_REGISTER(ArenaItem);

/// The ladder of arenas, one level after the other, with the running program's arena on top when there is one.
class CampaignArenaSelectScreen final : public Component, public IScreenActivatedHandler, public IFocusHandler {
public:
    void OnScreenActivated() override {
        Refresh();
        const auto campaign = CampaignParams::Instance();
        // The lesson needs both the price of an autowin in hand and the tutorial's consent, so it
        // waits for a visit where it can be practised.
        const auto tutorial = TutorialManager::Instance();
        if (PlayerData::GetResources()->CanAfford(campaign->m_autowinCost) &&
            tutorial->CanStartContextual(TutorialManager::eLesson::AutoWinCampaignMatchTickets))
            tutorial->StartLesson(TutorialManager::eLesson::AutoWinCampaignMatchTickets, false);
    }

    void OnFocus(bool initial) override {
        // OnScreenActivated does the first filling. Later focus, as on returning from the shop,
        // refreshes again because power and tickets may have changed.
        if (!initial) Refresh();
    }

private:
    void Refresh() {
        const auto campaign = PlayerData::GetCampaignData();
        const std::string title =
            campaign->IsArenaActive()
                ? Localization::Format("TEXT_SoloCampaignX", Localization::Get("TEXT_ArenaName_" + campaign->ArenaId()))
                : Localization::Get("TEXT_SoloCampaignReady");
        TitleBar::Instance()->SetTitle(title, TitleBar::eCurrencyState::Campaign, true);
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariable("team_power", LineupPower());
        // Written before has_program_arena, which reads this variable back instead of building the
        // entry a second time.
        dd.SetVariable("program_arena", ProgramArenaEntry());
        dd.SetVariable("has_program_arena", !dd.GetVariable("program_arena").IsNull());
        // LadderEntries sets scroll_index while it runs, so that variable is written before the
        // list itself.
        dd.SetVariable("arenas", LadderEntries());
    }

    /// The running program's arena, when the player may enter it; null otherwise.
    Value ProgramArenaEntry() const {
        const auto campaign = PlayerData::GetCampaignData();
        // A single ticket lets in a player who has not unlocked the campaign arenas yet.
        const bool hasTickets = PlayerData::GetResources()->GetResource(eResourceType::arena_program_tickets) >= 1;
        if (!campaign->ProgramArena().IsActive() || !(PlayerData::Instance()->IsCampaignArenaUnlocked() || hasTickets))
            return {};
        const Arena* arena = CampaignArenaParams::Instance()->FindProgramArena(campaign->ProgramArena().ArenaId());
        if (!arena) return {};
        // Never locked by the ladder, as it does not depend on earlier levels; the tile can still
        // lock it for lack of power.
        return Dictionary{{kIsLockedKey, false}, {kArenaDefKey, arena->m_id}, {"item_type", EnumName(arena->m_type)}};
    }

    /// The running program's arena first, when there is one; then each arena in ladder order, with a separator after
    /// each campaign level; the list stops, or goes on locked, at the first campaign level not yet completed.
    List LadderEntries() {
        const auto campaign = PlayerData::GetCampaignData();
        const auto& ladder = CampaignArenaParams::Instance()->m_arenas;
        const List entries;
        bool isLocked = false;
        int lastCompleted = 0;
        // Stays at -1 until the running arena is found among the entries.
        int active = -1;
        if (const Value program = ProgramArenaEntry(); !program.IsNull()) {
            // The program arena is added first, so its position is 0.
            if (campaign->IsArenaActive() && campaign->ArenaId() == campaign->ProgramArena().ArenaId()) active = 0;
            entries.Add(program);
        }
        for (size_t index = 0; index < ladder.size(); ++index) {
            const Arena& arena = ladder[index];
            const bool completed = campaign->HasCompletedArena(arena.m_id);
            // Taken before the entry is added, the count is its index in the list, with the
            // program arena and separators included. For two completed campaign arenas without a
            // program arena the list is arena 0, separator 1, arena 2, and this ends at 2.
            if (completed) lastCompleted = entries.Count();
            if (campaign->IsArenaActive() && campaign->ArenaId() == arena.m_id) active = entries.Count();
            entries.Add(Dictionary{
                {kIsLockedKey, isLocked}, {kArenaDefKey, arena.m_id}, {"item_type", EnumName(arena.m_type)}});
            // Arenas of other types bring no separator, and leaving them uncompleted does not lock
            // what follows.
            if (arena.m_type != Arena::eType::campaign) continue;
            // The last arena has no level after it to announce.
            if (index + 1 < ladder.size()) {
                const std::string separator = completed ? "next_level" : "locked_level";
                // The separator names the level that follows: after an arena with m_level 0 it
                // shows 2.
                entries.Add(
                    Dictionary{{"level", arena.m_level + 2}, {"seperator_type", separator}, {"item_type", separator}});
            }
            if (!completed) {
                // Set after this arena was added, so the first uncompleted campaign level stays
                // open and those after it are locked.
                isLocked = true;
                // With m_showAllPlayoffModes off the list ends here, after the separator that
                // announces the locked level.
                if (!CampaignParams::Instance()->m_showAllPlayoffModes) break;
            }
        }
        // Scrolls to the running arena if it is listed, or else to the last completed one; with
        // neither, the list starts at 0.
        GetComponent<UIDataDictionary>()->SetVariable("scroll_index", active >= 0 ? active : lastCompleted);
        return entries;
    }
};
ENGINE_REGISTER(CampaignArenaSelectScreen);

namespace {

/// Opens the campaign on its season while an arena is set (running or finished, awaiting its rewards), and on the
/// list of arenas otherwise.
class CheckCampaignArena final : public GraphAction {
    void OnEnter() override {
        SendEvent(PlayerData::GetCampaignData()->ArenaId().empty() ? "ON_ARENAS" : "ON_PLAY");
        Finish();
    }
};
ENGINE_REGISTER(CheckCampaignArena);

/// Opens the season of the running program's arena while it is the one set, and otherwise the list of arenas, where it
/// stands first, so that it is started there rather than another season resumed.
class CheckProgramArena final : public GraphAction {
    void OnEnter() override {
        const auto campaign = PlayerData::GetCampaignData();
        const bool isPlaying =
            !campaign->ArenaId().empty() && campaign->ArenaId() == campaign->ProgramArena().ArenaId();
        SendEvent(isPlaying ? "ON_PLAY" : "ON_ARENAS");
        Finish();
    }
};
ENGINE_REGISTER(CheckProgramArena);

}  // namespace
}  // namespace Brim
