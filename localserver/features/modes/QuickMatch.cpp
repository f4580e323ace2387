/*
 * Runs a chain of node maps for one player, with progress kept in the "quick_match" document.
 * Handlers build a QuickMatch from the request, look up the requested node by kind, then grant or
 * charge and call CompleteReadyNode, which saves the advance and sends the map again. A finished
 * map stays until its expiry time, and the swap to the next one happens on login or refresh.
 */
#include "localserver/features/modes/QuickMatch.h"

#include "localserver/Feature.h"
#include "localserver/features/Club.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/match/Match.h"

namespace Brim::LocalServer {
namespace {

void SendMap(Request& request) {
    // The swap must come before Send, or the player would receive the expired map once more.
    QuickMatch map(request);
    map.ReplaceExpiredMap();
    map.Send();
}

void CollectReward(Request& request) {
    QuickMatch map(request);
    // Read the chest before CompleteReadyNode, which moves the ready index past this node.
    const auto chest = KW::DictReader(map.RequestedNode("reward")).Read<RewardsDefinition>("rewards");
    RewardsDefinition granted = Grant(request, chest);
    map.CompleteReadyNode();
    request.Reply({{"rewards", ToDictionary(granted)}});
}

void BuySection(Request& request) {
    QuickMatch map(request);
    const auto cost = KW::DictReader(map.RequestedNode("section")).Read<ResourceCollection>("cost");
    Wallet(request).Spend(cost, "quick_match_section");
    map.CompleteReadyNode();
}

/// Rejects the request unless it names the match that is ready.
std::string RequestedMatchId(const QuickMatch& map) {
    // Called only for its check; the returned node is not needed.
    map.RequestedNode("match");
    // Start and finish both build the id from map and ready index, so they agree as long as the
    // node has not been completed in between. Map "a" at index 4 gives "quick:a:4".
    return fmt::format("quick:{}:{}", map.MapId(), map.ReadyNodeIndex());
}

void SetUpMatch(Request& request) {
    const Dictionary node = QuickMatch(request).RequestedNode("match");
    SendMatchAgainstClub(request, request.Params("quickmatch").At("match_setup").AsDictionary(),
                         node.At("team_id").To<BrimStructure::eTeam>(), node.At("power").ToInt());
}

void StartMatch(Request& request) { BeginMatch(request, RequestedMatchId(QuickMatch(request))); }

void FinishMatch(Request& request) {
    QuickMatch map(request);
    const eMatchResult result = EndMatch(request, RequestedMatchId(map));
    // A forfeit grants nothing, sends no rewards reply and leaves the node ready.
    if (result == eMatchResult::Forfeited) return;

    const bool won = result == eMatchResult::Won;
    RewardsDefinition granted = Grant(request, won ? "quick_match_win" : "quick_match_loss");
    // A loss still pays its own reward, but the node stays ready and can be played again.
    if (won) map.CompleteReadyNode();
    request.Reply({{"rewards", ToDictionary(granted)}});
}

void AutowinMatch(Request& request) {
    QuickMatch map(request);
    // Equal power is rejected too: a node of 500 needs a team above 500.
    if (map.RequestedNode("match").At("power").ToInt() >= TeamPower(request.Player()))
        Reject("The team is not strong enough to win without playing");
    Wallet(request).Spend(eResourceType::arena_autowin_tickets, 1, "quick_match_autowin");
    RewardsDefinition granted = Grant(request, "quick_match_win");
    map.CompleteReadyNode();
    request.Reply({{"rewards", ToDictionary(granted)}});
}

void BuyAutowinTicket(Request& request) {
    Wallet wallet(request);
    // The price comes from the "campaign" parameters, not from "quickmatch".
    wallet.Spend(KW::DictReader(request.Params("campaign")).Read<ResourceCollection>("autowin_ticket_cost"),
                 "autowin_ticket");
    wallet.Add(eResourceType::arena_autowin_tickets, 1);
}

const Feature kQuickMatch = Feature("quick match")
                                .OnLogin(SendMap)
                                .Handle("refreshQuickMatch", SendMap)
                                .Handle("setupQuickMatch", SetUpMatch)
                                .Handle("startQuickMatch", StartMatch)
                                .Handle("finishQuickMatch", FinishMatch)
                                .Handle("autowinQuickMatch", AutowinMatch)
                                .Handle("buyAutowinTicket", BuyAutowinTicket)
                                .Handle("collectQuickMatchReward", CollectReward)
                                .Handle("buyQuickMatchCost", BuySection);

}  // namespace

QuickMatch::QuickMatch(Request& request)
    : m_request(request),
      m_params(request.Params("quickmatch")),
      m_state(request.Player().Document("quick_match")),
      m_ownClub(ClubOf(request.Player())) {}

void QuickMatch::CompleteReadyNode() {
    m_state.Set("completed", ReadyNodeIndex() + 1);
    // Path() is built afresh here, after "completed" is stored, so it sees the new progress.
    // Finishing the last node at 1000 with a 3600 second gap gives an expiry of 4600.
    if (Path().IsFinished()) m_state.Set("expire_ts", m_request.Now() + m_params.At("seconds_between_maps").ToDouble());
    Send();
}

void QuickMatch::ReplaceExpiredMap() {
    // An unfinished map is never replaced, however old it is. With an expiry of 4600, the swap is
    // refused at 4599 and allowed at 4600.
    if (!Path().IsFinished() || m_request.Now() < m_state.Get("expire_ts").ToDouble()) return;
    m_state.Set("maps_finished", m_state.Get("maps_finished").ToInt() + 1);
    // Progress and expiry belong to the old map, so both are cleared when the counter moves on.
    m_state.Remove("completed");
    m_state.Remove("expire_ts");
}

void QuickMatch::Send() const {
    m_request.Command("setQuickMatchData", {{"bucket_id", m_params.At("bucket_id")},
                                            {"expire_ts", m_state.Get("expire_ts").ToDouble()},
                                            {"map", Path().Served()}});
}

Dictionary QuickMatch::Map() const {
    const List maps = m_params.At("maps").AsList();
    // Once the list runs out, the last map repeats: with 3 maps and 5 finished, index 2 is used.
    // The list must hold at least one map.
    return maps.At(std::min(m_state.Get("maps_finished").ToInt(), maps.Count() - 1)).AsDictionary();
}

SagaPath QuickMatch::Path() const {
    const Dictionary map = Map();
    return {.id = map.At("id").AsText(),
            .nodes = map.At("nodes").AsList(),
            .ready = ReadyNodeIndex(),
            .ownClub = m_ownClub};
}

}  // namespace Brim::LocalServer
