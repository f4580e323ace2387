// The stadiums mode. The "stadiums" document is the payload of "setPlayerStadiumsModeData" as it stands.

#include "localserver/features/modes/Stadiums.h"

#include "game/config/modes/StadiumsModeParams.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {

void SendStadiums(Request& request) {
    const Dictionary state = request.Player().Document("stadiums");
    const int trophies = state.Get("total_trophies").ToInt();
    for (const auto& definition : StadiumsModeParams::Instance()->m_stadiums) {
        const bool isLocked = trophies < definition.m_trophiesToUnlock;
        DictionaryIn(DictionaryIn(state, "stadiums"), definition.m_id).Set("is_locked", isLocked);
        if (!isLocked) state.Set("current_stadium", definition.m_id);
    }
    request.Command("setPlayerStadiumsModeData", state);
}

namespace {

const Feature kStadiums = Feature("stadiums").OnLogin(SendStadiums);

}  // namespace
}  // namespace Brim::LocalServer
