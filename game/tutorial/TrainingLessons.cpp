// The training lessons: the training pack from the shop, then a level-up and a rank-up of one card, which follow one
// another; and minting, in three pictures.

#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/reveal/RevealFootballPackScreen.h"
#include "game/ui/shell/dialogs/Generic3ImageTutorialDialog.h"
#include "game/ui/shop/ShopScreen.h"
#include "game/ui/training/TrainPlayerInventoryScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;
using eState = eTrainingSlotState;

constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kShopLayer = "ShopScreenLayer";
constexpr const char* kSlotLayer = "TrainPlayerSlotScreenLayer";
constexpr const char* kPickerLayer = "TrainPlayerInventoryScreenLayer";
constexpr const char* kTrainLayer = "TrainPlayerScreenLayer";
constexpr const char* kTopBarLayer = "TopBarLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

/// A training whose time is up counts as ready, before the server is asked to settle it.
eState FirstSlotState() {
    const auto slot = PlayerData::GetTrainingData()->GetTrainingSlotData(0);
    // A missing slot reads as locked, which sends the rank-up lesson down its path of picking a
    // card afresh.
    if (!slot) return eState::Locked;
    // With a finish time of 1000, a clock at 999 still gives InProgress, while 1000 or later gives
    // RewardsReady. The stored state isn't changed, only the answer.
    if (slot->m_state == eState::InProgress && slot->m_finishTs <= KW::SyncedTime::GetCurrentTimeInSeconds())
        return eState::RewardsReady;
    return slot->m_state;
}

void LiftBlocking() {
    // Does nothing when no overlay exists, so callers needn't check first.
    if (const auto overlay = TutorialOverlay::Instance()) overlay->Deactivate(true);
}

/// Holds the screen under a darkened overlay until the first slot's training has finished.
Routine UntilFirstSlotReady() {
    // A slot that is already ready returns at once, without darkening the screen for a moment.
    if (FirstSlotState() == eState::RewardsReady) co_return;
    Manager().InitBlocking(true);
    while (FirstSlotState() != eState::RewardsReady) co_await NextFrame();
    // The blocking overlay has to be taken down by code, as nothing the player does ends it here.
    // The wait after it lets the overlay finish before the caller raises its next prompt.
    LiftBlocking();
    co_await Overlay();
}

/// After a collect: until the server has raised the card and the slot shows it.
Routine UntilFirstSlotCollected() {
    // Both states are waited out because FirstSlotState reports an elapsed InProgress slot as
    // RewardsReady. Testing for one alone could end the wait before the collect has been settled.
    Manager().InitBlocking(true);
    while (FirstSlotState() == eState::RewardsReady || FirstSlotState() == eState::InProgress) co_await NextFrame();
    // The data changes first; the extra second keeps the player held a little longer before the
    // next prompt may point at the slot.
    co_await WaitSeconds(1);
    LiftBlocking();
    co_await Overlay();
}

// The chained lessons pass little to one another directly. What carries over is stored state: the
// fodder ids in the player's preferences, and the first training slot, whose state the rank-up
// reads to choose its path.
class TrainingLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::TrainingCollectPack, [this] { return CollectPack(); });
        manager.RegisterLesson(eLesson::TrainingLevelUp, [this] { return LevelUp(); });
        manager.RegisterLesson(eLesson::TrainingRankUp, [this] { return RankUp(); });
        manager.RegisterLesson(eLesson::TrainingMint, [this] { return Mint(); });
    }

private:
    static void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }
    // Judged by whether the older upgrade lesson is done. It selects wording and log names, and
    // never changes the order of steps.
    static bool ReturningPlayer() { return Manager().IsLessonDone(eLesson::UpgradePlayer); }
    // The button must both be registered as a target and be active in the scene, since a target
    // can exist while its object is still hidden.
    static bool CollectShown(const std::string& revealLayer) {
        const auto collect = Manager().GetTutorialMaskTarget(revealLayer, "collect_button", true);
        return collect && collect->GetSceneObject()->ActiveInHierarchy();
    }

    /// The training pack, free from the shop; its cards are what the level-up then feeds on.
    Routine CollectPack() {
        // Lets an overlay left from before close first, so the introduction doesn't go up over it.
        co_await Overlay();
        Manager().InitNoTarget(
            ReturningPlayer() ? "TrainingCollectPack_ReturningPlayerIntroduction" : "TrainingCollectPack_Introduction",
            true);
        co_await Overlay();
        Log(1, "Intro");
        Manager().InitInteractive(kHubLayer, "gamehub_shop", "TrainingCollectPack_GoToShop", true);
        co_await Arrived("ShopScreen");
        Log(2, "GoToShop");
        // Navigation by the top bar stays off until the reveal screen has gone. A new early exit
        // between here and that point would have to turn it on again.
        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, false, false);
        // May be null. The steps that use it each test it, so the lesson still runs with a default
        // reveal screen and without a jump to the pack's tab.
        const Ref<PackData> pack = PackParams::Instance()->m_trainingLevelRankPack;
        if (const auto shop = FEScreenManager::Instance()->GetComponentOnScreen<ShopScreen>("ShopScreen"); shop && pack)
            shop->TabClicked(pack->Tab(), pack);
        co_await NextFrame();
        Manager().InitNoTarget("TrainingCollectPack_LookAtTutorialPack", true);
        co_await Overlay();
        Log(3, "HighlightPack");
        // The target's name is built from the pack's id, so a pack with the id "starter" would be
        // looked up as "pack_starter".
        Manager().InitInteractive(kShopLayer, "pack_" + (pack ? pack->m_id : std::string()), "", true, true);
        const std::string revealScreen =
            pack ? TutorialManager::GetRevealScreenName(*pack) : "RevealFootballPackScreen";
        // The layer is the screen's name with a suffix: "RevealFootballPackScreen" gives
        // "RevealFootballPackScreenLayer".
        const std::string revealLayer = revealScreen + "Layer";
        // Arrival at the reveal is the sign that the pack was bought, so the prompt's closing
        // isn't awaited here.
        co_await Arrived(revealScreen);
        Log(4, "PackBought");
        // The cards turn by themselves or at a tap. Once the last has turned, a darkened overlay holds the player until
        // the collect button may be pointed at.
        if (const auto reveal =
                FEScreenManager::Instance()->GetComponentOnScreen<RevealFootballPackScreen>(revealScreen, false)) {
            while (reveal && !reveal->Finished) co_await NextFrame();
            // Raised only after the last card has turned, because it would otherwise block the
            // taps that turn the cards. Both loops also end if the screen closes, so the overlay
            // can't be left waiting on a dead handle.
            Manager().InitBlocking(true);
            while (reveal && !reveal->CanCollect) co_await NextFrame();
            LiftBlocking();
        } else {
            while (!CollectShown(revealLayer)) co_await NextFrame();
        }
        co_await Overlay();
        Log(5, "Collect");
        Manager().InitOptionalInteractive(revealLayer, "collect_button", "TrainingCollectPack_PackOpened", true);
        // The prompt is optional, so the lesson goes on when the screen has gone and not when the
        // prompt closes.
        co_await Gone(revealScreen);
        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, true, true);
        Log(6, "End");
        // This guide is ended before the next lesson starts; keep that order wherever lessons are
        // chained.
        Manager().EndGuide(false);
        Manager().StartLesson(eLesson::TrainingLevelUp, false);
    }

    /// One card trained on the cards of the pack, as far as they take it.
    Routine LevelUp() {
        // From the shop, where the pack was opened, the player goes back to the hub himself.
        co_await Arrived("GameHUBScreen");
        co_await Manager().ShowGameHubFeatureUnlock(eUnlockableFeature::Training);
        Manager().InitInteractive(kHubLayer, "gamehub_training", "", true);
        Log(1, "TravelToTrainingGrounds");
        co_await Arrived("TrainPlayerSlotScreen");
        Manager().InitInteractive(kSlotLayer, "training_slot_0", "", true);
        Log(2, "SelectSlot");
        co_await Arrived("TrainPlayerInventoryScreen");
        // One more frame passes after arrival before the prompt looks for the picker's first
        // widget.
        co_await NextFrame();
        Manager().InitInteractive(kPickerLayer, "train_player_inventory_widget_0", "", true);
        Log(3, "SelectPlayer");
        co_await Overlay();
        // The code itself selects the lesson's card once the prompt has closed, so the steps that
        // follow work on TutorialPlayer. If the picker has gone, the selection is skipped.
        if (const auto picker = FEScreenManager::Instance()->GetComponentOnScreen<TrainPlayerInventoryScreen>(
                "TrainPlayerInventoryScreen"))
            picker->OnPlayerSelected(picker->TutorialPlayer());
        Manager().InitInteractive(kPickerLayer, "train_player_inventory_level_up", "", true);
        Log(4, "SelectLevelUp");
        co_await Arrived("TrainPlayerScreen");
        Manager().InitNoTarget("TrainingLevelUp_ExplainTrainPlayerScreen", true);
        Log(5, "ExplainTrainPlayerScreen");
        co_await Overlay();
        // Without the pack's cards there is nothing set aside for the lesson to feed him.
        std::vector<std::string> fodder;
        // Only tested for being empty. The ids aren't handed to the screen from here; the prompts
        // below point at its first food item.
        KW::PerPlayerPrefs::GetStringList("training_ftue_fodder_ids", fodder);
        if (fodder.empty()) {
            Manager().InitNoTarget("TrainingLevelUp_NoPlayersFoundOfframp", true);
            co_await Overlay();
            // Numbered past the normal last step, 10, so the log tells this ending from a
            // completed lesson. The rank-up lesson isn't started from here.
            Log(11, "NoPlayersFoundOfframp");
            co_return Manager().EndGuide(false);
        }
        Manager().InitInteractive(kTrainLayer, "train_player_food_item_0", "", true, true);
        Log(6, "SelectFeederItem");
        co_await Overlay();
        Manager().InitNoTarget("TrainingLevelUp_ExplainAutoTraining", true);
        Log(7, "ExplainAutoTraining");
        co_await Overlay();
        Manager().InitInteractive(kTrainLayer, "train_player_max_level", "", true);
        Log(8, "SelectMaxLevel");
        co_await Overlay();
        Manager().InitInteractive(kTrainLayer, "train_player_level_up", "", true);
        Log(9, "SelectLevelUp");
        // The return to the slot screen shows that the training was started, so the level-up
        // button's prompt needs no wait of its own before this.
        co_await Arrived("TrainPlayerSlotScreen");
        co_await Overlay();
        Manager().EndGuide(false);
        Log(10, "End");
        Manager().StartLesson(eLesson::TrainingRankUp, false);
    }

    /// The trained card, collected, trains again to its next rank on tokens.
    Routine RankUp() {
        // Coming straight from the level-up the slot screen is already up, and the trip through
        // the hub is skipped.
        if (!FEScreenManager::Instance()->IsLayerVisible(kSlotLayer)) {
            co_await Manager().ShowGameHubFeatureUnlock(eUnlockableFeature::Training);
            Manager().InitInteractive(kHubLayer, "gamehub_training", "", true);
            co_await Arrived("TrainPlayerSlotScreen");
        }
        Log(1, "Intro");
        // Read once, so the choice of path stays fixed even if the training finishes while the
        // lesson is waiting.
        const eState state = FirstSlotState();
        if (state == eState::Locked || state == eState::None) {
            Manager().InitInteractive(kSlotLayer, "training_slot_0", "", true);
            Log(2, "SelectSlot");
            co_await Arrived("TrainPlayerInventoryScreen");
            co_await NextFrame();
            Manager().InitInteractive(kPickerLayer, "train_player_inventory_widget_0", "", true);
            Log(3, "SelectPlayer");
            co_await Overlay();
            if (const auto picker = FEScreenManager::Instance()->GetComponentOnScreen<TrainPlayerInventoryScreen>(
                    "TrainPlayerInventoryScreen"))
                picker->OnPlayerSelected(picker->TutorialPlayer());
            Manager().InitInteractive(kPickerLayer, "train_player_inventory_rank_up", "", true);
            Log(3, "GoToRankUp");
        } else {
            // A slot in progress logs step 2 and waits, then collects. A slot already at
            // RewardsReady goes directly to the collect, and its log has no step 2.
            if (state != eState::RewardsReady) {
                Log(2, "WaitForRewardsStateLevelUp");
                co_await UntilFirstSlotReady();
            }
            Manager().InitInteractive(kSlotLayer, "train_player_slot_collect_0", "", true, true);
            Log(3, "CollectLevelUp");
            co_await Overlay();
            // The button to train again is pointed at only after the slot has left both its ready
            // and its running state.
            co_await UntilFirstSlotCollected();
            Manager().InitInteractive(kSlotLayer, "train_player_slot_train_again_0", "TrainingRankUp_TrainAgain", true);
            Log(4, "TrainAgain");
        }
        // Both paths meet here, with the card chosen afresh or carried over from the slot.
        co_await Arrived("TrainPlayerScreen");
        co_await NextFrame();
        Manager().InitInteractive(kTrainLayer, "train_player_food_item_0", "", true, true);
        Log(5, "SelectRankToken");
        co_await Overlay();
        // A picked tile holds no tokens yet; the maximum takes as many as the rank needs.
        Manager().InitInteractive(kTrainLayer, "train_player_max_level", "", true);
        co_await Overlay();
        Manager().InitInteractive(kTrainLayer, "train_player_rank_up", "", true);
        Log(6, "SelectRankUp");
        co_await Arrived("TrainPlayerSlotScreen");
        // A rank-up whose finish time has already passed counts as ready, so step 7 is logged only
        // when there is something to wait for.
        if (FirstSlotState() != eState::RewardsReady) {
            Log(7, "WaitForRewardsStateRankUp");
            co_await UntilFirstSlotReady();
        }
        Manager().InitInteractive(kSlotLayer, "train_player_slot_collect_0", "TrainingRankUp_CollectRankUp", true,
                                  true);
        Log(8, "CollectRankUp");
        co_await Overlay();
        co_await UntilFirstSlotCollected();
        // Kept in a variable so that the prompt and the logged name can't disagree.
        const bool returning = ReturningPlayer();
        Manager().InitNoTarget(
            returning ? "TrainingRankUp_ReturningPlayerEpilogue" : "TrainingPlayerRankUp_PlayStadiumsEpilogue", true);
        Log(9, returning ? "ReturningPlayerEpilogue" : "NewPlayerEpilogue");
        co_await Overlay();
        Manager().InitInteractive(kTopBarLayer, "back", "", false);
        Log(10, "BackToGameHub");
        co_await Overlay();
        Manager().EndGuide(false);
    }

    /// Minting, in three pictures.
    Routine Mint() {
        // A static value, set before the event so that it is in place when the dialog opens.
        Generic3ImageTutorialDialog::Id = "TrainingMint";
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_3_IMAGE_TUTORIAL", "overlay");
        Log(1, "TrainingMint");
        // The dialog must be seen to arrive first; a wait for its absence alone could pass before
        // it had opened.
        co_await Arrived(Generic3ImageTutorialDialog::SCREEN_NAME);
        co_await Gone(Generic3ImageTutorialDialog::SCREEN_NAME);
        Log(2, "End");
        Manager().EndGuide(false);
    }
};
ENGINE_REGISTER(TrainingLessons);

}  // namespace
}  // namespace Brim
