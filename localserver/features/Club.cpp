#include "localserver/features/Club.h"

#include "localserver/Feature.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/modes/QuickMatch.h"

namespace Brim::LocalServer {
namespace {

using eTeam = BrimStructure::eTeam;

constexpr const char* kClub = "club";

eTeam ChosenClub(Documents& player) {
    const Value chosen = player.Document(kClub).Get("team_id");
    return chosen.IsNull() ? eTeam::invalid : chosen.To<eTeam>();
}

/// Tests that are about something else spare their players the choice.
void GivePresetClub(Request& request) {
    const Value preset = request.Shared().Document("new_accounts").Get("club");
    if (!preset.IsNull()) request.Player().Document(kClub).Set("team_id", preset);
}

void SendClub(Request& request) { request.Command("setTeamData", {{"team_id", ChosenClub(request.Player())}}); }

void ChooseClub(Request& request) {
    const auto team = request.Field<eTeam>("team");
    if (!BrimStructure::IsClub(team)) Reject("That is not a club");
    // Whatever the client says, only the first choice is rewarded.
    const bool isFirst = ChosenClub(request.Player()) == eTeam::invalid;
    request.Player().Document(kClub).Set("team_id", Engine::EnumName(team));
    SendClub(request);
    // The quick-match road never sets the player against his own club, so it changes with the club.
    QuickMatch(request).Send();
    RewardsDefinition rewards = isFirst ? Grant(request, "first_club") : RewardsDefinition();
    request.Reply({{"rewards", ToDictionary(rewards)}});
}

const Feature kClubs =
    Feature("club").OnNewAccount(GivePresetClub).OnLogin(SendClub, FIRST).Handle("setPlayerAffiliation", ChooseClub);

}  // namespace

eTeam ClubOf(Documents& player) {
    const eTeam chosen = ChosenClub(player);
    return chosen == eTeam::invalid ? eTeam::beacons : chosen;
}

}  // namespace Brim::LocalServer
