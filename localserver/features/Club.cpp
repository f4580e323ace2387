#include "localserver/features/Club.h"

#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

using eTeam = BrimStructure::eTeam;

constexpr const char* kClub = "club";

void SendClub(Request& request) { request.Command("setTeamData", {{"team_id", ClubOf(request.Player())}}); }

void ChooseClub(Request& request) {
    const auto team = request.Field<eTeam>("team");
    if (!BrimStructure::IsClub(team)) Reject("That is not a club");
    request.Player().Document(kClub).Set("team_id", Engine::EnumName(team));
    SendClub(request);
}

const Feature kClubs = Feature("club").OnLogin(SendClub, FIRST).Handle("setPlayerAffiliation", ChooseClub);

}  // namespace

eTeam ClubOf(Documents& player) {
    const Value chosen = player.Document(kClub).Get("team_id");
    // TODO: leave a new player without a club once the tutorial has them choose one.
    return chosen.IsNull() ? eTeam::beacons : chosen.To<eTeam>();
}

}  // namespace Brim::LocalServer
