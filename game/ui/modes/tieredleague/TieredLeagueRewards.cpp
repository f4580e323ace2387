// The tiered league's rewards, its fuel, the wait between seasons, and the actions of its flows.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/mail/MailRequests.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/tieredleague/TieredLeagueRewardsScreen.h"
#include "game/ui/modes/tieredleague/TieredLeagueScreen.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/social/MailboxScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::Mailbox;
using KW::Server::UpdateMailLogic;
using eLeagueState = PlayerTieredLeagueData::eState;

/// Whether the season on record has ended, or the server is still closing it.
bool IsProcessing(const PlayerTieredLeagueData& league) {
    // The clock alone is enough: at the finish time itself the season counts as processing, even
    // if the stored state still says ACTIVE. The state covers the other case, where the server has
    // begun to close the season.
    return KW::SyncedTime::GetCurrentTimeInSeconds() >= league.FinishTime() ||
           league.State() == eLeagueState::PROCESSING;
}

/// A band of rewards of one tier, coloured by how high the tier stands.
class TieredLeagueRewardItem final : public Component, public IGridPopulatorItem {
public:
    // These names serve both for reading the entry and for writing the row's own dictionary, so
    // changing one affects the code that builds the entries and the bindings of the row.
    static constexpr const char* CurrentKey = "is_current";
    static constexpr const char* ScoreKey = "score";
    static constexpr const char* IsRankedKey = "is_ranked";
    static constexpr const char* RankedKey = "rank";
    static constexpr const char* IsPromotedKey = "is_promotion";
    static constexpr const char* PromotionRewardKey = "promotion_rewards";
    static constexpr const char* RewardsKey = "tier_rewards";
    static constexpr const char* TierIndexKey = "tier_index";
    static constexpr const char* TierTotalKey = "tier_total";

    static void Describe(Type<TieredLeagueRewardItem>& type) {
        type.Field("m_topTierFontColors", &TieredLeagueRewardItem::m_topTierFontColors)
            .Field("m_otherTierFontColor", &TieredLeagueRewardItem::m_otherTierFontColor)
            .Field("m_currentTierFontColor", &TieredLeagueRewardItem::m_currentTierFontColor);
    }

    // Copies one reward band from its entry to the row's dictionary. A ranked band shows its rank,
    // any other its score if it has one, and "is_ranked" tells the view which of the two to read.
    void OnInitItem(int, const Value& data) override {
        const Dictionary& entry = data.AsDictionary();
        const int tier = entry.Get(TierIndexKey).ToInt();
        const int total = entry.Get(TierTotalKey).ToInt();
        const bool isCurrent = entry.Get(CurrentKey).ToBool();
        const bool isRanked = entry.Get(IsRankedKey).ToBool();
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        if (isRanked) {
            // Ranks are counted from 0 in the entry and from 1 on screen, so 0 is shown as 1.
            dd.SetVariable(RankedKey, entry.Get(RankedKey).ToInt() + 1);
        } else if (entry.Has(ScoreKey)) {
            dd.SetVariable(ScoreKey, entry.At(ScoreKey));
        }
        dd.SetVariable(IsRankedKey, isRanked);
        // Written only when the entry has it; a row that is filled again keeps the earlier value,
        // and "is_promotion" below is what is written every time.
        if (entry.Has(PromotionRewardKey)) dd.SetVariable(PromotionRewardKey, entry.At(PromotionRewardKey));
        dd.SetVariables({{IsPromotedKey, entry.Get(IsPromotedKey).ToBool()},
                         {"tier_name_color", TierColour(tier, total, isCurrent)},
                         {CurrentKey, isCurrent},
                         {TierIndexKey, tier},
                         {RewardsKey, entry.Get(RewardsKey)}});
    }

private:
    // Colours are counted from the top tier downwards. With 10 tiers and 3 top colours, tier 9
    // takes colour 0, tier 7 takes colour 2, and tier 6 falls to the common colour. The player's
    // own tier has its colour whatever its height, and a tier beyond the total gives a negative
    // distance and the common colour.
    Color TierColour(int tier, int total, bool isCurrent) const {
        if (isCurrent) return m_currentTierFontColor;
        const int fromTop = total - 1 - tier;
        return fromTop >= 0 && fromTop < std::ssize(m_topTierFontColors) ? m_topTierFontColors[fromTop]
                                                                         : m_otherTierFontColor;
    }

    std::vector<Color> m_topTierFontColors;
    Color m_otherTierFontColor;
    Color m_currentTierFontColor;
};
ENGINE_REGISTER(TieredLeagueRewardItem);

/// The league's fuel, and the time until the next unit.
class TieredLeagueFuelWidget final : public Component {
public:
    // Reads the fuel together with the wait for the next unit, publishes both and sets a timer to
    // run again when that unit is due. The timer thus renews itself until the tank is full; at 3
    // of 5 it is started, at 5 of 5 it is not.
    void Refresh() {
        const auto league = PlayerData::GetTieredLeagueData();
        float wait = 0;
        const int fuel = league->Fuel.GetFuel(wait);
        const int maxFuel = league->Fuel.MaxFuel();
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"fuel", fuel},
             {"max_fuel", maxFuel},
             {"has_fuel", fuel > 0},
             {"next_fuel_ts", KW::SyncedTime::GetCurrentTimeInSeconds() + wait},
             {"has_max_fuel", fuel >= maxFuel}});
        // An update from the league can arrive while a timer is pending. Stopping it first keeps
        // one timer at most, set to the newest wait.
        StopAllRoutines();
        if (fuel < maxFuel) StartRoutine(RefreshAfter(wait));
    }

private:
    void OnEnable() override {
        if (!PlayerData::Instance()) return;
        auto& updated = PlayerData::GetTieredLeagueData()->UpdatedEvents;
        updated.Remove(this);
        updated.Add(this, &TieredLeagueFuelWidget::Refresh);
        Refresh();
    }

    void OnDisable() override {
        if (PlayerData::Instance()) PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
    }

    Routine RefreshAfter(float seconds) {
        // Waits in real time, so that a paused or slowed game clock does not delay the refill
        // shown.
        co_await WaitRealSeconds(seconds);
        Refresh();
    }
};
ENGINE_REGISTER(TieredLeagueFuelWidget);

/// Stands between two seasons while the server closes the last one, and leaves once the next has begun.
class TieredLeagueProcessingScreen final : public Component,
                                           public IScreenActivatedHandler,
                                           public IScreenUpdateHandler {
public:
    // The same component may be shown again at the end of a later season, so the flag is cleared
    // on each activation; otherwise the screen would never leave.
    void OnScreenActivated() override { m_finished = false; }

    void OnScreenUpdate() override {
        if (m_finished || !PlayerData::Instance()) return;
        const auto league = PlayerData::GetTieredLeagueData();
        if (IsProcessing(*league)) return;
        // Set before the event goes out, since updates may continue while the screen is closing
        // and ON_DONE should be sent once per activation.
        m_finished = true;
        FEFlowController::Instance()->SendFlowEvent("ON_DONE");
    }

private:
    bool m_finished = false;
};
ENGINE_REGISTER(TieredLeagueProcessingScreen);

/// Offers the lesson on this season's changes to a player who has learnt the league.
class CheckSeason3LeagueChangesLesson final : public GraphAction {
    void OnEnter() override {
        const auto tutorial = TutorialManager::Instance();
        if (tutorial->IsLessonDone(TutorialManager::eLesson::TieredLeagueExplain) &&
            tutorial->CanStartContextual(TutorialManager::eLesson::LeagueSeason3Changes))
            tutorial->StartLesson(TutorialManager::eLesson::LeagueSeason3Changes, false);
        // Finishes whether or not the lesson was started, so the graph goes on without waiting for
        // it.
        Finish();
    }
};
ENGINE_REGISTER(CheckSeason3LeagueChangesLesson);

// Branches the graph: it answers with one of two events, by the same test that the processing
// screen uses to leave. If the two tests differed, a player could be sent to that screen and leave
// it at once, or the reverse.
class IsTieredLeagueProcessing final : public GraphAction {
    void OnEnter() override {
        SendEvent(IsProcessing(*PlayerData::GetTieredLeagueData()) ? "ON_PROCESSING" : "ON_DONE");
    }
};
ENGINE_REGISTER(IsTieredLeagueProcessing);

/// Finishes once the league's data is fresh, fetching it first when it has gone stale.
class IsTieredLeagueUpdating final : public GraphAction {
    void OnEnter() override {
        const auto league = PlayerData::GetTieredLeagueData();
        if (!league->RequiresUpdate()) return Finish();
        league->UpdatedEvents.Remove(this);
        // Subscribed before the data is requested, so that a reply is not missed however soon it
        // comes.
        league->UpdatedEvents.Add(this, &IsTieredLeagueUpdating::OnUpdated);
        league->RefreshData();
    }

    // Covers a graph that leaves this action before fresh data has arrived; the league would
    // otherwise keep calling an action that is no longer active.
    void OnExit() override {
        if (PlayerData::Instance()) PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
    }

    void OnUpdated() {
        // The event reports any change of the league, not just the awaited one. While the data is
        // still stale the action stays subscribed and keeps waiting.
        if (PlayerData::GetTieredLeagueData()->RequiresUpdate()) return;
        PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
        Finish();
    }
};
ENGINE_REGISTER(IsTieredLeagueUpdating);

/// Opens the league again, as after one of its matches.
class RecreateTieredLeagueStateDataOnFrontendReturn final : public GraphAction {
    void OnEnter() override {
        FEFlowController::Instance()->SendFlowEvent("ON_TIERED_LEAGUE", Make<TieredLeagueStateData>());
    }
};
ENGINE_REGISTER(RecreateTieredLeagueStateDataOnFrontendReturn);

class ResetTieredLeagueScreenTab final : public GraphAction {
    void OnEnter() override {
        // The league screen need not be open. Without it there is no tab to reset, and the action
        // still finishes so that the graph is not held up.
        if (const auto screen =
                FEScreenManager::Instance()->GetComponentOnScreen<TieredLeagueScreen>("TieredLeagueScreen", false))
            screen->ResetTab();
        Finish();
    }
};
ENGINE_REGISTER(ResetTieredLeagueScreenTab);

}  // namespace

ENGINE_REGISTER(TieredLeagueRewardsScreen);

void TieredLeagueRewardsScreen::Describe(Type<TieredLeagueRewardsScreen>& type) {
    type.Handler("OnOpenCrate", &TieredLeagueRewardsScreen::OnOpenCrate)
        .Handler("SkipRewards", &TieredLeagueRewardsScreen::SkipRewards);
}

// Fills the page from one mail and remembers that mail for opening it later. The mail's own data
// goes into the dictionary first, key by key, so the values set afterwards win where names
// coincide, as with "rewards" or "avatar".
void TieredLeagueRewardsScreen::InitMailData(const Ref<Mailbox::Mail>& mail) {
    m_rewardsDefinition = {};
    UIDataDictionary& dd = Dd();
    const Dictionary& data = mail->Data();
    for (const auto& [key, value] : data) dd.SetVariable(key, value);
    // Older or differing mails may name the kind of reward "type"; the view reads "reward_type",
    // which takes precedence when both are present.
    if (data.Has("type") && !data.Has("reward_type")) dd.SetVariable("reward_type", data.At("type"));
    // An empty value overwrites the tier that a previous mail may have left in the dictionary.
    if (!data.Has("reward_tier")) dd.SetVariable("reward_tier", Value());
    dd.SetVariables({{"rewards", mail->Rewards()},
                     {"player_name", PlayerData::Instance()->PlayerName()},
                     {"avatar", PlayerData::Instance()->PlayerAvatar()}});
    KW::DictReader reader(mail->Rewards());
    m_rewardsDefinition.Serialise(reader);
    dd.SetVariable("has_rewards", !m_rewardsDefinition.m_items.empty());
    if (!m_rewardsDefinition.m_items.empty()) dd.SetVariable("top_reward_id", m_rewardsDefinition.m_items[0].m_id);
    m_mail = {mail};
}

// Starts a chain of two requests: the crate's contents are fetched here, OnPackData then opens the
// mail, and OnMailOpened starts the reveal. Only the first reward is treated as the crate. The
// busy dialog goes up before the first request, and Fail takes it down if a step does not succeed.
void TieredLeagueRewardsScreen::OnOpenCrate() {
    if (m_rewardsDefinition.m_items.empty() || m_rewardsDefinition.m_items[0].m_id.empty() || m_mail.empty()) return;
    BusyDialog::Show("TEXT_Loading", false, false);
    const auto request = Make<GenericServerTransactionLogic>(
        "getPackData", Dictionary{{"def_id", CrateId(m_rewardsDefinition.m_items[0].m_id)}},
        GenericServerTransactionLogic::ORDER_DEPENDENT);
    request->Submit({this, &TieredLeagueRewardsScreen::OnPackData});
}

// Within the mailbox the page is one of its mails and the mailbox removes it. Elsewhere, or if the
// mailbox is on the stack but not on the active screen, the flow is told that the page is done.
void TieredLeagueRewardsScreen::SkipRewards() {
    if (FEScreenManager::Instance()->IsScreenOnStack("MailboxScreen")) {
        if (const auto mailbox = FEScreenManager::Instance()->GetComponentOnActiveScreen<MailboxScreen>())
            return mailbox->RemoveCurrentMailScreen();
    }
    FEFlowController::Instance()->SendFlowEvent("ON_DONE");
}

UIDataDictionary& TieredLeagueRewardsScreen::Dd() {
    if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
    return *m_dd;
}

std::string TieredLeagueRewardsScreen::StackName() const {
    const auto screen = GetComponentInParent<FEScreen>();
    return screen ? screen->StackName() : std::string();
}

/// A stadium's crate comes in one kind for each tier.
std::string TieredLeagueRewardsScreen::CrateId(const std::string& id) {
    // The lower-case copy is only for searching; the result keeps the spelling of the id. At tier
    // 3, "Stadium_Gold" becomes "Stadium_Gold_tier_3", while an id without "stadium", or one that
    // already names a tier, is returned as it is.
    const std::string lower = ToLower(id);
    if (lower.find("stadium") == std::string::npos || lower.find("_tier_") != std::string::npos) return id;
    return fmt::format("{}_tier_{}", id, PlayerData::GetTieredLeagueData()->Tier());
}

void TieredLeagueRewardsScreen::OnPackData(const Ref<KW::Server::TransactionLogic>& logic) {
    const auto request = logic.As<GenericServerTransactionLogic>();
    const std::optional<Dictionary>& result = request ? request->GetResult() : std::nullopt;
    if (!result) return Fail("Failed to fetch pack data");
    if (!result->Has("pack")) return Fail("No pack data returned from server");
    if (!result->At("pack").IsDictionary()) return Fail("Failed to parse pack data from server");
    // The pack is kept in a member because it is needed only after the next reply. The mail is
    // opened after the contents have been read, so a failed fetch leaves it unopened and the
    // player can try again.
    m_pack = Make<PackData>();
    KW::DictReader reader(result->At("pack").AsDictionary());
    m_pack->Serialise(reader);
    Make<UpdateMailLogic>(m_mail, true)->Submit({this, &TieredLeagueRewardsScreen::OnMailOpened});
}

void TieredLeagueRewardsScreen::OnMailOpened(const Ref<KW::Server::TransactionLogic>& logic) {
    const auto request = logic.As<UpdateMailLogic>();
    using eResult = KW::Server::eUpdateMailResult;
    // A reply of another type counts as UNKNOWN and fails below, so the request is known to be set
    // where its rewarded items are read.
    const eResult result = request ? request->GetResult() : eResult::UNKNOWN;
    if (result == eResult::NOT_FOUND) return Fail("League reward mail not found");
    // With no mail named, nothing was opened; the page should not stay behind a spinner.
    if (result != eResult::SUCCESS) return Fail("League reward mail was not opened");
    // The reveal is built from the items the server reports as rewarded, not from those listed in
    // the mail when the page was filled.
    RewardsDefinition rewarded;
    KW::DictReader reader(request->RewardedItems);
    rewarded.Serialise(reader);
    const auto reveal = RevealController::Instance();
    if (!reveal->Init(Make<EmptyPurchaseRewardsController>(rewarded), m_pack))
        return Fail("The league's crate has no reveal");
    // The mail is gone, so its page goes too; the reveal comes up over what lay beneath it.
    const std::string stack = StackName();
    // The stack name is read before this call, because it comes from the screen around this page,
    // which the call may remove.
    SkipRewards();
    reveal->Purchase(false, false, stack);
}

// The common end of each failed step: the detail goes to the log, and the player sees one general
// message. The busy dialog is closed first so that it does not stay up behind the message.
void TieredLeagueRewardsScreen::Fail(const std::string& message) {
    Log::Error(message, this);
    BusyDialog::Close();
    MessageDialog::Show("TEXT_FailedToLoadCrate", "TEXT_OK");
}

}  // namespace Brim
