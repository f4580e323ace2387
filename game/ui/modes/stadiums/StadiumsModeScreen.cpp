/*
 * Runs a horizontal carousel of stadium cards together with the play and collect buttons on them.
 * Activation copies the stadium definitions, waits for the player's stadium records, then builds
 * the cards, fills them and scrolls to a starting one; disabling undoes this. Data reaches the
 * widgets as variables written into UI dictionaries, mostly by a refresh that runs on data
 * updates, on regained focus and when the carousel comes into view. One index is shared by the
 * definitions, the card objects and the card components, and the viewing index tells scaling,
 * scrolling and prompts which one is in focus. The post-match record is shared with its manager
 * and decides whether a fresh unlock is held back until it is played.
 */
#include "game/ui/modes/stadiums/StadiumsModeScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/tweeners/Tweeners.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/modes/stadiums/LerpingScrollRect.h"
#include "game/ui/modes/stadiums/StadiumMatchStart.h"
#include "game/ui/modes/stadiums/StadiumPostMatchManager.h"
#include "game/ui/modes/stadiums/StadiumsModeActions.h"
#include "game/ui/scrolling/DD_ScrollToElementBase.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::TransactionLogic;
using Definition = StadiumsModeParams::StadiumsModeDefinition;
using StadiumData = PlayerStadiumsModeData::StadiumData;

namespace {

// Per-player preference with the id of a stadium to open the carousel on.
// GetDefaultFocusedStadiumIndex empties it once it has been used.
constexpr const char* kNewlyUnlockedKey = "newly_unlocked_stadium";
constexpr float kInitialScrollDelay = 0.1f;  ///< Seconds.
constexpr float kUnlockSeconds = 4;
constexpr int kPromptDistance = 3;  ///< Cards away from the current stadium before the prompt shows.

// Gives an empty handle while there is no player data, so callers test the result before using it.
Handle<PlayerStadiumsModeData> StadiumsData() {
    return PlayerData::Instance() ? PlayerData::GetStadiumsModeData() : Handle<PlayerStadiumsModeData>();
}

// An empty list counts as not yet arrived, which is what WaitForStadiumData polls for.
bool HasStadiumRecords() {
    const auto data = StadiumsData();
    return data && !data->Stadiums.empty();
}

bool UsesFuel() { return StadiumsModeParams::Instance()->m_globalConfig.m_isFuelEnabled; }

bool IsInClan() {
    const auto clans = KW::Server::PlayerClanData::Instance();
    return clans && clans->IsPlayerInClan();
}

/// Squad points are only of use to a clan member, so the others are not shown them.
RewardsDefinition ShownRewards(const RewardsDefinition& rewards) {
    if (IsInClan()) return rewards;
    // Works on a copy, because the rewards passed in belong to the stadium definition and must
    // keep their squad points for a player who joins a clan later.
    RewardsDefinition shown = rewards;
    std::erase_if(shown.m_items, [](const RewardsDefinition::Item& item) {
        return item.m_type == RewardsDefinition::Item::eType::squad_points;
    });
    return shown;
}

Value RewardsValue(const RewardsDefinition& rewards) {
    RewardsDefinition shown = ShownRewards(rewards);
    KW::DictWriter writer;
    shown.Serialise(writer);
    return writer.GetHashtable();
}

float Progress(int trophies, int cap) {
    return cap < 1 ? 0.0f : std::clamp(static_cast<float>(trophies) / static_cast<float>(cap), 0.0f, 1.0f);
}

// Points at the manager's own record, not a copy, since UnlockedState and UnlockSpecificStadium
// write to it. Null when there is no manager.
StadiumMatchPostGameData* PostMatchRecord() {
    const auto manager = StadiumPostMatchManager::Instance();
    return manager ? &manager->PostGameData() : nullptr;
}

// A value that is not a boolean counts as a prompt that is not showing.
bool PromptShown(const UIDataDictionary& dd, const char* name) {
    const Value shown = dd.GetVariable(name);
    return shown.IsBool() && shown.ToBool();
}

void LogPlayButton(const char* destination) {
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", "button"}, {"app_location", "game_hub"}, {"app_destination", destination}},
                           KW::CoreAnalytics::EVENT_STREAM);
}

}  // namespace

ENGINE_REGISTER(StadiumsModeNodeItem);
ENGINE_REGISTER(StadiumsModeScreen);

// The card.

void StadiumsModeNodeItem::Describe(Type<StadiumsModeNodeItem>& type) {
    type.Field("m_dd", &StadiumsModeNodeItem::m_dd)
        .Field("m_scalePivotTransform", &StadiumsModeNodeItem::m_scalePivotTransform)
        .Handler("OnPlayClicked", &StadiumsModeNodeItem::OnPlayClicked)
        .Handler("OnCollectRewardsClicked", &StadiumsModeNodeItem::OnCollectRewardsClicked)
        .Handler("OnCardClicked", &StadiumsModeNodeItem::OnCardClicked);
}

// The carousel is looked up at the moment of the tap; a card that sits outside one ignores it.
void StadiumsModeNodeItem::OnCardClicked() const {
    if (const auto carousel = GetComponentInParent<StadiumsModeScreen>(true))
        carousel->OnStadiumItemClicked(m_stadiumId);
}

// Finds the group by its object name, so renaming that object in the card leaves this with an
// empty handle and SetCardVariables then passes over the group.
Handle<UIDataDictionary> StadiumsModeNodeItem::ProgressGroupDictionary() const {
    for (const auto& dd : GetComponentsInChildren<UIDataDictionary>(true))
        if (dd->GetSceneObject()->Name() == "Progress_Grp") return dd;
    return {};
}

void StadiumsModeNodeItem::Awake() {
    if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
}

// Both arguments are ignored: m_stadiumData has to be set before this runs, and the id is taken
// from it. The dictionary lookup repeats the one in Awake so that this does not depend on Awake
// having run first.
void StadiumsModeNodeItem::OnInitItem(int, const Value&) {
    if (!m_stadiumData) return Log::Error("StadiumsModeNodeItem: Invalid data passed to OnInitItem", this);
    m_stadiumId = m_stadiumData->Id;
    if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
    if (!m_dd) return Log::Error("StadiumsModeNodeItem: No UIDataDictionary component found", this);
    if (const auto* definition = StadiumsModeParams::Instance()->GetStadiumsModeDefinition(m_stadiumId))
        m_dd->SetVariable("stadium_rules", definition->GenerateRulesList());
}

// The order of the checks matters. An override replaces everything after it, the fuel check
// included. With fuel enabled and none left, the player is sent to buy some and no play event is
// logged. A contextual lesson, if one can start, takes the place of the normal match start.
void StadiumsModeNodeItem::OnPlayClicked() {
    if (m_isBusy) return;
    if (OverridePlayAction) return OverridePlayAction();
    float wait = 0;
    if (UsesFuel() && StadiumsData() && StadiumsData()->GetFuel(wait) <= 0) {
        FEFlowController::Instance()->SendFlowEvent("ON_BUY_FUEL");
        return;
    }
    LogPlayButton("play_button");
    const auto tutorials = TutorialManager::Instance();
    if (tutorials && tutorials->CanStartContextual(TutorialManager::eLesson::StadiumMatch))
        return tutorials->StartLesson(TutorialManager::eLesson::StadiumMatch, false);
    if (ClientTweakParams::Instance()->m_stadiumModeNewPrematchScreen) return StartBotStadiumMatch(m_stadiumId);
    OpenStadiumPreMatch(m_stadiumId);
}

void StadiumsModeNodeItem::OnCollectRewardsClicked() {
    if (m_isBusy) return;
    // Raised before the routine starts, so a second tap on collect or play is ignored while the
    // request runs. It is lowered by the routine once answered, or by OnDisable if the card goes
    // first.
    m_isBusy = true;
    BusyDialog::Show(Localization::Get("TEXT_Loading"), false, false);
    LogPlayButton("stadium_rewards");
    StartRoutine(CollectCompletionRewards());
}

// Submits the request and waits frame by frame until either the callback has fired or the request
// reports itself finished. The overlay is then closed, and the result leads to an error message or
// to the reveal.
Routine StadiumsModeNodeItem::CollectCompletionRewards() {
    const auto request = Make<GenericServerTransactionLogic>(
        "collectStadiumCompletionRewards", Dictionary{{"stadium_id", m_stadiumId}}, TransactionLogic::ORDER_DEPENDENT);
    // A reply without an entry for the request still ends the wait, as a failure.
    const auto answered = std::make_shared<bool>(false);
    // The callback holds its own share of the flag, so a reply that comes after the routine has
    // been stopped still writes to live memory.
    request->Submit(TransactionLogic::TransactionFinishedFunc::Unowned([answered] { *answered = true; }));
    while (!*answered && !request->IsFinished()) co_await NextFrame();
    // Cleared ahead of the result check, so failure and success both leave the card usable with
    // the overlay gone.
    m_isBusy = false;
    BusyDialog::Close();
    const auto& result = request->GetResult();
    // An empty text means success.
    const std::string failure = StadiumRequestFailure(request->HasSucceded(), result, "TEXT_FailedToCollectRewards");
    if (!failure.empty()) {
        MessageDialog::Show(failure, "TEXT_OK");
        co_return;
    }
    // The stadium's new record arrives with the answer and refreshes the cards; what was granted is then revealed.
    if (const auto actions = GetComponent<StadiumsModeActions>())
        actions->RevealCollected(m_stadiumId, result.value_or(Dictionary{}));
}

void StadiumsModeNodeItem::OnDisable() {
    // A card taken down while its collection is in flight leaves no overlay behind.
    if (!m_isBusy) return;
    // The early return above keeps an idle card from closing a dialog that something else has
    // opened.
    m_isBusy = false;
    BusyDialog::Close();
}

// The carousel.

void StadiumsModeScreen::Describe(Type<StadiumsModeScreen>& type) {
    type.Field("stadiumButtonPrefab", &StadiumsModeScreen::stadiumButtonPrefab)
        .Field("stadiumButtonsContainer", &StadiumsModeScreen::stadiumButtonsContainer)
        .Field("scrollRect", &StadiumsModeScreen::scrollRect)
        .Field("gamehub_dd", &StadiumsModeScreen::gamehub_dd)
        .Field("scrollDuration", &StadiumsModeScreen::scrollDuration)
        .Field("centerScale", &StadiumsModeScreen::centerScale)
        .Field("sideScale", &StadiumsModeScreen::sideScale)
        .Field("scrollCurve", &StadiumsModeScreen::scrollCurve)
        .Handler("OnPreviousClicked", &StadiumsModeScreen::OnPreviousClicked)
        .Handler("OnNextClicked", &StadiumsModeScreen::OnNextClicked)
        .Handler("SwipeSelector", &StadiumsModeScreen::SwipeSelector)
        .Handler("OnStadiumItemClicked", &StadiumsModeScreen::OnStadiumItemClicked)
        .Handler("OnStadiumPromptClicked", &StadiumsModeScreen::OnStadiumPromptClicked);
}

// Puts the state back to its starting values before anything is built, as the same screen object
// can be activated again after being disabled.
void StadiumsModeScreen::OnScreenActivated() {
    if (!scrollRect) scrollRect = GetComponentInChildren<LerpingScrollRect>(true);
    if (!gamehub_dd) gamehub_dd = GetComponent<UIDataDictionary>();
    isScrolling = false;
    viewingIndex = 0;
    playerCurrentStadiumIndex = -1;
    // Asks Update to work out the trophies needed for the next stadium as soon as it can.
    m_showTrophiesForNextStadium = true;
    ResetPrompts();
    if (const auto data = StadiumsData()) {
        // Removing before adding keeps a single subscription even if activation runs twice in a
        // row.
        data->StadiumsUpdatedEvents.Remove(this, &StadiumsModeScreen::RefreshUI);
        data->StadiumsUpdatedEvents.Add(this, &StadiumsModeScreen::RefreshUI);
    }
    // Set here so that the first Update sees no change and does not record the same visit a second
    // time.
    m_inView = IsInView();
    if (m_inView) {
        ShowTitle();
        TrackVisit(true);
    }
    // A copy kept by the screen; indices into it are what the rest of the class passes around.
    m_stadiumDefinitions = StadiumsModeParams::Instance()->m_stadiums;
    if (HasStadiumRecords()) return BuildCarousel();
    BusyDialog::Show(Localization::Get("TEXT_Loading"), true, true);
    StartRoutine(WaitForStadiumData());
}

// Looks once a frame. A data update in the meantime may already call RefreshUI, which finds no
// cards to fill yet.
Routine StadiumsModeScreen::WaitForStadiumData() {
    while (!HasStadiumRecords()) co_await NextFrame();
    BusyDialog::Close();
    BuildCarousel();
}

// The order is needed: the cards must exist before RefreshUI can fill them, and RefreshUI may note
// a newly unlocked stadium in the post-match record, which the choice of the focused stadium then
// reads. InitialScroll in turn goes to the index chosen here.
void StadiumsModeScreen::BuildCarousel() {
    CreateStadiumItems();
    RefreshUI();
    viewingIndex = GetDefaultFocusedStadiumIndex();
    m_initialScrollCoroutine = StartRoutine(InitialScroll());
}

void StadiumsModeScreen::OnScreenDisabled() {
    if (const auto data = StadiumsData()) data->StadiumsUpdatedEvents.Remove(this, &StadiumsModeScreen::RefreshUI);
    // Closes the visit only if one is open; one that ended when the carousel went out of sight has
    // been recorded by Update.
    if (m_inView) TrackVisit(false);
    for (const auto& card : instantiatedStadiumItems)
        if (card) card->Destroy();
    instantiatedStadiumItems.clear();
    stadiumNodeItems.clear();
    viewingIndex = 0;
    playerCurrentStadiumIndex = -1;
    // A scroll stopped halfway never reaches its own reset, and a flag left up would block the
    // buttons at the next activation.
    isScrolling = false;
    ResetPrompts();
    StopAllRoutines();
    // Takes off the listener that ImmediateScroll attached, so a disabled screen no longer follows
    // the scroll view.
    if (scrollRect) scrollRect->m_onNewItemClosestToCenter.Remove(this);
    m_inView = false;
}

void StadiumsModeScreen::OnFocus(bool initial) {
    // OnScreenActivated has its own path for the first showing, so only a return of focus
    // refreshes here.
    if (initial) return;
    RefreshUI();
    if (IsInView()) ShowTitle();
}

void StadiumsModeScreen::Update() {
    // Acts on the change, not on the state, so a visit is recorded once on entering and once on
    // leaving however many frames it lasts.
    if (const bool inView = IsInView(); inView != m_inView) {
        m_inView = inView;
        TrackVisit(inView);
        if (inView) OnCameIntoView();
    }
    // Tried again every frame while the flag is up. The method lowers it only after it has written
    // an amount, so a drag in progress merely delays the update.
    if (m_showTrophiesForNextStadium) UpdateGameHubTrophyUnlockAmount();
}

// Looks at the scroll view instead of the screen itself, because the screen can be active while
// another of its views is showing.
bool StadiumsModeScreen::IsInView() const { return scrollRect && scrollRect->GetSceneObject()->ActiveInHierarchy(); }

/// A visit is the time that the carousel is in sight.
void StadiumsModeScreen::TrackVisit(bool isEntering) {
    if (const auto data = StadiumsData())
        StadiumAnalyticsIntegration::TrackStadiumCCU(data->CurrentStadium(), isEntering);
}

void StadiumsModeScreen::ShowTitle() const {
    if (const auto bar = TitleBar::Instance()) {
        bar->SetTitleState(TitleBar::eTitleState::Title);
        bar->SetTitle(Localization::Get("TEXT_StadiumsMode_Title"), TitleBar::eCurrencyState::Currency, true);
    }
}

/// The screen may open on another of its views: cards made out of sight wake only as the carousel shows, and are
/// filled, fitted to the carousel and brought to the centre again then.
void StadiumsModeScreen::OnCameIntoView() {
    ShowTitle();
    if (instantiatedStadiumItems.empty()) return;
    RefreshUI();
    StartRoutine(PadContent());
    // A running InitialScroll ends in ImmediateScroll anyway, so a second snap is started only
    // when there is none.
    if (!m_initialScrollCoroutine.IsRunning()) StartRoutine(ImmediateScroll());
}

// Hides both prompts. The stadium number 0 means none, as real ones are shown counting from 1.
void StadiumsModeScreen::ResetPrompts() {
    if (!gamehub_dd) return;
    gamehub_dd->SetVariables(
        {{"show_stadium_prompt_left", false}, {"show_stadium_prompt_right", false}, {"stadium_num", 0}});
}

// Rebuilds the row from nothing, in the order of the definitions. With no definitions, template or
// container it logs an error and leaves what is there.
void StadiumsModeScreen::CreateStadiumItems() {
    if (m_stadiumDefinitions.empty() || !stadiumButtonPrefab || !stadiumButtonsContainer)
        return Log::Error("StadiumsModeScreen: the stadium definitions or the card template are not available", this);
    for (const auto& card : instantiatedStadiumItems)
        if (card) card->DestroyImmediate();
    instantiatedStadiumItems.clear();
    stadiumNodeItems.clear();
    stadiumButtonsContainer->SetAnchoredPosition({0, 0});
    // The template is switched off before it is copied, and each copy is switched on by hand once
    // it has its name.
    stadiumButtonPrefab->SetActive(false);
    for (const Definition& definition : m_stadiumDefinitions) {
        const Handle<SceneObject> card = Instantiate(stadiumButtonPrefab, stadiumButtonsContainer);
        card->SetName("Stadium_" + definition.m_id);
        card->SetActive(true);
        instantiatedStadiumItems.push_back(card);
        // RefreshUI pairs cards and definitions by index, which holds as long as the template
        // carries a StadiumsModeNodeItem: a card without one would add no entry here and shift
        // those after it.
        if (const auto item = card->GetComponent<StadiumsModeNodeItem>()) {
            item->m_stadiumId = definition.m_id;
            stadiumNodeItems.push_back(item);
            TutorialMaskTarget::NameUnder(*item, definition.m_id);
        }
    }
    StartRoutine(PadContent());
}

/// Lets the first and last cards reach the centre.
Routine StadiumsModeScreen::PadContent() {
    // The widths are read a frame later, once the new cards have had a chance to be laid out.
    co_await NextFrame();
    if (!scrollRect || !stadiumButtonsContainer || instantiatedStadiumItems.empty()) co_return;
    const auto first = instantiatedStadiumItems.front()->GetTransform().As<RectTransform>();
    if (!first) co_return;
    const float viewport = scrollRect->ViewRect().GetRect().width;
    const float card = first->GetRect().width;
    auto layout = stadiumButtonsContainer->GetSceneObject()->GetComponent<HorizontalLayoutGroup>();
    if (!layout) layout = stadiumButtonsContainer->GetSceneObject()->AddComponent<HorizontalLayoutGroup>();
    // With a viewport of 1000 and cards of 300, each side gets 350, so the middle of the first
    // card lies at 350 + 150 = 500, the middle of the viewport.
    const auto side = static_cast<float>(RoundToInt(viewport / 2 - card / 2));
    const Vector4 padding = layout->Padding();
    // Replaces x and z, the two sides, and keeps the y and w that the layout had.
    layout->SetPadding({side, padding.y, side, padding.w});
    LayoutRebuilder::ForceRebuildImmediate(*stadiumButtonsContainer);
}

// Gives -1 for an unknown id, which callers must rule out before indexing.
int StadiumsModeScreen::IndexOf(const std::string& stadiumId) const {
    for (int i = 0; i < std::ssize(m_stadiumDefinitions); ++i)
        if (m_stadiumDefinitions[i].m_id == stadiumId) return i;
    return -1;
}

// Rewrites the variables of the cards from the current records and restarts the fuel countdown.
// Safe to call before the cards exist, since its loops then have nothing to visit.
void StadiumsModeScreen::RefreshUI() {
    const auto data = StadiumsData();
    if (!data || m_stadiumDefinitions.empty()) return;
    playerCurrentStadiumIndex = data->CurrentStadium().empty() ? -1 : IndexOf(data->CurrentStadium());

    float wait = 0;
    const int fuel = data->GetFuel(wait);
    // Stops the previous countdown and empties its handle first, so repeated refreshes never leave
    // two running.
    std::exchange(m_refreshFuelCo, {}).Stop();
    if (fuel == 0 && wait > 0) m_refreshFuelCo = StartRoutine(RefreshFuelCost(wait));
    const bool canAfford = fuel > 0;

    // Ends as the last unlocked card: with 0, 1 and 2 unlocked and 3 locked it is 2. The highlight
    // is written after the loop because SetCardVariables clears it on each card it fills.
    int highlighted = -1;
    for (int i = 0; i < std::ssize(stadiumNodeItems) && i < std::ssize(m_stadiumDefinitions); ++i) {
        const auto record = data->GetStadiumData(m_stadiumDefinitions[i].m_id);
        // Cards that lack a dictionary or a record are passed over, so a highlighted index is sure
        // to have a dictionary.
        if (!stadiumNodeItems[i] || !stadiumNodeItems[i]->m_dd || !record) continue;
        stadiumNodeItems[i]->m_stadiumData = record;
        SetCardVariables(i, m_stadiumDefinitions[i], *record, canAfford);
        if (!record->IsLocked) highlighted = i;
    }
    if (highlighted >= 0) stadiumNodeItems[highlighted]->m_dd->SetVariable("highlight_play", true);
    UpdateScaling(viewingIndex);
}

// The caller must have checked that the player's data, the card and its dictionary exist; they are
// used here without a test.
void StadiumsModeScreen::SetCardVariables(int index, const Definition& definition, StadiumData& record,
                                          bool canAfford) {
    const auto data = StadiumsData();
    UIDataDictionary& dd = *stadiumNodeItems[index]->m_dd;
    const float progress = Progress(record.Trophies, definition.m_trophyCap);
    // The same for every card: it tells whether the mode is open to the player, while is_unlocked
    // speaks for the single stadium.
    const bool isStadiumsOpen =
        PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::Stadiums) ||
        PlayerData::Instance()->HasCompletedSeason2Ftue();
    // The flags for a new unlock and for the highlight start at false on each refresh and are
    // raised afterwards by UnlockSpecificStadium and RefreshUI. The unlock amount is what is still
    // missing: 200 needed with 150 owned gives 50, and 210 owned gives 0. With fuel turned off the
    // card counts as affordable whatever the fuel is.
    dd.SetVariables(
        {{"id", definition.m_id},
         {"name", definition.m_name},
         {"stadium_power_range", definition.m_powerDescription},
         {"entry_cost", definition.m_match_wager},
         {"cost_type", static_cast<int>(eResourceType::cash)},
         {"has_entry_cost", UsesFuel()},
         {"fuel_cost", 1},
         {"can_afford", UsesFuel() ? canAfford : true},
         {"current_trophies", std::to_string(record.Trophies) + "/" + std::to_string(definition.m_trophyCap)},
         {"trophy_progress", progress},
         {"trophy_progress_sampled", progress},
         {"win_trophy_count", definition.m_winTrophies},
         {"loss_trophy_count", definition.m_lossTrophies},
         {"max_trophies", definition.m_trophyCap},
         {"total_trophies", data->TotalTrophies()},
         {"stadium_rules", definition.GenerateRulesList()},
         {"completion_rewards", RewardsValue(definition.m_completionRewards)},
         {"win_rewards", RewardsValue(definition.m_winRewards)},
         {"trophy_unlock_amount", std::max(0, definition.m_trophiesToUnlock - data->TotalTrophies())},
         {"is_current", index == playerCurrentStadiumIndex},
         {"is_unlocked", UnlockedState(definition, record)},
         {"is_newly_unlocked", false},
         {"highlight_play", false},
         {"has_completion_collect", record.IsCompleted && !record.CompletionRewardsCollected},
         {"stadium_unlock_state", isStadiumsOpen ? "unlocked" : "locked"}});
    if (const auto groupDd = stadiumNodeItems[index]->ProgressGroupDictionary())
        groupDd->SetVariable("update_status", false);
}

// The result is of mixed type: the text COLLECT when rewards wait, otherwise a boolean. Until the
// post-match record has been shown, a stadium opened by that match is reported as locked, so that
// its unlock can still be played.
Value StadiumsModeScreen::UnlockedState(const Definition& definition, const StadiumData& record) const {
    const bool canCollect = record.IsCompleted && !record.CompletionRewardsCollected;
    const Value asShown = canCollect ? Value("COLLECT") : Value(!record.IsLocked);
    StadiumMatchPostGameData* postMatch = PostMatchRecord();
    if (!postMatch || postMatch->HasBeenShown) return asShown;
    if (postMatch->NewlyUnlockedStadiumId == definition.m_id) return false;
    const int total = StadiumsData()->TotalTrophies();
    const int threshold = definition.m_trophiesToUnlock;
    // True when this match crossed the threshold. For 200 needed and 210 owned, a change of 15
    // means 195 before the match, so the stadium is new; a change of 5 means 205 before, so it was
    // open already.
    if (total >= threshold && total - postMatch->TrophyChange < threshold && !record.IsLocked) {
        // Keeps the first stadium found. Although the method is const, this writes to the
        // manager's shared record.
        if (postMatch->NewlyUnlockedStadiumId.empty()) postMatch->NewlyUnlockedStadiumId = definition.m_id;
        return false;
    }
    return asShown;
}

// Sleeps until fuel is back, asking again after each wait, as GetFuel writes the remaining time
// into waitTime.
Routine StadiumsModeScreen::RefreshFuelCost(float waitTime) {
    for (;;) {
        // The fraction is dropped: 12.7 sleeps for 12 seconds and asks again, and the last 0.7 is
        // spent checking frame by frame.
        const auto whole = static_cast<int>(waitTime);
        if (whole > 0) {
            co_await WaitSeconds(whole);
        } else {
            co_await NextFrame();
        }
        // Fetched anew after each wait, because the player's data may have gone in the meantime.
        const auto data = StadiumsData();
        if (!data) co_return;
        if (data->GetFuel(waitTime) > 0) break;
    }
    // Changes this one variable instead of running a full refresh, which would stop this very
    // routine and reset the unlock flags.
    for (const auto& item : stadiumNodeItems)
        if (item && item->m_dd) item->m_dd->SetVariable("can_afford", true);
    m_refreshFuelCo = {};
}

// An index that matches no card shrinks them all to the side scale.
void StadiumsModeScreen::UpdateScaling(int focusedItem) {
    for (int i = 0; i < std::ssize(stadiumNodeItems); ++i) {
        const auto& item = stadiumNodeItems[i];
        if (!item || !item->m_scalePivotTransform) continue;
        if (item->m_dd) item->m_dd->SetVariable("is_focused", i == focusedItem);
        const auto pivot = item->m_scalePivotTransform->GetSceneObject();
        const auto tween = pivot->GetOrAddComponent<TweenScale>();
        // Starts from the scale the card has now, so a tween cut short by a new focus goes on
        // without a jump.
        tween->m_from = item->m_scalePivotTransform->LocalScale();
        tween->m_to = Vector3(i == focusedItem ? centerScale : sideScale);
        tween->m_duration = scrollDuration;
        tween->m_curve = scrollCurve;
        tween->Play(true);
    }
}

// Picks in order: the stadium of a match whose results have not been shown, the stored new unlock,
// then the last unlocked one. Index 0 is the fallback when none of these applies.
int StadiumsModeScreen::GetDefaultFocusedStadiumIndex() const {
    const auto data = StadiumsData();
    if (!data) return 0;
    const auto manager = StadiumPostMatchManager::Instance();
    const StadiumMatchPostGameData* postMatch = manager ? &manager->PostGameData() : nullptr;
    if (postMatch && !postMatch->HasBeenShown && !postMatch->StadiumId.empty()) {
        if (const int index = IndexOf(postMatch->StadiumId); index >= 0) return index;
    }
    const std::string newlyUnlocked = KW::PerPlayerPrefs::GetString(kNewlyUnlockedKey);
    // The stored unlock waits while an unseen match result still has an unlock or a trophy change
    // to present.
    const bool postMatchDone = !postMatch || postMatch->HasBeenShown ||
                               (postMatch->NewlyUnlockedStadiumId.empty() && postMatch->TrophyChange == 0);
    if (!newlyUnlocked.empty() && postMatchDone) {
        if (const int index = IndexOf(newlyUnlocked); index >= 0) {
            // Emptied when used, so the unlock draws the focus once and later visits fall through
            // to the last unlocked stadium.
            KW::PerPlayerPrefs::SetString(kNewlyUnlockedKey, "");
            return index;
        }
    }
    int last = 0;
    for (int i = 0; i < std::ssize(m_stadiumDefinitions); ++i) {
        const auto record = data->GetStadiumData(m_stadiumDefinitions[i].m_id);
        if (record && !record->IsLocked) last = i;
    }
    return last;
}

// Scrolling.

void StadiumsModeScreen::OnPreviousClicked() {
    if (m_focusLockedByRewards || isScrolling || stadiumNodeItems.empty()) return;
    if (viewingIndex > 0) ScrollTo(viewingIndex - 1);
}

void StadiumsModeScreen::OnNextClicked() {
    if (m_focusLockedByRewards || isScrolling || stadiumNodeItems.empty()) return;
    if (viewingIndex < std::ssize(stadiumNodeItems) - 1) ScrollTo(viewingIndex + 1);
}

// Goes through the button handlers, so their checks for a running scroll and for the ends of the
// row apply to swipes too. Other values do nothing.
void StadiumsModeScreen::SwipeSelector(int direction) {
    if (m_focusLockedByRewards) return;
    if (direction == 1) OnPreviousClicked();
    if (direction == -1) OnNextClicked();
}

void StadiumsModeScreen::OnStadiumItemClicked(const std::string& stadiumId) {
    if (isScrolling) return;
    const int index = IndexOf(stadiumId);
    if (index >= 0 && index != viewingIndex) ScrollTo(index);
}

void StadiumsModeScreen::OnStadiumPromptClicked() {
    if (isScrolling) return;
    // An index of -1 means that no current stadium is known, so there is nowhere to go.
    if (playerCurrentStadiumIndex >= 0 && playerCurrentStadiumIndex != viewingIndex)
        ScrollTo(playerCurrentStadiumIndex);
}

void StadiumsModeScreen::ScrollTo(int index) {
    // Must be set before the routine starts, which reads the target from here and not from a
    // parameter.
    viewingIndex = index;
    StartRoutine(AnimatedScroll());
}

// Moves the content along the curve, then hands over to the scroll view through SnapTo for the
// exact resting place. The flag raised here makes the buttons, card taps and prompt ignore input
// until the move is done.
Routine StadiumsModeScreen::AnimatedScroll() {
    isScrolling = true;
    UpdateScaling(viewingIndex);
    const bool valid = viewingIndex >= 0 && viewingIndex < std::ssize(instantiatedStadiumItems);
    const auto card =
        valid ? instantiatedStadiumItems[viewingIndex]->GetTransform().As<RectTransform>() : Handle<RectTransform>();
    if (!card || !stadiumButtonsContainer || !scrollRect) {
        // Without this reset an unusable target would leave the carousel refusing input.
        isScrolling = false;
        co_return;
    }
    const Vector2 start = stadiumButtonsContainer->AnchoredPosition();
    // The layout is brought up to date before the target is measured, as the target depends on
    // where the card lies.
    LayoutRebuilder::ForceRebuildImmediate(*stadiumButtonsContainer);
    const Vector2 end = DD_ScrollToElementBase::GetTargetScrollPos(*scrollRect, *card);
    // Ends any momentum left from a drag, which would otherwise pull against the positions set
    // below.
    scrollRect->StopMovement();
    float elapsed = 0;
    while (elapsed < scrollDuration) {
        co_await NextFrame();
        if (!stadiumButtonsContainer) co_return;
        elapsed += Time::DeltaTime();
        // The elapsed share is capped at 1, so a long last frame ends on the curve's end. At 0.15
        // of 0.3 seconds the curve is read at 0.5; if it returns 0.5, a move from 0 to -600 stands
        // at -300.
        const float t = std::clamp(scrollCurve.Evaluate(std::min(1.0f, elapsed / scrollDuration)), 0.0f, 1.0f);
        stadiumButtonsContainer->SetAnchoredPosition(start + (end - start) * t);
    }
    StartRoutine(SnapTo(viewingIndex));
    isScrolling = false;
}

Routine StadiumsModeScreen::SnapTo(int index) {
    if (!scrollRect || !stadiumButtonsContainer) {
        Log::Error(Format("StadiumsModeScreen: cannot snap: scroll view {0}, content {1}",
                          scrollRect ? "present" : "missing", stadiumButtonsContainer ? "present" : "missing"),
                   this);
        co_return;
    }
    co_await NextFrame();
    // Checked again because the scroll view may have gone during the wait.
    if (!scrollRect) co_return;
    LayoutRebuilder::ForceRebuildImmediate(*stadiumButtonsContainer);
    scrollRect->velocity = {1, 0};
    scrollRect->StartLerping(index);
}

Routine StadiumsModeScreen::ImmediateScroll() {
    UpdateScaling(viewingIndex);
    if (viewingIndex >= 0 && viewingIndex < std::ssize(instantiatedStadiumItems) &&
        instantiatedStadiumItems[viewingIndex]->GetTransform().As<RectTransform>())
        co_await SnapTo(viewingIndex);
    if (!scrollRect) co_return;
    // The listener goes on after the snap has been started, so changes of the centre before that
    // do not overwrite viewingIndex. Removing it first keeps a single one across repeated calls.
    scrollRect->m_onNewItemClosestToCenter.Remove(this);
    scrollRect->m_onNewItemClosestToCenter.Add(this, &StadiumsModeScreen::OnNewItemClosestToCenter);
}

// Starts the content at its origin and gives the layout a moment to settle before snapping.
// PadContent, started with the cards, sets the side padding in the meantime.
Routine StadiumsModeScreen::InitialScroll() {
    co_await NextFrame();
    if (stadiumButtonsContainer) stadiumButtonsContainer->SetAnchoredPosition({0, 0});
    co_await WaitSeconds(kInitialScrollDelay);
    co_await ImmediateScroll();
    // Drops the handle, so the routine no longer counts as pending.
    m_initialScrollCoroutine = {};
}

void StadiumsModeScreen::FocusStadiumImmediate(const std::string& stadiumId) {
    const int index = IndexOf(stadiumId);
    // An unknown id leaves the focus where it was.
    if (index < 0) return;
    viewingIndex = index;
    StartRoutine(ImmediateScroll());
}

// The lock goes up first, so that centre changes caused by the snap cannot move the focus. The
// initial scroll is stopped because it would put the content back at its origin. The lock stays
// until EndRewardsFocus.
void StadiumsModeScreen::BeginRewardsFocus(const std::string& stadiumId) {
    m_focusLockedByRewards = true;
    std::exchange(m_initialScrollCoroutine, {}).Stop();
    FocusStadiumImmediate(stadiumId);
}

// Lets a drag by hand move the focus, as the scroll view reports the card nearest the centre. The
// amount shows 0 until Update works out the new one.
void StadiumsModeScreen::OnNewItemClosestToCenter(int index) {
    if (m_focusLockedByRewards) return;
    if (index >= 0 && index < std::ssize(stadiumNodeItems)) viewingIndex = index;
    UpdateScaling(index);
    m_showTrophiesForNextStadium = true;
    if (gamehub_dd) gamehub_dd->SetVariable("trophy_unlock_amount", 0);
}

// Shows what the stadium after the centred one still needs: 200 required with 150 owned gives 50.
// The last card, or a next stadium already unlocked, gives 0. The early returns leave the flag up,
// so Update tries again.
void StadiumsModeScreen::UpdateGameHubTrophyUnlockAmount() {
    const auto data = StadiumsData();
    if (!scrollRect || scrollRect->IsDragging() || !gamehub_dd || !data) return;
    const int closest = scrollRect->ClosestIndex();
    if (closest < 0 || closest >= std::ssize(m_stadiumDefinitions)) return;
    int amount = 0;
    if (closest + 1 < std::ssize(m_stadiumDefinitions)) {
        const Definition& next = m_stadiumDefinitions[closest + 1];
        const auto record = data->GetStadiumData(next.m_id);
        // A stadium without a record counts as locked.
        if (!record || record->IsLocked) amount = std::max(0, next.m_trophiesToUnlock - data->TotalTrophies());
    }
    gamehub_dd->SetVariable("trophy_unlock_amount", amount);
    UpdateStadiumPrompts();
    m_showTrophiesForNextStadium = false;
}

void StadiumsModeScreen::UpdateStadiumPrompts() {
    if (!gamehub_dd) return;
    UIDataDictionary& dd = *gamehub_dd;
    if (playerCurrentStadiumIndex < 0) return ResetPrompts();
    // Positive when the view is to the right of the current stadium, so the prompt pointing back
    // belongs on the left.
    const int d = viewingIndex - playerCurrentStadiumIndex;
    if (d == 0) return ResetPrompts();
    const bool left = PromptShown(dd, "show_stadium_prompt_left");
    const bool right = PromptShown(dd, "show_stadium_prompt_right");
    // A prompt appears past the distance but stays until the current stadium is reached. With the
    // current one at 2, viewing 6 gives 4 and shows the left prompt; going back to 4 gives 2 and
    // keeps it; at 2 it is cleared. Viewing 4 with no prompt up shows none.
    if (d > kPromptDistance || (d >= 1 && left)) {
        dd.SetVariables({{"show_stadium_prompt_left", true}, {"show_stadium_prompt_right", false}});
    } else if (d < -kPromptDistance || (d < 0 && right)) {
        dd.SetVariables({{"show_stadium_prompt_left", false}, {"show_stadium_prompt_right", true}});
    }
    // Counted from 1 for display: index 2 is shown as 3.
    dd.SetVariable("stadium_num", playerCurrentStadiumIndex + 1);
}

// Unlocks.

Handle<StadiumsModeNodeItem> StadiumsModeScreen::GetStadiumNodeItem(const std::string& stadiumId) const {
    for (const auto& item : stadiumNodeItems)
        if (item && item->m_stadiumId == stadiumId) return item;
    return {};
}

// Lasts until the next refresh, which writes the plain locked or unlocked state over it.
void StadiumsModeScreen::UnlockStadiums() {
    for (const auto& item : stadiumNodeItems)
        if (item && item->m_dd) item->m_dd->SetVariable("stadium_unlock_state", "new_unlocked");
}

void StadiumsModeScreen::UnlockSpecificStadium(const std::string& stadiumId) {
    const auto item = GetStadiumNodeItem(stadiumId);
    if (!item || !item->m_dd) return;
    item->m_dd->SetVariables({{"is_newly_unlocked", true}, {"stadium_unlock_state", "new_unlocked"}});
    if (StadiumMatchPostGameData* postMatch = PostMatchRecord();
        postMatch && postMatch->NewlyUnlockedStadiumId == stadiumId)
        postMatch->HasBeenShown = true;
    StartRoutine(FinishUnlock(stadiumId));
}

// Takes the id by value, since the caller's string may be gone before the wait is over.
Routine StadiumsModeScreen::FinishUnlock(std::string stadiumId) {
    co_await WaitSeconds(kUnlockSeconds);
    // Looked up again after the wait, because the cards may have been rebuilt or removed.
    const auto item = GetStadiumNodeItem(stadiumId);
    if (!item || !item->m_dd) co_return;
    // Writes the settled state directly, so the card ends up unlocked without needing another
    // refresh.
    item->m_dd->SetVariables({{"is_newly_unlocked", false},
                              {"is_unlocked", true},
                              {"trophy_unlock_amount", 0},
                              {"stadium_unlock_state", "unlocked"}});
}

}  // namespace Brim
