// The steps that lessons are made of: highlights, waits, step counts, and the ways to the hub.

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/config/client/TutorialParams.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/packs/PackData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/shell/hub/GameHUBScreen.h"
#include "game/ui/shell/navigation/QuickNav.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::FELayer;
using KW::Frontend::FEScreenManager;
using eClickMode = TutorialOverlay::eProcessClickMode;
using eLesson = TutorialManager::eLesson;

namespace {

constexpr const char* kTopBarLayer = "TopBarLayer";
constexpr const char* kQuickNavLayer = "QuickNavLayer";

// The -1 for a lesson outside the compulsory list goes into the analytics as it is.
int CompulsoryIndexOf(eLesson lesson) {
    const auto& lessons = TutorialManager::COMPULSORY_LESSONS;
    const auto found = std::ranges::find(lessons, lesson);
    return found == lessons.end() ? -1 : static_cast<int>(found - lessons.begin());
}

/// What the overlay draws for a target: its image, else its own invisible hit area, else its control's graphic.
Handle<Graphic> HighlightedGraphic(const TutorialMaskTarget& target) {
    if (const Handle<Image> image = target.Image()) return image;
    if (const auto graphic = target.GetComponent<Graphic>()) return graphic;
    // A button without a target graphic does not end the search, and the toggle is still tried.
    // When nothing is found the result is empty, and InitTarget then shows no prompt.
    if (const auto button = target.GetComponent<Button>(); button && button->TargetGraphic())
        return button->TargetGraphic();
    if (const auto toggle = target.GetComponent<Toggle>(); toggle && toggle->TargetGraphic())
        return toggle->TargetGraphic();
    return {};
}

/// The hub is the screen in front, which a prompt over it leaves so.
bool IsHubInFront() {
    const auto screens = FEScreenManager::Instance();
    const auto hub = screens->GetComponentOnScreen<KW::Frontend::FEScreen>("GameHUBScreen", false);
    // A hub that is still moving in or out does not count as in front, even if it has the focus.
    return hub && hub->HasFocus() && !screens->IsTransitioning("GameHUBScreen");
}

/// The words of a prompt that waits for a tap on a control but brings none of its own: they say what the control
/// does, by its name. A name that ends in an id, such as a pack's, a task's or a slot's, reads as the part before it.
std::string WordsForTapOn(const std::string& targetName) {
    // The first match ends the loop, so a longer prefix must stand before a shorter one that it
    // begins with. If "collect_" came before "collect_reward_", the name "collect_reward_7" would
    // be cut to "collect" instead of "collect_reward".
    constexpr std::string_view kNamesWithIds[] = {"pack_",
                                                  "collect_reward_",
                                                  "collect_",
                                                  "training_slot_",
                                                  "train_player_inventory_widget_",
                                                  "train_player_food_item_",
                                                  "train_player_slot_collect_"};
    std::string name = targetName;
    for (const std::string_view prefix : kNamesWithIds) {
        if (!name.starts_with(prefix)) continue;
        // The prefix is kept without its closing underscore: "pack_12" becomes "pack", and the
        // state below "Tap_pack".
        name = prefix.substr(0, prefix.size() - 1);
        break;
    }
    const std::string state = "Tap_" + name;
    // The text is looked up under "TEXT_Lesson_Tap_pack", but the state is returned without the
    // "TEXT_Lesson_" part. A control with no text of its own gets the general prompt, so a new
    // target works before its words are written.
    return KW::Frontend::Localization::Exists("TEXT_Lesson_" + state) ? state : "Tap_Any";
}

}  // namespace

// The other Init methods that take a target differ only in the two click modes they pass here. The
// target is looked up at the moment of the call, so a lesson must first wait until the layer holds
// it.
void TutorialManager::InitTarget(const std::string& root, const std::string& targetName, eClickMode background,
                                 eClickMode foreground, const std::string& uiState, bool switchActiveScreen,
                                 bool preferActiveGameObject) {
    const Handle<TutorialMaskTarget> target = GetTutorialMaskTarget(root, targetName, preferActiveGameObject);
    if (!target) return KW::Debug::LogError("Failed to find " + targetName + " under " + root);
    const Handle<Graphic> graphic = HighlightedGraphic(*target);
    if (!graphic) return;
    const Handle<TutorialOverlay> overlay = TutorialOverlay::Instance();
    if (!overlay) return;
    // Only this pair of modes, the one InitInteractive passes, leaves the player no way on but the
    // control, so only then is an empty uiState filled with words. For the other modes an empty
    // state reaches the overlay unchanged.
    const bool waitsForTap = foreground == eClickMode::PassThrough && background == eClickMode::Blocked;
    overlay->Init(target->GetTransform().As<RectTransform>(), graphic,
                  uiState.empty() && waitsForTap ? WordsForTapOn(targetName) : uiState, background, foreground,
                  switchActiveScreen);
    // The arrow's state joins the running lesson and the step now awaited. Once step 2 of Kicking
    // has been logged m_currentStep is 3, and the state is "Kicking_3". Renaming a lesson or
    // renumbering its steps therefore changes the state that is asked for.
    overlay->SetTutorialArrowState(fmt::format("{0}_{1}", EnumName(CurrentLesson()), m_currentStep));
}

void TutorialManager::InitInteractive(const std::string& root, const std::string& targetName,
                                      const std::string& uiState, bool switchActiveScreen,
                                      bool preferActiveGameObject) {
    InitTarget(root, targetName, eClickMode::Blocked, eClickMode::PassThrough, uiState, switchActiveScreen,
               preferActiveGameObject);
}

void TutorialManager::InitCloseOnAnyClick(const std::string& root, const std::string& targetName,
                                          const std::string& uiState, bool switchActiveScreen,
                                          bool preferActiveGameObject) {
    InitTarget(root, targetName, eClickMode::Close, eClickMode::Close, uiState, switchActiveScreen,
               preferActiveGameObject);
}

void TutorialManager::InitOptionalInteractive(const std::string& root, const std::string& targetName,
                                              const std::string& uiState, bool switchActiveScreen) {
    // preferActiveGameObject keeps its default of false here, so the first target of that name is
    // taken, active or not.
    InitTarget(root, targetName, eClickMode::Close, eClickMode::PassThrough, uiState, switchActiveScreen);
}

void TutorialManager::InitNoTarget(const std::string& uiState, bool darkenBackground) {
    const Handle<TutorialOverlay> overlay = TutorialOverlay::Instance();
    if (!overlay) return;
    overlay->InitNoTarget(uiState, darkenBackground);
    // Named as in InitTarget, so prompts with and without a target share one numbering of steps.
    overlay->SetTutorialArrowState(fmt::format("{0}_{1}", EnumName(CurrentLesson()), m_currentStep));
}

void TutorialManager::InitBlocking(bool darkenBackground) {
    if (const Handle<TutorialOverlay> overlay = TutorialOverlay::Instance()) overlay->InitBlocking(darkenBackground);
}

Handle<TutorialMaskTarget> TutorialManager::GetTutorialMaskTarget(const std::string& root,
                                                                  const std::string& targetName,
                                                                  bool preferActiveGameObject) {
    const auto screens = FEScreenManager::Instance();
    const Handle<FELayer> layer = screens ? screens->FindLayer(root, false) : Handle<FELayer>();
    if (!layer) return {};
    Handle<TutorialMaskTarget> first;
    // Several targets may bear the same name. Without the preference the first is returned even if
    // it is inactive. With it the first active one wins, and the first inactive one is kept as a
    // fallback: for inactive, active, active the second is returned, and for inactive, inactive
    // the first.
    for (const Handle<TutorialMaskTarget>& target : layer->GetComponentsInChildren<TutorialMaskTarget>(true)) {
        if (target->m_name != targetName) continue;
        if (!preferActiveGameObject || target->GetSceneObject()->ActiveInHierarchy()) return target;
        if (!first) first = target;
    }
    return first;
}

void TutorialManager::LogTutorialStep(int step, const std::string& name, bool isGuideCoroutine) {
    // The slot keeps its lesson after the routine has ended, so a step logged late still goes to
    // the last lesson started there.
    LogTutorialStep(SlotOf(isGuideCoroutine).lesson, step, name);
}

void TutorialManager::LogTutorialStep(eLesson lesson, int step, const std::string& name) {
    // Both slots share this one number, so a step logged by a contextual lesson also moves the
    // number that a compulsory prompt would use next.
    m_currentStep = step + 1;
    const std::string key = fmt::format("{0}_{1}", EnumName(lesson), step);
    // The stored count is read only the first time a step is logged since the map was last
    // cleared; after that the map leads. With 4 stored, the first call puts 5 in the map, in the
    // preferences and in the event, and the next call 6.
    auto [count, isNew] = m_substepCount.try_emplace({lesson, step}, 0);
    if (isNew) count->second = KW::PerPlayerPrefs::GetInt(key, 0);
    KW::PerPlayerPrefs::SetInt(key, ++count->second);
    KW::CoreAnalytics::Log("tutorial_step_completed", {{"lesson_index", CompulsoryIndexOf(lesson)},
                                                       {"lesson_name", EnumName(lesson)},
                                                       {"lesson_id", EnumName(lesson)},
                                                       {"substep_index", step},
                                                       {"substep_name", name},
                                                       {"lesson_count", count->second},
                                                       {"ftue_version_id", TutorialParams::Instance()->m_ftueVersion}});
}

bool TutorialManager::IsWaitingForTransitionFrom(const std::string& screenName) {
    const auto screens = FEScreenManager::Instance();
    // With no screen manager, or a screen it does not know, there is nothing to wait for.
    // IsWaitingForTransitionTo answers the opposite in the same case, since a screen that is yet
    // to be registered has not arrived.
    if (!screens || !screens->IsScreenRegistered(screenName)) return false;
    // One sign of the screen is enough to keep waiting: it is moving, or it is on either of the
    // two stacks.
    return screens->IsTransitioning(screenName) || screens->IsScreenOnDirtyStack(screenName) ||
           screens->IsScreenOnStack(screenName, false);
}

bool TutorialManager::IsWaitingForTransitionTo(const std::string& screenName) {
    const auto screens = FEScreenManager::Instance();
    if (!screens || !screens->IsScreenRegistered(screenName)) return true;
    // The screen has arrived only when it is on both stacks and at rest. This is not the negation
    // of IsWaitingForTransitionFrom: while the screen is moving both are true.
    return screens->IsTransitioning(screenName) || !screens->IsScreenOnDirtyStack(screenName) ||
           !screens->IsScreenOnStack(screenName, false);
}

bool TutorialManager::IsTutorialScreenActive() {
    const auto screens = FEScreenManager::Instance();
    // A transition of any screen counts here, not just the overlay's.
    return screens && (screens->IsScreenOnDirtyStack(TutorialOverlay::SCREEN_NAME) || screens->IsTransitioning());
}

std::string TutorialManager::GetRevealScreenName(const PackData& pack) {
    using eRevealType = PackData::eRevealType;
    switch (pack.RevealType()) {
        case eRevealType::football:
        case eRevealType::crate:
        case eRevealType::sticker:
        case eRevealType::box: return "RevealFootballPackScreen";
        case eRevealType::safe_drop: return "RevealSafeDropScreen";
        case eRevealType::ball_pass:
        case eRevealType::generic: return "RevealBallPassScreen";
        default: break;
    }
    Engine::Log::Error(Engine::Format("{0} not implemented for tutorial", Engine::EnumName(pack.RevealType())));
    return {};
}

void TutorialManager::ToggleTopBarNavigation(const std::string& topBarLayer, bool isBackEnabled, bool isHomeEnabled) {
    const auto screens = FEScreenManager::Instance();
    // An empty name selects the usual top bar, while a screen with a bar of its own passes that
    // layer's name.
    const Handle<FELayer> layer = screens->FindLayer(topBarLayer.empty() ? kTopBarLayer : topBarLayer);
    if (!layer) return;
    // Both variables are set together, so a caller that wants to change one must also pass the
    // value that the other should keep.
    if (const auto dd = layer->GetComponent<KW::Frontend::UIDataDictionary>())
        dd->SetVariables({{"is_back_enabled", isBackEnabled}, {"is_home_enabled", isHomeEnabled}});
}

Routine TutorialManager::BootEvent(bool inGame, bool resetGameModeSetup, bool highlightQuickNav) {
    const Handle<GameManager> game = GameManager::Instance();
    const auto flow = FEFlowController::Instance();
    const std::string event = inGame ? "ON_GAME" : "ON_LOGGED_IN";
    // From Boot the event alone is enough. The flow is rebooted only to leave a match or to enter
    // one. When the player is already out of a match and the hub is wanted, neither branch runs
    // and only the waits below apply.
    if (game->GameState() == eGameState::Boot) {
        flow->SendFlowEvent(event);
    } else if (game->GameState() == eGameState::InGame || inGame) {
        // The setup is cleared before the reboot, so that the flow does not start again with the
        // choices of the last match.
        if (resetGameModeSetup) InGameModeSetup::Current().Clear();
        flow->Reboot();
        flow->SendFlowEvent(event);
    }
    // Loading must first be seen to begin. Straight after the event it may not have started, and
    // the second wait alone could then end at once on a match that is about to go. The hub waits
    // further down do not apply to a match.
    if (inGame) {
        while (!game->IsLoading()) co_await NextFrame();
        while (game->IsLoading() || !Game::Instance()) co_await NextFrame();
        co_return;
    }
    // The way home is the quick navigation's menu, beside the top bar, which a lesson keeps shut unless it opens it
    // for the player: started over another screen, the lesson shows the way by the menu and waits for the hub.
    if (highlightQuickNav && FEScreenManager::Instance()->IsLayerVisible(kQuickNavLayer)) co_await LeadHomeByMenu();
    while (IsWaitingForTransitionTo("GameHUBScreen")) co_await NextFrame();
}

Routine TutorialManager::LeadHomeByMenu() {
    const Handle<QuickNav> menu = QuickNav::Instance();
    // Without the menu there is no way to show, so this returns at once; BootEvent still waits for
    // the hub after it.
    if (!menu) co_return;
    // A hub that is already on its way counts as home, so that a prompt does not keep waiting for
    // a tap the player no longer needs to make.
    const auto isHome = [] { return IsHubInFront() || FEScreenManager::Instance()->IsTransitioning("GameHUBScreen"); };
    while (FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();
    // Asked only after all transitions have ended, because a screen seen halfway through one would
    // give the wrong answer.
    if (IsHubInFront()) co_return;
    // The menu is told of the lesson before the prompt that asks for a tap on it, and is released
    // below once the waits are over.
    menu->SetTutorialRequiresQuicknav(true);
    InitInteractive(kQuickNavLayer, "home", "GoHome_OpenMenu", false);
    // The wait also ends if the menu goes away or the player gets home by another way. The handle
    // is captured by value and tested each time, as the menu may be destroyed between frames.
    co_await WaitUntil([menu, isHome] { return !menu || menu->IsOpen() || isHome(); });
    // The second prompt points at an entry inside the open menu, so it is skipped when the menu is
    // gone or the hub is already coming.
    if (menu && !isHome()) {
        InitInteractive(kQuickNavLayer, "quicknav_home", "GoHome_Home", false);
        co_await WaitUntil(isHome);
    }
    // The menu is tested again because it may have gone during the last wait.
    if (menu) menu->SetTutorialRequiresQuicknav(false);
    while (IsWaitingForTransitionTo("GameHUBScreen")) co_await NextFrame();
}

Routine TutorialManager::ShowGameHubFeatureUnlock(eUnlockableFeature feature) {
    // The overlay goes up before the pause, so taps are held off while the player waits for the
    // unlock.
    InitBlocking(false);
    co_await WaitSeconds(1);
    const auto screens = FEScreenManager::Instance();
    // The hub is looked up after the pause, since it may have changed meanwhile; if it is not on
    // screen nothing is unlocked. The routine ends right after this call and does not wait for
    // what the hub then shows.
    if (const auto hub = screens->GetComponentOnScreen<GameHUBScreen>("GameHUBScreen")) hub->UnlockFeature(feature);
}

}  // namespace Brim
