// The seasonal program's saga: the map of the "program_saga" entry whose id is the running program's, played with a
// lineup of its own. The player's place on it is in the document "program_saga"; a new season starts its own map.

#include <fmt/format.h>

#include "game/playerdata/team/PlayerTeamData.h"
#include "localserver/Feature.h"
#include "localserver/features/Club.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/match/Match.h"
#include "localserver/features/modes/SagaPath.h"
#include "localserver/features/programs/Season.h"

namespace Brim::LocalServer {
namespace {

const std::string kTeam = PlayerTeamData::PROGRAM_SAGA_TEAM_ID;

/// Where the player stands on the saga of the season that is running.
class ProgramSaga {
public:
    explicit ProgramSaga(Request& request);

    const std::string& MapId() const { return m_path.id; }
    int Season() const { return m_state.Get("season").ToInt(); }
    int ReadyNodeIndex() const { return m_path.ready; }
    Dictionary RequestedNode(const std::string& type) const { return m_path.RequestedNode(m_request, type); }
    /// The node that waits, or nothing once the map is finished.
    Dictionary ReadyNode() const { return m_path.IsFinished() ? Dictionary() : m_path.Node(m_path.ready); }

    /// Moves the player on, and sends the map.
    void CompleteReadyNode();
    /// Adds "setProgramSaga" to the reply, or "clearProgramSaga" for a program without a saga.
    void Send() const;

private:
    static SagaPath PathOf(Request& request, const std::string& mapId, int completed);
    void StartSeason(int season, const std::string& programId);

    Request& m_request;
    Dictionary m_state;  ///< "season" (its number), "map_id" and "completed".
    SagaPath m_path;
};

ProgramSaga::ProgramSaga(Request& request) : m_request(request), m_state(request.Player().Document("program_saga")) {
    const Dictionary season = CurrentSeason(request);
    if (m_state.Get("season").ToInt() != season.Get("seasons_started").ToInt())
        StartSeason(season.Get("seasons_started").ToInt(), season.Get("program_id").ToString());
    m_path = PathOf(request, m_state.Get("map_id").ToString(), m_state.Get("completed").ToInt());
}

SagaPath ProgramSaga::PathOf(Request& request, const std::string& mapId, int completed) {
    const Value& map = request.Params("program_saga").At("maps").AsDictionary().Get(mapId);
    return {.id = mapId,
            .nodes = map.IsDictionary() ? map.AsDictionary().At("nodes").AsList() : List(),
            .ready = completed,
            .ownClub = ClubOf(request.Player())};
}

/// A chest that was ready when the season ended was earned, and comes by mail.
void ProgramSaga::StartSeason(int season, const std::string& programId) {
    if (m_state.Has("map_id")) {
        const SagaPath old = PathOf(m_request, m_state.At("map_id").AsText(), m_state.Get("completed").ToInt());
        if (!old.IsFinished() && old.Node(old.ready).At("type").AsText() == "reward")
            PostMail(m_request, {.tag = fmt::format("program_saga_rewards:{}", Season()),
                                 .screen = "inbox_gift",
                                 .data = {{"title", "TEXT_Mail_ProgramSagaRewards_Title"},
                                          {"message", "TEXT_Mail_ProgramSagaRewards_Message"},
                                          {"program_id", old.id}},
                                 .rewards = old.Node(old.ready).At("rewards").AsDictionary()});
    }
    m_state.Clear();
    m_state.Set("season", season);
    m_state.Set("map_id", programId);
    m_state.Set("completed", 0);
}

void ProgramSaga::CompleteReadyNode() {
    m_state.Set("completed", ++m_path.ready);
    Send();
}

void ProgramSaga::Send() const {
    if (m_path.nodes.Count() == 0) return m_request.Command("clearProgramSaga");
    m_request.Command("setProgramSaga", {{"map", m_path.Served()}});
}

void SendSaga(Request& request) { ProgramSaga(request).Send(); }

/// Rejects the request unless it names the match that is ready.
std::string RequestedMatchId(const ProgramSaga& saga) {
    saga.RequestedNode("match");
    return fmt::format("program_saga:{}:{}:{}", saga.Season(), saga.MapId(), saga.ReadyNodeIndex());
}

void SetUpMatch(Request& request) {
    const Dictionary node = ProgramSaga(request).RequestedNode("match");
    if (TeamPower(request.Player(), kTeam) == 0) Reject("The program's team is not set");
    SendMatchAgainstClub(request, request.Params("program_saga").At("match_setup").AsDictionary(),
                         node.At("team_id").To<BrimStructure::eTeam>(), node.At("power").ToInt(), {}, kTeam);
}

void StartMatch(Request& request) { BeginMatch(request, RequestedMatchId(ProgramSaga(request))); }

void FinishMatch(Request& request) {
    ProgramSaga saga(request);
    const eMatchResult result = EndMatch(request, RequestedMatchId(saga));
    if (result == eMatchResult::Forfeited) return;

    const bool won = result == eMatchResult::Won;
    RewardsDefinition granted = Grant(request, won ? "program_saga_win" : "program_saga_loss");
    if (won) saga.CompleteReadyNode();
    request.Reply({{"rewards", ToDictionary(granted)}});
}

void AutowinMatch(Request& request) {
    ProgramSaga saga(request);
    if (saga.RequestedNode("match").At("power").ToInt() >= TeamPower(request.Player(), kTeam))
        Reject("The program's team is not strong enough to win without playing");
    Wallet(request).Spend(eResourceType::arena_autowin_tickets, 1, "program_saga_autowin");
    RewardsDefinition granted = Grant(request, "program_saga_win");
    saga.CompleteReadyNode();
    request.Reply({{"rewards", ToDictionary(granted)}});
}

void CollectReward(Request& request) {
    ProgramSaga saga(request);
    const auto chest = KW::DictReader(saga.RequestedNode("reward")).Read<RewardsDefinition>("rewards");
    RewardsDefinition granted = Grant(request, chest);
    saga.CompleteReadyNode();
    request.Reply({{"rewards", ToDictionary(granted)}});
}

/// A section that sets the team is paid for with the team, by "setProgramSagaTeam".
bool SetsTeam(const Dictionary& section) {
    return section.Get("set_lineup").IsNull() || section.At("set_lineup").ToBool();
}

void BuySection(Request& request) {
    ProgramSaga saga(request);
    const Dictionary section = saga.RequestedNode("section");
    if (SetsTeam(section)) Reject("That section opens when the program's team is set");
    Wallet(request).Spend(KW::DictReader(section).Read<ResourceCollection>("cost"), "program_saga_section");
    saga.CompleteReadyNode();
}

/// Saves the program's team, whatever team the client named; at a section that sets it, also pays and opens it.
void SetTeam(Request& request) {
    ProgramSaga saga(request);
    const Dictionary lineup = request.Field<Dictionary>("lineup");
    lineup.Set("team_id", kTeam);
    if (!SaveLineup(request, lineup)->IsLineupValid()) Reject("The program's team is not complete");

    const Dictionary ready = saga.ReadyNode();
    if (ready.IsEmpty() || ready.At("type").AsText() != "section" || !SetsTeam(ready)) return saga.Send();
    Wallet(request).Spend(KW::DictReader(ready).Read<ResourceCollection>("cost"), "program_saga_section");
    saga.CompleteReadyNode();
}

const Feature kProgramSaga = Feature("program saga")
                                 .OnLogin(SendSaga)
                                 .Handle("setupProgramSagaMatch", SetUpMatch)
                                 .Handle("startProgramSagaMatch", StartMatch)
                                 .Handle("finishProgramSagaMatch", FinishMatch)
                                 .Handle("autowinProgramSagaMatch", AutowinMatch)
                                 .Handle("collectProgramSagaReward", CollectReward)
                                 .Handle("buyProgramSagaCost", BuySection)
                                 .Handle("setProgramSagaTeam", SetTeam);

}  // namespace
}  // namespace Brim::LocalServer
