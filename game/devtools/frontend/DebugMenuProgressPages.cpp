// The debug menu's pages of the player's progress that the server keeps: the new players' tasks and their road, the
// training slots and the training flow's click-only steps, the end of a tiered league season, and the XP road.

#include <fmt/format.h>
#include <imgui.h>

#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/UiEvents.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/stats/CollectRequests.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainingSlotData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"

namespace Brim {

using namespace Engine;
using KW::Shared::DebugMenu;

/// Moves each task of the new players on, back, or to done; collects it; and makes a tier of their road uncollected.
class DebugMenuFtueTasks final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuFtueTasks() : DebugMenuPage("Ftue Tasks") {}

private:
    void OnDebugGUI() override;
    void DrawTask(const Ref<PeriodicTasks::TaskList>& list, const Ref<PeriodicTasks::Task>& task);
    void OnTaskCollected() {
        if (BusyDialog::IsVisible()) BusyDialog::Close();
    }
};

void DebugMenuFtueTasks::OnDebugGUI() {
    if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
    DevelopmentRequests::DrawOutcome();
    const Ref<PeriodicTasks::TaskList>& list = PlayerData::GetAccountStats()->m_ftueTasks;
    DebugMenu::Label("Tasks");
    if (list->Tasks().empty()) DebugMenu::Label("No tasks found");
    for (const Ref<PeriodicTasks::Task>& task : std::vector(list->Tasks())) DrawTask(list, task);

    DebugMenu::Label("\nRewards");
    const auto road = PlayerData::GetFtueTaskData();
    for (int tier = 0; tier < TutorialParams::Instance()->m_ftueRewardRoad.Count(); ++tier) {
        const bool collected = road->IsCollectedReward(tier);
        ImGui::AlignTextToFramePadding();
        DebugMenu::Label(fmt::format("{0} - {1}", tier, collected ? "Collected" : "Uncollected"));
        if (!collected) continue;
        ImGui::SameLine();
        if (DebugMenu::Button(fmt::format("Uncollect##{}", tier), fmt::format("Tier {0}: Uncollect", tier)))
            DevelopmentRequests::Hack("uncollect_ftue_reward", {{"index", tier}});
    }
}

void DebugMenuFtueTasks::DrawTask(const Ref<PeriodicTasks::TaskList>& list, const Ref<PeriodicTasks::Task>& task) {
    const std::string& id = task->Id();
    const int progress = task->GetProgress();
    const int target = task->GetTarget();
    int wanted = progress;
    ImGui::PushID(id.c_str());
    ImGui::AlignTextToFramePadding();
    DebugMenu::Label(id.starts_with(task->Type()) ? id : id + " (" + task->Type() + ")");
    DebugMenu::Label(fmt::format("{0} / {1}", progress, target));
    const auto button = [&](const std::string& text) {
        DebugMenu::SameLineIfRoom(text);
        return DebugMenu::Button(text, id + ": " + text);
    };
    if (task->IsCollected()) {
        ImGui::SameLine();
        DebugMenu::Label("Collected");
        if (button("Reset")) wanted = 0;
    } else {
        if (button("-10")) wanted = std::max(progress - 10, 0);
        if (button("-1")) wanted = std::max(progress - 1, 0);
        if (task->CanCollect()) {
            if (button("Collect")) {
                Make<CollectTaskLogic>(list, task)->Submit({this, &DebugMenuFtueTasks::OnTaskCollected});
                if (!PlayerData::Instance()->TryReward(task->Rewards())) BusyDialog::Show("TEXT_Busy");
            }
        } else if (progress < target) {
            if (button("+1")) wanted = std::min(progress + 1, target);
            if (button("+10")) wanted = std::min(progress + 10, target);
            if (button("Complete")) wanted = target;
        }
    }
    ImGui::PopID();
    if (wanted != progress)
        DevelopmentRequests::Hack(
            "task_progress",
            {{"list_id", list->Id()}, {"task_id", id}, {"task_type", task->Type()}, {"progress", wanted}});
}

/// Ends the running training of a slot at once, and opens the training ground from the hub to see it. It also clicks
/// the training flow's steps that only a click component sends, each carried by an object of "Training flow" under the
/// page's own object, so that a developer sees them logged on the analytics page.
class DebugMenuTraining final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuTraining() : DebugMenuPage("Training") {}

private:
    void OnDebugGUI() override {
        if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
        DevelopmentRequests::DrawOutcome();
        DebugMenu::BoldLabel("\nSlots");
        const auto training = PlayerData::GetTrainingData();
        bool any = false;
        for (int slot = 0; slot <= training->TrainingSlotIndex(); ++slot) {
            if (training->GetTrainingSlotData(slot)->m_state != eTrainingSlotState::InProgress) continue;
            any = true;
            if (DebugMenu::Button(fmt::format("Skip slot {0}", slot + 1)))
                DevelopmentRequests::Send("skipTraining", {{"slot_id", slot}});
        }
        if (!any) DebugMenu::Label("No slot is training");
        DrawOpen();
        DrawFlowSteps();
    }

    void DrawFlowSteps() const {
        const Handle<Transform> steps = GetSceneObject()->GetTransform()->Find("Training flow");
        if (!steps) return;
        DebugMenu::BoldLabel("\nTraining flow");
        DebugMenu::Label("Each is logged as training_panel_flow, with the ids of the card that the flow last tracked.");
        for (const Handle<Transform>& step : steps->Children()) {
            const Handle<SceneObject> object = step->GetSceneObject();
            if (!DebugMenu::Button(object->Name())) continue;
            PointerEventData click;
            UiEvents::Send(object, &IPointerClickHandler::OnPointerClick, click);
        }
    }

    /// The hub's flow makes the ground's payload itself, as for any way in that brings none.
    static void DrawOpen() {
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        const auto current = screens ? screens->GetCurrentScreen() : nullptr;
        if (!current || current->GetName() != "GameHUBScreen")
            return DebugMenu::Label("\nThe training ground opens from the hub.");
        if (!DebugMenu::Button("Open the training ground")) return;
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_TRAINING_GROUND");
        DebugMenu::Instance()->Close();
    }
};

/// The mail of a finished season, with the outcome chosen.
class DebugMenuTieredLeague final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuTieredLeague() : DebugMenuPage("Tiered League") {}

private:
    void OnDebugGUI() override {
        DevelopmentRequests::DrawOutcome();
        DebugMenu::BoldLabel("\nGet Finished League Mail");
        for (int outcome = 0; const char* text : {"Demoted", "Safe", "Qualified", "Promoted"}) {
            if (outcome > 0) DebugMenu::SameLineIfRoom(text);
            if (DebugMenu::Button(text))
                DevelopmentRequests::Send("debugGetTieredLeagueMail", {{"reward_type", outcome}});
            ++outcome;
        }
    }
};

/// Turns the XP road on or off, for this client and on the server for every player, and gives the experience that
/// reaches its next reward, so that a developer can collect it from the road.
class DebugMenuXPRoad final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuXPRoad() : DebugMenuPage("XP Road") {}

private:
    void OnDebugGUI() override {
        if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
        DevelopmentRequests::DrawOutcome();
        const XPRewardRoadParams& params = *XPRewardRoadParams::Instance();
        const auto road = PlayerData::GetXPRoadData();
        DebugMenu::Label(fmt::format("The road is {0}", params.m_enabled ? "on" : "off"));
        DebugMenu::Label(fmt::format("Road XP {0}, rewards collected {1}, to collect {2}", road->XP(),
                                     road->RewardsCollected(), road->RewardsToCollect));
        const bool on = XPRewardRoadParams::FollowsDataSwitch() && params.m_enabled;
        if (DebugMenu::Button(on ? "Switch the road off" : "Switch the road on")) {
            // The server sends the entry again, which this client then reads with the switch that it holds.
            XPRewardRoadParams::FollowDataSwitch(!on);
            DevelopmentRequests::Hack("set_game_data_switch",
                                      {{"id", "xp_reward_road"}, {"key", "enabled"}, {"value", !on}});
        }
        if (!params.m_enabled || params.m_road.empty()) return;
        const int collected = road->RewardsCollected() + road->RewardsToCollect;
        if (collected >= std::ssize(params.m_road)) return DebugMenu::Label("Every reward is reached");
        int needed = -road->XP();
        for (int node = road->RewardsCollected(); node <= collected; ++node) needed += params.m_road[node].m_xp;
        if (DebugMenu::Button("Reach the next reward")) {
            const int xp = PlayerData::GetResources()->GetResource(eResourceType::xp);
            DevelopmentRequests::Hack("set_resource", {{"resource", "xp"}, {"amount", xp + std::max(needed, 1)}});
        }
    }
};

ENGINE_REGISTER(DebugMenuFtueTasks);
ENGINE_REGISTER(DebugMenuTraining);
ENGINE_REGISTER(DebugMenuTieredLeague);
ENGINE_REGISTER(DebugMenuXPRoad);

}  // namespace Brim
