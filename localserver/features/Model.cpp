// Lets handlers use the client's model classes, by giving those the game data and the clock that they expect.

#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerGameParams.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

void SetModelClock(Request& request) {
    Engine::Time::UseVirtualClock(request.Now());
    if (!KW::SyncedTime::Instance()) Engine::SceneObject::Create("SyncedTime")->AddComponent<KW::SyncedTime>();
}

void LoadModelParams(Request& request) {
    if (!KW::ServerGameParams::Instance()) KW::ServerGameParams::LoadBuiltIn();

    // Nothing else changes the model's game data, so it stays up to date until the server's changes.
    static const KW::ServerGameParams* upToDate = nullptr;
    static uint64_t generation = 0;
    const auto params = KW::ServerGameParams::Instance();
    const GameData& gameData = request.Server().gameData;
    if (&*params == upToDate && gameData.Generation() == generation) return;

    KW::DictWriter held;
    params->SerialiseDataVersions("versions", held);
    if (const auto update = gameData.UpdateFor(held.GetValue("versions").AsDictionary()))
        params->SetGameData(Engine::Json::Write(*update));
    upToDate = &*params;
    generation = gameData.Generation();
}

const Feature kModel = Feature("model").OnEveryRequest(SetModelClock, FIRST).OnEveryRequest(LoadModelParams, FIRST);

}  // namespace
}  // namespace Brim::LocalServer
