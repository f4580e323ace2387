// The stadiums mode. The "stadiums" document is the payload of "setPlayerStadiumsModeData" as it stands.

#include <algorithm>

#include "game/config/modes/StadiumsModeParams.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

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

void CheckUnlockingCrate(Request& request) {
    const Value crates = request.Player().Document("stadiums").Get("crates");
    if (!crates.IsList()) return;
    const auto unlocking = std::ranges::find_if(
        crates.AsList(), [](const Value& crate) { return crate.AsDictionary().Get("state") == "unlocking"; });
    if (unlocking == crates.AsList().end()) return;
    if (unlocking->AsDictionary().Get("open_finish_ts").ToDouble() > request.Now()) return;

    unlocking->AsDictionary().Set("state", "unlocked");
    for (const Value& crate : crates.AsList()) {
        if (crate.AsDictionary().Get("state") == "busy") crate.AsDictionary().Set("state", "locked");
    }
    SendStadiums(request);
}

const Feature kStadiums = Feature("stadiums").OnLogin(SendStadiums).Handle("checkUnlockingCrate", CheckUnlockingCrate);

}  // namespace
}  // namespace Brim::LocalServer
