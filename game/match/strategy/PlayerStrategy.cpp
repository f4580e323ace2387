/*
 * Prepares both sides for a play and then hands out plans step by step. ResetPlay must run first:
 * it stores the players, sorts them into lists by role, and builds the end zone lanes and the
 * coverage from those. UpdateStrategy then notes who has the ball, picks the players who are ready
 * to think, and offers them to m_overrideUpdate; unless that returns true, the update for the play
 * state plans for them. The role lists last for the play, while the thinking lists are filled anew
 * in each step.
 */
#include "game/match/strategy/PlayerStrategy.h"

#include "engine/core/Type.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Field.h"
#include "game/match/strategy/PlayerLists.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

constexpr int kEndZoneLanes = 5;
constexpr float kBreakRouteYards = 4;

}  // namespace

ENGINE_REGISTER(PlayerStrategy);

void PlayerStrategy::Describe(Engine::Type<PlayerStrategy>& type) {
    type.Field("m_timeForGoalKick", &PlayerStrategy::m_timeForGoalKick)
        .Field("m_defaultManCoverageLookahead", &PlayerStrategy::m_defaultManCoverageLookahead);
}

void PlayerStrategy::ResetPlay(const Engine::Ref<OffensivePlay>& offensive, const Engine::Ref<DefensivePlay>&,
                               const Players& offensivePlayers, const Players& defensivePlayers,
                               const Engine::Handle<Ball>& ball, Engine::Vector3 playDirection) {
    m_gameplayConfig = InGameModeSetup::Current().GameplayConfig;
    m_offensivePlayers = offensivePlayers;
    m_defensivePlayers = defensivePlayers;
    m_ball = ball;
    m_playDirection = playDirection;
    // Sorting comes before the rest: the running play flag needs m_rb, the lanes and the coverage
    // need m_receivers, and AssignManCoverage in turn reads the flag.
    SortIntoRoles();
    // A side that could not field its back has nobody to block for.
    m_isRunningPlay = m_checkForRunnerBreakingRoute = offensive->IsRunningPlay && m_rb;

    for (const PlayerHandle& player : m_offensivePlayers)
        player->IsTargetPlayerForPlay = player->OffensivePlay == offensive->TargetReceiver;
    BuildEndZoneLanes();
    AssignManCoverage();
}

void PlayerStrategy::UpdateStrategy(ePlayState playState, const PlayerHandle& ballHolder, const PlayerHandle& catcher) {
    m_ballHolder = ballHolder;
    m_catcher = catcher;
    if (playState == ePlayState::Runner && m_checkForRunnerBreakingRoute && m_ballHolder) CheckForRunnerBreakingRoute();

    const auto shouldThink = [](Player& player) { return player.ShouldThink(); };
    PlayerLists::Select(m_offensivePlayers, m_thinkingOffense, shouldThink);
    PlayerLists::Select(m_defensivePlayers, m_thinkingDefence, shouldThink);
    // The override is asked even if both lists are empty or a runner state has no ball holder; the
    // checks after it guard only the usual plans.
    if (m_overrideUpdate && m_overrideUpdate(playState, m_thinkingOffense, m_thinkingDefence)) return;

    if (m_thinkingOffense.empty() && m_thinkingDefence.empty()) return;
    if (IsRunnerState(playState) && !m_ballHolder) return;
    PlanThinkingPlayers(playState);
}

void PlayerStrategy::PlanThinkingPlayers(ePlayState playState) {
    switch (playState) {
        case ePlayState::Snap: return UpdateSnap();
        case ePlayState::Thrown: return UpdateThrown();
        case ePlayState::Runner: return UpdateRunner();
        case ePlayState::Intercept: return UpdateIntercept();
        case ePlayState::GoalSnap: return UpdateGoalSnap();
        case ePlayState::GoalKicked: return UpdateGoalKicked();
        case ePlayState::KickOffKicked: return UpdateKickOffKicked();
        case ePlayState::KickOffRunner: return UpdateKickOffRunner();
        default: return;
    }
}

void PlayerStrategy::SortIntoRoles() {
    const auto select = [this](Players& list, eRole roles) {
        PlayerLists::Select(m_offensivePlayers, list,
                            [roles](const Player& player) { return HasRole(roles, player.Role); });
    };
    select(m_receivers, eRole::Receivers);
    select(m_downFieldReceivers, eRole::wr | eRole::te);
    select(m_offensiveLinesmen, kLinemen);
    select(m_kickReturners, eRole::kr);
    PlayerLists::Select(m_defensivePlayers, m_defensiveLinesmen,
                        [](const Player& player) { return HasRole(eRole::dt | eRole::de, player.Role); });

    // Cleared first, since this play may lack a role and the man from the last play must not
    // linger. Where several players fit, the last in the list is kept.
    m_qb = m_rb = m_snapReceiver = nullptr;
    for (const PlayerHandle& player : m_offensivePlayers) {
        if (player->Role == eRole::qb) m_qb = player;
        if (player->Role == eRole::rb) m_rb = player;
        if (HasRole(eRole::qb | eRole::h, player->Role)) m_snapReceiver = player;
    }
}

// Gives each receiver four corners in a lane of his own. With a half width of 25 the five lanes
// are 10 wide, lane 0 is centred on -20, and its corners lie 4 to either side of that. Along the
// field they span nine tenths of the zone's depth, and m_playDirection.z picks the end.
void PlayerStrategy::BuildEndZoneLanes() {
    const Field& field = *Field::Instance();
    const float width = 2 * field.m_halfWidth / kEndZoneLanes;
    const float middle = m_playDirection.z * (field.m_distanceToEndZone + field.m_halfLength) / 2;
    const float across = 0.4f * width;
    const float along = 0.45f * m_playDirection.z * (field.m_halfLength - field.m_distanceToEndZone);

    // A copy is sorted, so that m_receivers keeps its order. Going by where the routes end gives
    // the lanes the same order across the field as the receivers, so that they need not swap
    // sides.
    Players receivers = m_receivers;
    KW::ListExtensions::SortAscending(receivers, [](const PlayerHandle& player) { return player->FinalRoutePos().x; });
    m_endzoneTargetArea.clear();
    for (size_t lane = 0; lane < receivers.size(); ++lane) {
        const float x = width * (lane + 0.5f) - field.m_halfWidth;
        m_endzoneTargetArea[receivers[lane]].m_points = {{{x + across, 0, middle + along},
                                                          {x + across, 0, middle - along},
                                                          {x - across, 0, middle + along},
                                                          {x - across, 0, middle - along}}};
    }
}

Engine::Vector3 PlayerStrategy::EndZoneArea::TargetFrom(Engine::Vector3 position) {
    // He keeps his corner until the given position is practically on it, within 0.00001.
    if (m_pointIndex < 0 || Engine::SqrLength(m_points[m_pointIndex] - position) < 1e-10f) {
        std::vector<int> corners;
        for (int corner = 0; corner < std::ssize(m_points); ++corner)
            if (corner != m_pointIndex && corner != m_prevPointIndex) corners.push_back(corner);
        // The corner he leaves becomes the previous one, and neither it nor the one before can be
        // drawn: at corner 2 after corner 0, he goes on to 1 or 3. The first draw is from all
        // four, as both indices are still -1.
        m_prevPointIndex = std::exchange(m_pointIndex, KW::ListExtensions::GetRandomElement(corners));
    }
    return m_points[m_pointIndex];
}

void PlayerStrategy::CheckForRunnerBreakingRoute() {
    const Player& runner = *m_ballHolder;
    const float strayed = Engine::Distance(runner.CurrentPos, runner.GetClosestPointOnRoute(runner.CurrentPos));
    if (strayed <= kBreakRouteYards * Field::Instance()->YardsToMetres()) return;

    // The defenders are told at most once a play; ResetPlay arms the check again for the next
    // running play.
    m_checkForRunnerBreakingRoute = false;
    for (const PlayerHandle& defender : m_defensivePlayers) defender->ReactToMajorGameEvent();
}

}  // namespace Brim
