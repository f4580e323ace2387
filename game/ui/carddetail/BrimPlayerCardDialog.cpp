/*
 * Runs the detail dialog for one player card, from the request to show it through to training,
 * minting, locking or opening its blueprints. A request passes through a replaceable pre-card
 * flow, then travels as a payload on a flow stack, and OnScreenActivated reads it back from there
 * to set the card, its ownership and the tab. Each tab refresh writes its results into the
 * screen's data dictionary, which is how state reaches the view. Actions check the card, tutorial
 * and resources first, then push another flow that carries its own payload. Activation has to come
 * before the rest, because the refreshes and checks read the payload, player and upgrade cache
 * that it sets.
 */
#include "game/ui/carddetail/BrimPlayerCardDialog.h"

#include "game/ui/inventory/quicksell/QuickSell.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "framework/core/Assert.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/SynergyParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/SynergyData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainPlayerUpgradeCache.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/carddetail/BlueprintDialogs.h"
#include "game/ui/cards/CardLayoutWidgets.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eFlowEvent = TrainingFlowTracker::eFlowEvent;

ENGINE_REGISTER(BrimPlayerCardDialog);

namespace {

// Stays unset until somebody installs a flow or the first Show puts the default in its place.
Global<BrimPlayerCardDialog::PreCardFlow> g_preCardFlow;
/// Whether the installed flow belongs to an object, and so must be dropped once that object has gone.
Global<bool> g_preCardInstanceMethod;

// Needs no owner, so the test for an owner that has gone does not apply to it.
BrimPlayerCardDialog::PreCardFlow DefaultFlow() {
    return BrimPlayerCardDialog::PreCardFlow::Unowned(
        [](const Callback<>& continuation) { BrimPlayerCardDialog::DefaultEvent(continuation); });
}

const SynergyClientTweaks& SynergyTweaks() { return ClientTweakParams::Instance()->m_synergyClientTweaks; }

// Looks for this very card by its own ID, so another copy with the same definition does not count
// as owning it.
bool OwnsCard(const BrimItem& card) { return bool(PlayerData::GetRoster()->FindItem(card.ID())); }

// Does nothing while there is no tracker, so callers need not check for one.
void Track(eFlowEvent step, const Ref<BrimPlayerItem>& card = {}) {
    if (const auto tracker = TrainingFlowTracker::Instance()) tracker->TrackFlowEvent(step, {}, card);
}

/// After a mint the roster no longer holds the card that was shown, but the limited edition that it became.
Ref<BrimPlayerItem> FindMintedCopy(const BrimPlayerCardDialogStateData& payload) {
    const Ref<BrimPlayerItem> card = payload.PlayerItem();
    // The order matters: the card is tested for null before OwnsCard dereferences it. A card that
    // was never in the inventory, or is still in the roster, is no sign of a mint and gives null.
    if (!card || !payload.InInventory || OwnsCard(*card) || !card->Mintable()) return nullptr;
    Ref<BrimPlayerItem> minted;
    // The loop runs to the end, so with several copies of the limited edition the last one in the
    // roster is taken. With no copy the result stays null and the payload keeps its card.
    for (const auto& owned : PlayerData::GetRoster()->Items())
        if (owned->m_defId == card->m_defIdForMintableLE) minted = owned;
    return minted;
}

}  // namespace

void BrimPlayerCardDialog::Describe(Type<BrimPlayerCardDialog>& type) {
    // The names are what the screen's events are bound by, so renaming a method leaves its string
    // as it is. OnTrain answers to two names.
    type.Base<CardDialog>()
        .Handler("OnStatTab", &BrimPlayerCardDialog::OnStatTab)
        .Handler("OnSynergyTab", &BrimPlayerCardDialog::OnSynergyTab)
        .Handler("OnSynergyHelp", &BrimPlayerCardDialog::OnSynergyHelp)
        .Handler("OnLoreTab", &BrimPlayerCardDialog::OnLoreTab)
        .Handler("OnLockPlayer", &BrimPlayerCardDialog::OnLockPlayer)
        .Handler("OnUnlockPlayer", &BrimPlayerCardDialog::OnUnlockPlayer)
        .Handler("OnOpenBlueprintCard", &BrimPlayerCardDialog::OnOpenBlueprintCard)
        .Handler("OnTrain", &BrimPlayerCardDialog::OnTrain)
        .Handler("OnTrainPlayer", &BrimPlayerCardDialog::OnTrain)
        .Handler("OnTrainPlayerSlots", &BrimPlayerCardDialog::OnTrainPlayerSlots)
        .Handler("OnMintPlayer", &BrimPlayerCardDialog::OnMintPlayer);
}

void BrimPlayerCardDialog::Show(const Ref<Brim::BrimPlayerItem>& item, const std::string& stack, eTab targetTab) {
    Show(item, true, stack, targetTab);
}

void BrimPlayerCardDialog::Show(const Ref<Brim::BrimPlayerItem>& item, bool allowModifications,
                                const std::string& stack, eTab targetTab) {
    // Everything is captured by value, because the pre-card flow may run the continuation after
    // this call has returned.
    const auto continuation = Callback<>::Unowned(
        [item, allowModifications, stack, targetTab] { ShowWithPreFlow(item, allowModifications, stack, targetTab); });
    PreCardFlow& flow = *g_preCardFlow;
    // A flow without an owner is kept as long as it is set; one with an owner is also tested for
    // being still alive. Either failure puts the default in, and the global is then read afresh
    // for the call.
    if (!flow.IsSet() || (*g_preCardInstanceMethod && !flow)) SetPreCardFlow({});
    (*g_preCardFlow)(continuation);
}

// The card opens on the stack of the screen that was tapped, or on an empty stack name when there
// is no screen above the component. A card that is neither a player nor a blueprint opens nothing.
void BrimPlayerCardDialog::ShowTapped(const Component& tapped, const Ref<BrimItem>& card) {
    const auto screen = tapped.GetComponentInParent<FEScreen>(true);
    const std::string stack = screen ? screen->StackName() : std::string();
    if (const auto player = card.As<Brim::BrimPlayerItem>()) return Show(player, stack);
    if (const auto blueprint = card.As<BrimBlueprintItem>()) BlueprintCardDialog::Show(blueprint, stack);
}

// The owner is read before the flow is moved from; the other way round the flag would be taken
// from an emptied flow. An empty flow clears the flag and restores the default.
void BrimPlayerCardDialog::SetPreCardFlow(PreCardFlow flow) {
    *g_preCardInstanceMethod = flow.IsSet() && bool(flow.Owner().Token());
    *g_preCardFlow = flow.IsSet() ? std::move(flow) : DefaultFlow();
}

void BrimPlayerCardDialog::ShowWithPreFlow(const Ref<Brim::BrimPlayerItem>& item, bool allowModifications,
                                           const std::string& stack, eTab targetTab) {
    const auto payload = Make<BrimPlayerCardDialogStateData>(item, allowModifications, targetTab);
    FEFlowController& flows = *FEFlowController::Instance();
    // The first event that the stack can handle wins and the second is then not tried. If it
    // handles neither, the dialog gets a flow of its own below, with the same payload.
    for (const char* event : {"ON_SHOW_BRIM_ITEM_CARD", "ON_SHOW_BRIM_GAMER_CARD"})
        if (flows.HandlesTransition(event, stack)) {
            flows.SendFlowEvent(event, stack, payload);
            return;
        }
    flows.PushFlowFsm("PlayerCardDialogs", "ON_ENTER", stack, payload,
                      {&flows, [](const Handle<FEFlowFsm>&, const std::string&) {}});
}

// Any of these may be missing from a layout, which is why each is tested for null before use.
void BrimPlayerCardDialog::Awake() {
    m_cardWidget = GetComponentInChildren<PlayerCardWidget>(true);
    m_tierNotches = GetComponentInChildren<PlayerCardTierNotches>(true);
    m_quickSell = GetComponent<BrimItemQuickSellWidget>();
}

const FEScreen& BrimPlayerCardDialog::Screen() const { return *GetComponent<FEScreen>(); }

UIDataDictionary& BrimPlayerCardDialog::Variables() const { return *GetComponent<UIDataDictionary>(); }

// Reads the payload, so it may be called only between activation and OnScreenDisabled, which
// clears it. A card that is owned but shown with modifications off counts as unchangeable.
bool BrimPlayerCardDialog::CanChange() const { return m_owned && m_payload->AllowModifications; }

void BrimPlayerCardDialog::OnScreenActivated() {
    m_payload = FEFlowController::Instance()->GetFlowStateData<BrimPlayerCardDialogStateData>(Screen().StackName());
    if (!m_payload) return KW::Assert::Test(false, "No Player To View Has Been Provided", this);
    // The swap is made in the payload before m_player is read from it, so that everything below,
    // ownership included, is about the limited edition and not the card that has left the roster.
    if (const auto minted = FindMintedCopy(*m_payload)) m_payload->UpdatePlayer(minted);
    // Made anew at each activation, and before SetTab, whose stats refresh asks it what the card
    // can afford.
    m_upgradeCache = Make<TrainPlayerUpgradeCache>();

    m_player = m_payload->PlayerItem();
    if (!m_player) return KW::Assert::Test(false, "No Player To View Has Been Provided", this);
    if (m_cardWidget) {
        m_cardWidget->Init(m_player, false, false);
        m_cardWidget->HideUpgrade();
    }
    // State and ownership must be settled before SetTab: RefreshStats stops early for a draft
    // pick, and the training variables depend on m_owned.
    m_state = m_player->IsDraftPick ? eState::DraftPick : eState::Tabs;
    m_owned = OwnsCard(*m_player);
    SetTab(m_payload->TargetTab);

    const ClientTweakParams& tweaks = *ClientTweakParams::Instance();
    const bool hasSynergy =
        SynergyParams::Instance()->CanRecieveSynergy(*m_player) && CanChange() && SynergyTweaks().m_synergyEnabled;
    UIDataDictionary& dd = Variables();
    dd.SetVariables({{"player_name", m_player->m_name},
                     {"state", m_state},
                     {"tab", m_tab},
                     {"is_synergy24_enabled", SynergyTweaks().m_synergy24Enabled},
                     {"is_owned", CanChange()},
                     {"card_type", m_player->m_card}});
    SetSynergyPip();
    // Levels are stored from 0 and shown from 1, so a card with m_level 4 is shown as level 5.
    dd.SetVariables({{"season_two_end_ts", tweaks.m_seasonTwoEndTS},
                     {"season_three_end_ts", tweaks.m_seasonThreeEndTS},
                     {"has_synergy", hasSynergy},
                     {"is_synergy_active", hasSynergy},
                     {"level", m_player->m_level + 1},
                     {"max_level", m_player->GetNumUpgrades()},
                     {"is_nft", m_player->ItemType() != BrimItem::eItemType::base_card},
                     {"has_boost", m_player->HasBoost()},
                     {"is_boost_active", m_player->IsBoostActive()},
                     {"boost_inactive_ts", m_player->BoostStartTime()},
                     {"boost_active_ts", m_player->BoostEndTime()}});
    Track(eFlowEvent::player_card_tab_view, m_player);
}

void BrimPlayerCardDialog::OnFocus(bool isInitialFocus) {
    // The first focus is left to OnScreenActivated. Later ones come when something that covered
    // the dialog has closed, and only then may the card have changed behind it.
    if (isInitialFocus || !m_player) return;
    const auto payload =
        FEFlowController::Instance()->GetFlowStateData<BrimPlayerCardDialogStateData>(Screen().StackName());
    if (payload) m_payload = payload;
    // Another card in the payload needs everything set up again, not just the tab in view.
    if (m_payload->PlayerItem() != m_player) return OnScreenActivated();
    // A card sold from here has left the collection, and the dialog goes with it.
    if (m_owned && !OwnsCard(*m_player)) {
        StartRoutine(CloseOnNextFrame());
        return;
    }
    // Lore is not refreshed here, since nothing that can be done to the card from this dialog
    // rewrites its text.
    if (m_tab == eTab::Synergy) RefreshSynergy();
    if (m_tab == eTab::Stats) RefreshStats();
}

Routine BrimPlayerCardDialog::CloseOnNextFrame() {
    // The stack is still bringing this dialog back into view.
    co_await NextFrame();
    FEFlowController::Instance()->SendFlowEvent("ON_BACK", Screen().StackName());
}

// The payload is dropped and the synergy event unsubscribed together, because OnSynergyUpdated can
// reach RefreshSynergy, which reads the payload. PlayerData is tested first, as it may already be
// gone when the screen is disabled.
void BrimPlayerCardDialog::OnScreenDisabled() {
    m_payload = nullptr;
    if (m_cardWidget) m_cardWidget->HideUpgrade();
    if (const auto synergy = PlayerData::Instance() ? PlayerData::GetSynergyData() : nullptr)
        synergy->SynergyUpdatedEvents.Remove(this, &BrimPlayerCardDialog::OnSynergyUpdated);
    m_promptRoutine.Stop();
}

// Previews of an upgrade are hidden before the new tab fills itself, so none is carried over from
// the last one. Each refresh clears is_busy itself.
void BrimPlayerCardDialog::SetTab(eTab tab) {
    m_tab = tab;
    Variables().SetVariable("tab", tab);
    if (m_cardWidget) m_cardWidget->HideUpgrade();
    if (m_tierNotches) m_tierNotches->HideUpgrade();
    switch (tab) {
        case eTab::Stats: return RefreshStats();
        case eTab::Synergy: return RefreshSynergy();
        case eTab::Lore: return RefreshLore();
    }
}

void BrimPlayerCardDialog::OnSynergyTab() {
    // Base cards have no synergy tab, so the tap is dropped before anything is logged.
    if (!SynergyTweaks().m_synergyEnabled || m_player->ItemType() == BrimItem::eItemType::base_card) return;
    // Logged before SetTab, while m_tab still names the tab being left; afterwards both ends would
    // read Synergy.
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", "tab"},
                            {"app_location", "PlayerCardDialog_" + EnumName(m_tab)},
                            {"app_destination", "PlayerCardDialog_Synergy"}},
                           KW::CoreAnalytics::EVENT_STREAM);
    SetTab(eTab::Synergy);
    // Started after SetTab, since RefreshSynergy gives the headers the names by which a lesson
    // finds them.
    const auto tutorial = TutorialManager::Instance();
    if (tutorial && tutorial->CanStartContextual(PlayerTutorial::eLesson::SynergyRepeatable))
        tutorial->StartLesson(PlayerTutorial::eLesson::SynergyRepeatable, false);
    Track(eFlowEvent::player_card_synergy_tab_click, m_player);
}

void BrimPlayerCardDialog::OnSynergyHelp() {
    // The explanation can be seen again at any time, but not over another lesson.
    const auto tutorial = TutorialManager::Instance();
    if (tutorial && !tutorial->IsActive()) tutorial->StartLesson(PlayerTutorial::eLesson::SynergyRepeatable, false);
}

void BrimPlayerCardDialog::OnStatTab() {
    Track(eFlowEvent::player_card_lore_tab_click, m_player);
    SetTab(eTab::Stats);
}

void BrimPlayerCardDialog::OnLoreTab() {
    Track(eFlowEvent::player_card_lore_tab_click, m_player);
    SetTab(eTab::Lore);
}

void BrimPlayerCardDialog::ScrollToFirstSynergyItem() const { Variables().SetVariable("synergy_scroll_index", 0); }

void BrimPlayerCardDialog::RefreshStats() {
    UIDataDictionary& dd = Variables();
    // A draft pick is not part of the collection yet, so it gets no upgrade stats, blueprints,
    // training or quick sell.
    if (m_state == eState::DraftPick) {
        dd.SetVariables({{"is_busy", false}, {"is_nft", true}});
        return;
    }
    if (m_cardWidget) m_cardWidget->RefreshStats();
    dd.SetVariable("is_busy", false);
    if (m_tierNotches) m_tierNotches->Init(m_player->GetTier(), false, static_cast<int>(m_player->m_rarity) + 1);
    const int level = m_player->m_level;
    // Compares the card with itself one level on, say level 4 with level 5. At the maximum level
    // both sides are the same level, which leaves GetUpgradeStats no difference to list.
    CalculateUpgradeStats(*m_player, level, *m_player, m_player->IsMaxLevel() ? level : level + 1);
    dd.SetVariable("upgrade_stats", GetUpgradeStats());
    FillStatIndices(*m_player, dd);

    // Cleared first, because this runs again on focus and on synergy updates and would otherwise
    // add each blueprint a second time.
    m_availableBlueprints.clear();
    for (const auto& blueprint : PlayerData::GetBlueprints()->Items())
        if (std::ranges::count(blueprint->m_baseIds, m_player->m_defId) > 0) m_availableBlueprints.push_back(blueprint);
    // Highest rarity first, and blueprints of equal rarity keep their order in the collection:
    // rarities 1, 3, 2, 3 become 3, 3, 2, 1. OnOpenBlueprintCard hands the list on in this order.
    std::ranges::stable_sort(m_availableBlueprints, std::greater(), [](const auto& item) { return item->m_rarity; });
    dd.SetVariable("has_available_blueprint", !m_availableBlueprints.empty());
    SetTrainingVariables();
    if (m_quickSell) m_quickSell->Init(m_player, {});
    dd.SetVariable("locked_by_player", m_player->LockedByPlayer());
}

void BrimPlayerCardDialog::RefreshLore() const {
    // The card on the widget takes precedence, and m_player stands in when there is no widget or
    // it holds no card.
    const Ref<BrimItem> card = m_cardWidget && m_cardWidget->PlayerItem() ? m_cardWidget->PlayerItem() : m_player;
    Variables().SetVariables({{"is_busy", false},
                              {"lore", card->m_cardDescription},
                              {"program_name", card->m_card},
                              {"year_released", card->m_cardReleaseYear}});
}

// Watches for training that ends while the dialog is open. The published state serves as the
// memory: once SetTrainingVariables has written something other than InProgress, the first test
// stops the work on later frames.
void BrimPlayerCardDialog::Update() {
    if (!m_player || !m_owned || Variables().GetVariable("training_state") != Engine::Value(eUpgradeState::InProgress))
        return;
    eTrainingType type = eTrainingType::None;
    if (GetTrainingState(type) != eUpgradeState::InProgress) SetTrainingVariables();
}

// Publishes what the training buttons need. An unowned card gets only a type and state of None,
// and the upgrade cache is not asked about it.
void BrimPlayerCardDialog::SetTrainingVariables() const {
    UIDataDictionary& dd = Variables();
    if (!m_owned) {
        dd.SetVariables({{"training_type", "None"}, {"training_state", "None"}});
        return;
    }
    // Level-up and rank-up exclude each other. At a rank-up level can_level_up is false however
    // much the card could afford, and can_upgrade then depends on the rank-up alone.
    const bool atRankUp = m_player->IsRankUpLevel();
    const bool levelUp =
        !atRankUp && m_upgradeCache->CanAfford(m_player, eTrainingType::LevelUp) && !m_player->IsMaxLevel();
    const bool rankUp = atRankUp && m_upgradeCache->CanAfford(m_player, eTrainingType::RankUp);
    const bool unlocked = PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Training);
    eTrainingType type = eTrainingType::None;
    // Has to run before the variables are built, because it fills type, and can_mint is false
    // while the card is already being minted.
    const eUpgradeState state = GetTrainingState(type);
    dd.SetVariables({{"can_level_up", unlocked && levelUp},
                     {"can_rank_up", rankUp && unlocked},
                     {"can_upgrade", unlocked && (levelUp || rankUp)},
                     {"is_rank_up_level", atRankUp},
                     {"can_mint", m_player->Mintable() && type != eTrainingType::Mint},
                     {"training_type", type},
                     {"minted", m_player->ItemType() == BrimItem::eItemType::le},
                     {"can_afford_mint", m_upgradeCache->CanAffordFuseUpgrade(m_player)},
                     {"training_state", state},
                     {"is_max_level", m_player->IsMaxLevel()}});
}

// The type stays None unless a slot holds this card. Although const, the method also publishes
// training_time when it finds such a slot.
BrimPlayerCardDialog::eUpgradeState BrimPlayerCardDialog::GetTrainingState(eTrainingType& type) const {
    type = eTrainingType::None;
    if (!PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::Training))
        return eUpgradeState::Locked;
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    if (const auto slot = training.GetSlotByPlayer(*m_player)) {
        Variables().SetVariable("training_time", slot->m_finishTs);
        type = slot->m_trainingType;
        // Compared with synced time, and the finishing second counts as done: with a finish at
        // 100, a time of 99 is still in progress and 100 is complete. The card thus shows as
        // complete without waiting for the slot's own state to change.
        const bool timeIsUp = slot->m_finishTs <= KW::SyncedTime::GetCurrentTimeInSeconds();
        if (slot->m_state == eTrainingSlotState::InProgress && timeIsUp) return eUpgradeState::Complete;
        switch (slot->m_state) {
            case eTrainingSlotState::RewardsReady: return eUpgradeState::Complete;
            // A slot in one of these states no longer holds the card back, so it may be trained
            // again.
            case eTrainingSlotState::None:
            case eTrainingSlotState::Succeeded:
            case eTrainingSlotState::Failed: return eUpgradeState::Available;
            default: return eUpgradeState::InProgress;
        }
    }
    // Full is reported only when all slots are unlocked and none is free. While some are still
    // locked the card stays Available, and Train decides which dialog the tap leads to.
    if (!training.AllSlotsUnlocked()) return eUpgradeState::Available;
    PlayerTrainingData::Slot free;
    return training.TryGetFreeSlot(free, m_player) ? eUpgradeState::Available : eUpgradeState::Full;
}

void BrimPlayerCardDialog::RefreshSynergy() {
    UIDataDictionary& dd = Variables();
    dd.SetVariable("is_busy", false);
    const Ref<SynergyDefinition> definition = SynergyParams::Instance()->GetSynergyDefinition(*m_player);
    // A card that cannot get synergy, whatever grid its synergy id names, has no rows to show or to buy.
    if (!definition || !SynergyParams::Instance()->CanRecieveSynergy(*m_player)) {
        // An empty list replaces the rows of a card shown earlier. The helper is not touched on
        // this path, so nothing that reads it may follow.
        dd.SetVariable("synergy_rows", List());
        return;
    }
    // The helper is kept in the payload, so a later refresh for the same card can find it again.
    m_synergyHelper = m_payload->FindOrCreateHelper(m_player);
    dd.SetVariables({{"num_synergy_columns", static_cast<int>(definition->m_unlockLevels.size())},
                     {"item_level", Dictionary{{"Level", m_player->m_level}, {"Definition", definition}}}});
    const List rows;
    // Marks the row whose Index equals RowIndexForAnimation. With 2 set, the row with index 2 is
    // marked; the reset to -1 below keeps the next refresh from playing it again.
    for (const auto& row : m_synergyHelper->Rows)
        rows.Add(Make<SynergyRowData>(row, row->Index == RowIndexForAnimation));
    dd.SetVariable("synergy_rows", rows);
    RowIndexForAnimation = -1;
    // The grid's headers differ with the card's rarity, and a lesson points at them under it.
    for (const auto& target : GetComponentsInChildren<TutorialMaskTarget>(true))
        if (target->m_name.starts_with("synergy_headers_"))
            target->m_name = "synergy_headers_" + std::to_string(static_cast<int>(m_player->m_rarity));
    SetSynergyPip();

    // The prompt is for cards with no working synergy yet, so one active column is enough to leave
    // it out.
    if (HasActiveSynergy()) return;
    dd.SetVariable("state_show_synergy_prompt", GetSynergyPrompt());
    // The earlier routine is stopped first, so that two of them do not wait for a tap and hide the
    // prompt separately.
    m_promptRoutine.Stop();
    m_promptRoutine = StartRoutine(HideSynergyPromptOnTap());
}

// Needs m_synergyHelper, which RefreshSynergy sets just before. A column may be null and is then
// passed over; one counts when its row is unlocked, its definition is active and enough players
// contribute.
bool BrimPlayerCardDialog::HasActiveSynergy() const {
    return std::ranges::any_of(m_synergyHelper->Rows, [](const auto& row) {
        return row->IsUnlocked() && std::ranges::any_of(row->Columns, [](const auto& column) {
                   return column && column->Definition.IsActive && column->ContributingPlayersMeetsCount();
               });
    });
}

// Judges by the first column of the first row alone, and the order of the tests decides. With a
// first unlock level of 3, a card at m_level 2 gets UpgradeColumn whatever the row holds; at 3
// with a locked row and enough contributing players it gets UpgradeRow.
BrimPlayerCardDialog::ePrompt BrimPlayerCardDialog::GetSynergyPrompt() const {
    const auto& definition = *m_synergyHelper->Definition;
    // A grid without rows, unlock levels or a first column has no hint of its own.
    if (definition.m_unlockLevels.empty() || m_synergyHelper->Rows.empty() ||
        m_synergyHelper->Rows.front()->Columns.empty() || !m_synergyHelper->Rows.front()->Columns.front())
        return ePrompt::CollectPlayers;
    const auto& row = *m_synergyHelper->Rows.front();
    const auto& column = *row.Columns.front();
    if (m_player->m_level < definition.m_unlockLevels.front()) return ePrompt::UpgradeColumn;
    if (row.IsUnlocked()) return column.CompleteWithUpgrades ? ePrompt::UpgradePlayers : ePrompt::CollectPlayers;
    if (column.ContributingPlayersMeetsCount() || column.CompleteWithUpgrades) return ePrompt::UpgradeRow;
    return ePrompt::CollectPlayers;
}

// Waits for a press and then for its release. A press already held when the routine starts counts
// as the first half, so letting go of it hides the prompt.
Routine BrimPlayerCardDialog::HideSynergyPromptOnTap() {
    while (!Input::IsPrimaryHeld()) co_await NextFrame();
    while (Input::IsPrimaryHeld()) co_await NextFrame();
    Variables().SetVariable("state_show_synergy_prompt", false);
}

void BrimPlayerCardDialog::SetSynergyPip() {
    if (CanChange() && SynergyParams::Instance()->CanRecieveSynergy(*m_player)) {
        auto& updated = PlayerData::GetSynergyData()->SynergyUpdatedEvents;
        // Removed before it is added, because this runs at activation and again on each synergy
        // refresh, and a second subscription would run the handler twice per update.
        updated.Remove(this, &BrimPlayerCardDialog::OnSynergyUpdated);
        updated.Add(this, &BrimPlayerCardDialog::OnSynergyUpdated);
    }
    int requiredLevel = -1;
    bool canAfford = false;
    // The call must stay first in the condition, since it fills requiredLevel and canAfford for
    // the tests after it. With a required level of 5, a card at m_level 4 shows no pip even if the
    // price can be paid.
    const bool available =
        HasCompletedUnlockableSynergy(requiredLevel, canAfford) && m_player->m_level >= requiredLevel && canAfford;
    // The variable holds either the text Available or a plain false, so a binding has to cope with
    // both kinds of value.
    Variables().SetVariable("synergy_state", available ? Value("Available") : Value(false));
}

bool BrimPlayerCardDialog::HasCompletedUnlockableSynergy(int& requiredLevel, bool& canAfford) const {
    if (!SynergyTweaks().m_synergyEnabled || !CanChange() || !SynergyParams::Instance()->CanRecieveSynergy(*m_player))
        return false;
    const auto definition = SynergyParams::Instance()->GetSynergyDefinition(*m_player);
    // Looks at rows that are still locked, with columns in any lock state, as the pip announces a
    // row that could be unlocked now. No definition means no pip.
    return definition &&
           definition->HasCompletedColumnInRows(*m_player, SynergyDefinition::eRowLockCriteria::Locked,
                                                SynergyDefinition::eColumnLockCriteria::Any, requiredLevel, canAfford);
}

void BrimPlayerCardDialog::OnSynergyUpdated() {
    RefreshStats();
    // A row just bought, or a card that now counts, changes the grid in view.
    if (m_tab == eTab::Synergy) RefreshSynergy();
}

// The button does not change here: locked_by_player is written when the item calls back to
// OnLockChanged.
void BrimPlayerCardDialog::OnLockPlayer() {
    BusyDialog::Show("TEXT_Locking", true);
    m_player->LockItem({this, &BrimPlayerCardDialog::OnLockChanged});
}

void BrimPlayerCardDialog::OnUnlockPlayer() {
    BusyDialog::Show("TEXT_Unlocking", true);
    m_player->UnlockItem({this, &BrimPlayerCardDialog::OnLockChanged});
}

// Reads the lock back from the item instead of assuming that the request went through, so one
// handler serves both locking and unlocking.
void BrimPlayerCardDialog::OnLockChanged() const {
    if (m_player) Variables().SetVariable("locked_by_player", m_player->LockedByPlayer());
}

void BrimPlayerCardDialog::OnOpenBlueprintCard() {
    if (m_availableBlueprints.empty()) return;
    // The list goes into the payload before the event is sent, so that the next screen finds it
    // there. One blueprint goes straight to its card; two or more go to the chooser.
    m_payload->SetBlueprintsFromBaseCard(m_availableBlueprints);
    Screen().SendFlowEvent(m_availableBlueprints.size() == 1 ? "ON_SHOW_BLUEPRINT_CARD" : "ON_CHOOSE_BLUEPRINT_CARD");
}

List BrimPlayerCardDialog::GetUpgradeStats() const {
    // Alternate rows are shaded, for reading across.
    static constexpr Color kEven{12 / 256.f, 14 / 256.f, 22 / 256.f, 1};
    static constexpr Color kOdd{36 / 256.f, 38 / 256.f, 49 / 256.f, 1};
    const List rows;
    for (int rating = 0; rating < BrimItem::kNumRatings; ++rating) {
        // Ratings that do not change get no row. The shade goes by the number of rows so far and
        // not by the rating: if ratings 0, 3 and 4 change, they become rows 0, 1 and 2, shaded
        // even, odd, even.
        if (m_upgradedStats[rating] == m_currentStats[rating]) continue;
        rows.Add(Dictionary{{"name", RatingName(rating)},
                            {"current", m_currentStats[rating]},
                            {"increase", m_upgradedStats[rating] - m_currentStats[rating]},
                            {"background_color", rows.Count() % 2 == 0 ? kEven : kOdd}});
    }
    return rows;
}

}  // namespace Brim

namespace Brim {

namespace {

// The event picks the entry into the flow and must suit the type of the payload: resources and
// experience use different ones.
void PushCantAfford(const std::string& stack, const std::string& event,
                    const Ref<KW::Frontend::IFlowStateData>& payload) {
    FEFlowController& flows = *FEFlowController::Instance();
    flows.PushFlowFsm("CantAffordFlow", event, stack, payload,
                      {&flows, [](const Handle<FEFlowFsm>&, const std::string&) {}});
}

}  // namespace

/// Whether training may start from here at all; says why not.
bool BrimPlayerCardDialog::MayTrain() const {
    // Refuses without a message, unlike the two checks below, which tell the player the reason. It
    // also comes first because the callers dereference m_player once this returns true.
    if (!m_player || !CanChange()) return false;
    if (const auto tutorial = TutorialManager::Instance();
        tutorial && tutorial->CurrentLesson() != PlayerTutorial::eLesson::None) {
        MessageDialog::Show("TEXT_CantTrainDuringTutorial", "TEXT_OK");
        return false;
    }
    // Filled by the unlock check with the number that the message then shows.
    int trophies = 0;
    if (!PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::Training, trophies)) {
        MessageDialog::Show(KW::Frontend::Localization::Format("TEXT_TrainingLockedNeedXTrophies", trophies),
                            "TEXT_Ok");
        return false;
    }
    return true;
}

/// A level-up, or a rank-up at a rank-up level, once the card has what it needs.
void BrimPlayerCardDialog::OnTrain() {
    if (!MayTrain()) return;
    Track(eFlowEvent::player_card_level_up_click, m_player);
    const std::string stack = Screen().StackName();
    const TrainingParams& params = *TrainingParams::Instance();
    PlayerResources& resources = *PlayerData::GetResources();
    // The price of a single step, from the current level to the next, at the card's rarity.
    const ResourceCollection cost =
        params.GetTraininingCost(m_player->m_level, m_player->m_level + 1, m_player->m_rarity);
    if (!resources.CanAfford(cost)) return PushCantAfford(stack, "ON_CANT_AFFORD", Make<CantAffordStateData>("", cost));

    eTrainingType type = eTrainingType::LevelUp;
    // A rank-up level is paid for in one kind of experience and an ordinary level in another, so
    // each branch asks the cache its own question and leads to its own dialog.
    if (m_player->IsRankUpLevel()) {
        int missingRXP = 0;
        if (!m_upgradeCache->CanAffordRXPUpgrade(m_player, missingRXP)) {
            const int missing =
                params.ConvertXPToResourceCount(eResourceType::rank_up_token, missingRXP, eTrainingType::RankUp, false);
            // The dialog is given the whole amount needed and not the shortfall, so the tokens
            // already held are added back: 3 missing with 5 held asks for 8.
            ResourceCollection tokens;
            tokens.AddResource(eResourceType::rank_up_token,
                               missing + resources.GetResource(eResourceType::rank_up_token));
            return PushCantAfford(stack, "ON_CANT_AFFORD", Make<CantAffordStateData>("", tokens));
        }
        type = eTrainingType::RankUp;
    } else if (std::array<int, 2> details{}; !m_upgradeCache->CanAffordCXPUpgrade(m_player, details)) {
        return PushCantAfford(stack, "ON_CANT_AFFORD_CXP", Make<CantAffordCXPStateData>("", details[0], details[1]));
    }
    if (!resources.CanAfford(cost))
        return PushCantAfford(stack, "ON_CANT_AFFORD", Make<CantAffordStateData>("TEXT_CantAffordTraining", cost));
    Train(type);
}

/// Straight to the training screen when a slot can take the card now; otherwise to the dialog that says why not.
void BrimPlayerCardDialog::Train(eTrainingType type) {
    const auto payload = Make<TrainPlayerStateData>();
    // Card and tab are set whichever dialog follows; a slot is added only when training can start.
    payload->SelectPlayer(m_player);
    payload->SetTab(type);
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    const auto ingredients = training.IngredientPlayers();
    PlayerTrainingData::Slot slot;
    // Compares m_id and not m_defId, so a second copy of a card in use as an ingredient can still
    // be trained.
    const bool isIngredient = std::ranges::count(ingredients, m_player->m_id) > 0;
    // For an ingredient the search is skipped and slot stays empty, so each later use of slot is
    // guarded by hasSlot.
    const bool hasSlot = !isIngredient && training.TryGetFreeSlot(slot, m_player);
    // The search is told which card it is for and may return a slot that already holds it. While
    // that training runs, or its rewards wait, the slot cannot take the card again.
    const bool slotBusyWithIt =
        hasSlot && slot->GetPlayerItem() && slot->GetPlayerItem()->m_id == m_player->m_id &&
        (slot->m_state == eTrainingSlotState::InProgress || slot->m_state == eTrainingSlotState::RewardsReady);
    // A negative slot id is refused too, and the price is checked once more for the type asked
    // for, because OnTrain and OnMintPlayer both come through here.
    const bool canTrain =
        hasSlot && !slotBusyWithIt && slot->m_slotId >= 0 && m_upgradeCache->CanAfford(m_player, type);
    if (canTrain) payload->SelectSlot(slot->m_slotId);
    FEFlowController& flows = *FEFlowController::Instance();
    flows.PushFlowFsm("TrainPlayer_Child", canTrain ? "ON_TRAIN_DIALOG" : "ON_UPGRADE_DIALOG", Screen().StackName(),
                      payload, {&flows, [](const Handle<FEFlowFsm>&, const std::string&) {}});
}

/// Into training as its limited edition, once the card has the tokens and the price.
void BrimPlayerCardDialog::OnMintPlayer() {
    if (!MayTrain()) return;
    // A limited edition gets a message of its own, since it has been minted already; other cards
    // that cannot be minted get the general one.
    if (!m_player->Mintable())
        return MessageDialog::Show(
            m_player->ItemType() == BrimItem::eItemType::le ? "TEXT_PlayerAlreadyMinted" : "TEXT_PlayerCannotBeMinted",
            "TEXT_Ok");
    const std::string stack = Screen().StackName();
    PlayerResources& resources = *PlayerData::GetResources();
    if (!PlayerData::GetUpgradeCache()->CanAffordFuseUpgrade(m_player)) {
        // The kind of token follows the card's rarity, whose value is the index into
        // MINTING_TOKENS.
        const eResourceType token = PlayerResources::MINTING_TOKENS.at(static_cast<std::size_t>(m_player->m_rarity));
        ResourceCollection tokens;
        // Asks for one more than is held, so the amount is never already covered: with 0 held it
        // is 1.
        tokens.AddResource(token, resources.GetResource(token) + 1);
        return PushCantAfford(stack, "ON_CANT_AFFORD", Make<CantAffordStateData>("", tokens));
    }
    const ResourceCollection& cost = TrainingParams::Instance()->m_mintingCost;
    if (!resources.CanAfford(cost)) return PushCantAfford(stack, "ON_CANT_AFFORD", Make<CantAffordStateData>("", cost));
    // Counted after the checks, so a tap that ends in a message or a can't-afford dialog is not
    // tracked as a mint, whereas OnTrain tracks the tap before it looks at the price.
    Track(eFlowEvent::player_card_mint_button_click, m_player);
    Train(eTrainingType::Mint);
}

// Opens the training screen as a whole, with no card selected in its payload. It changes nothing
// on the card, so it asks only whether training is unlocked and not whether the card is owned or a
// lesson is running.
void BrimPlayerCardDialog::OnTrainPlayerSlots() {
    int trophies = 0;
    if (!PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::Training, trophies))
        return MessageDialog::Show(KW::Frontend::Localization::Format("TEXT_TrainingLockedNeedXTrophies", trophies),
                                   "TEXT_Ok");
    Track(eFlowEvent::player_card_view_in_training_click, m_player);
    Track(eFlowEvent::entered_training_panel, m_player);
    FEFlowController& flows = *FEFlowController::Instance();
    flows.PushFlowFsm("TrainPlayer", "ON_ENTER", Screen().StackName(), Make<TrainPlayerStateData>(),
                      {&flows, [](const Handle<FEFlowFsm>&, const std::string&) {}});
}

}  // namespace Brim
