// The lessons of the quick match's map, which point at a reward that is ready and collect it.

#include "engine/core/Type.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/saga/SagaMapPanel.h"
#include "game/ui/modes/saga/SagaMapWidgets.h"

namespace Brim {
namespace {

using namespace Engine;
using eLesson = PlayerTutorial::eLesson;
using KW::Frontend::FEScreenManager;

constexpr const char* kQuickMatchLayer = "QuickMatchScreenLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

/// The widget of the first reward on the map that can be collected, if the map is on screen.
Handle<SagaMapRewardNodeWidget> FirstReadyReward() {
    const auto panel = FEScreenManager::Instance()->GetComponentOnScreen<SagaMapPanel>("QuickMatchScreen", false);
    if (!panel || !PlayerData::Instance()) return {};
    const auto& nodes = PlayerData::GetQuickMatchData()->Map()->Nodes();
    for (std::size_t index = 0; index < nodes.size() && index < panel->Nodes().size(); ++index) {
        if (nodes[index]->NodeType == SagaMapData::eNodeType::reward && nodes[index]->IsReady())
            return panel->Nodes()[index].As<SagaMapRewardNodeWidget>();
    }
    return {};
}

class QuickPlayLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::QuickPlayExplainRewardNode, [] { return QuickPlayExplainRewardNode(); });
        manager.RegisterLesson(eLesson::QuickPlayExplainRewardNodeRepeatable,
                               [] { return QuickPlayExplainRewardNodeRepeatable(); });
        manager.RegisterLesson(eLesson::QuickPlayExplainTaskNode, [] { return QuickPlayExplainTaskNode(); });
    }

private:
    /// Once, with a word on what the reward is.
    static Routine QuickPlayExplainRewardNode() {
        constexpr eLesson kLesson = eLesson::QuickPlayExplainRewardNode;
        co_await QuickPlayRewardNode(kLesson, "QuickPlay_ExplainRewardNode", "ExplainRewardNode");
        Manager().EndGuide(kLesson, true, false);
    }

    /// Whenever a reward waits while the player is new, without a word; it is never done.
    static Routine QuickPlayExplainRewardNodeRepeatable() {
        constexpr eLesson kLesson = eLesson::QuickPlayExplainRewardNodeRepeatable;
        co_await QuickPlayRewardNode(kLesson, "", "CollectRewardNode");
        Manager().EndGuide(kLesson, false, false);
    }

    /// What a task on the road asks of the player.
    static Routine QuickPlayExplainTaskNode() {
        constexpr eLesson kLesson = eLesson::QuickPlayExplainTaskNode;
        Manager().InitInteractive(kQuickMatchLayer, "task_node_ready", "QuickPlay_ExplainTaskNode", false, true);
        co_await LessonWaits::Overlay();
        Manager().LogTutorialStep(1, "ExplainTaskNode", true);
        Manager().EndGuide(kLesson, true, false);
    }

    /// Points at the reward, and collects it once the player has tapped.
    static Routine QuickPlayRewardNode(eLesson lesson, std::string message, std::string step) {
        Manager().InitInteractive(kQuickMatchLayer, "reward_node_ready", message, true, true);
        co_await LessonWaits::Overlay();
        if (const Handle<SagaMapRewardNodeWidget> reward = FirstReadyReward()) reward->OnCollectClicked();
        Manager().LogTutorialStep(lesson, 1, step);
    }
};
ENGINE_REGISTER(QuickPlayLessons);

}  // namespace
}  // namespace Brim
