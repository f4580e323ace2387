// The flow actions that make a payload for a screen that was reached without one.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Frontend::FEFlowController;

class CreateEventsStateData final : public GraphAction {
    void OnEnter() override {
        FEFlowController::Instance()->SendFlowEvent("FINISHED", Make<EventsStateData>());
        Finish();
    }
};
ENGINE_REGISTER(CreateEventsStateData);

class CreateTrainingStateData final : public GraphAction {
    void OnEnter() override {
        FEFlowController::Instance()->SendFlowEvent("FINISHED", Make<TrainPlayerStateData>());
        Finish();
    }
};
ENGINE_REGISTER(CreateTrainingStateData);

class CreateProgramStateData final : public GraphAction {
    void OnEnter() override {
        std::string programId = KW::PerPlayerPrefs::GetString(ProgramStateData::kLastOpenedKey);
        // A player who has never opened a program comes back to the season's own.
        if (programId.empty()) programId = PlayerData::GetSeasonalProgramData()->ProgramId();
        FEFlowController::Instance()->SendFlowEvent("ON_ENTER_PROGRAM", Make<ProgramStateData>(programId));
    }
};
ENGINE_REGISTER(CreateProgramStateData);

}  // namespace
}  // namespace Brim
