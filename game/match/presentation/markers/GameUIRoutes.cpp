/*
 * Draws the ground lines for attacking routes and defensive assignments, and retires them again.
 * ResetRoutes follows the play state: Prep draws everything afresh, Snap fixes the expiry time and
 * Thrown clears. Each line comes from one pool through TakeLine, while m_playerLines remembers the
 * attackers' own lines so that ShortenRoutes can redraw or drop them later. ExpireRoutes clears
 * the lot once the time set at Snap has passed.
 */
#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/scene/Frame.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/presentation/markers/GroundLine.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

using eLine = GroundLine::eType;

namespace {

/// Of the route's last leg, to either side.
constexpr float END_BAR_SHARE = 0.2f;

constexpr Engine::Color BLITZ_COLOR{1, 0, 0};
constexpr Engine::Color MAN_COLOR{0, 0, 1};
constexpr Engine::Color ZONE_COLOR{1, 235 / 255.0f, 4 / 255.0f};
constexpr Engine::Color PRESS_COLOR{1, 0, 1};

/// When the lines of a play that starts now are to vanish, if ever.
std::optional<double> RouteExpiryTime() {
    // Every value that parses overwrites the one before, so the last wins: "3" then "5" at level
    // time 100 gives 105. If none parses the result stays empty, which ExpireRoutes takes as no
    // limit.
    std::optional<double> time;
    const GameplayMods& mods = InGameModeSetup::Current().m_gameplayMods;
    for (const std::string& value : mods.ValuesOf(GameplayMods::eModType::play_line_visible_time)) {
        if (const auto seconds = Engine::ParseFloat(value)) time = Engine::Time::LevelRealtime() + *seconds;
    }
    return time;
}

}  // namespace

// Both must be emptied together: an entry left in m_playerLines would let ShortenRoutes write to a
// line that the pool may have handed out again.
void GameUI::ClearRouteLines() {
    m_groundLinePool.ReturnAll();
    m_playerLines.clear();
}

void GameUI::ResetRoutes(ePlayState state) {
    using enum ePlayState;
    if (state == Snap) m_groundLineExpireTime = RouteExpiryTime();
    if (state == Thrown) ClearRouteLines();
    if (state == Prep || state == Sacked || state == GoalPrep || state == KickOffPrep) {
        ClearRouteLines();
        m_targetAreaPool.ReturnAll();
    }
    // Comes after the clearing above, or the new lines would go straight back to the pool.
    if (state == Prep) DrawRoutes();
}

void GameUI::DrawRoutes() {
    const bool isRunningPlay = m_game->RunningPlayHandoff && IsRunningPlay();
    for (const PlayerHandle& player : m_game->FriendlyPlayers()) {
        // DrawLineTo reads the last two points for the end bar, so a route with fewer than two
        // must not reach it.
        if (player->VisualRoute().size() > 1) DrawLineTo(player, isRunningPlay);
    }
    if (!PlayManager::Instance()->ShowDefensivePlay) return;
    for (const PlayerHandle& defender : m_game->OpponentPlayers()) DrawAssignment(*defender);
}

void GameUI::DrawLineTo(const PlayerHandle& player, bool isRunningPlay) {
    const GroundLine::Points route = player->VisualRoute();
    const eRole role = player->Role;
    const bool isTarget = player->IsTargetPlayerForPlay && Config().m_highlightPrimaryPlayRoute;
    const auto [main, preCatch] = role == eRole::qb ? std::pair(eLine::Inactive, eLine::Inactive)
                                  : isTarget        ? std::pair(eLine::Target, eLine::TargetPreCatch)
                                                    : std::pair(eLine::Active, eLine::ActivePreCatch);

    RouteLine& drawn = m_playerLines.emplace_back(RouteLine{player, TakeLine()});
    // A running play has one line per player over the whole route, with neither a pre-catch
    // stretch nor an end bar. Only the rb's stands out.
    if (isRunningPlay) return drawn.line->Init(route, role == eRole::rb ? main : eLine::Inactive, role, true);

    const int last = static_cast<int>(route.size()) - 1;
    // With 5 points and a catch index of 2, points 0 to 2 are drawn as pre-catch and 2 to 4 in the
    // main type, sharing point 2 so that no gap shows. An index of 4 or more leaves the pre-catch
    // line alone, and one below 1 makes the whole route main.
    const int firstCatch = std::min(player->GetMinCatchIndex(), last);
    if (firstCatch < 1) {
        drawn.line->Init(route, main, role, false);
    } else {
        drawn.line->Init(route.first(firstCatch + 1), preCatch, role, false);
        if (firstCatch < last) TakeLine()->Init(route.subspan(firstCatch), main, role, false);
    }

    if (player->OffensivePlay->m_routeEnd != eRouteEndBehaviour::Stop) return;
    // The cross product with the up axis lies level and at right angles to the last leg, and is as
    // long as a level leg. A 10 metre leg so gets a bar reaching 2 metres to each side.
    const Vector3 halfBar = glm::cross(route[last] - route[last - 1], Engine::Axis::Up) * END_BAR_SHARE;
    const Vector3 bar[] = {route[last] - halfBar, route[last] + halfBar};
    drawn.cap = TakeLine();
    drawn.cap->Init(bar, main, role, false);
}

void GameUI::DrawAssignment(const Player& defender) {
    const Vector3 from = defender.Position();
    switch (defender.DefensivePlay->m_strategy) {
        case ePlayStrategy::Blitz: {
            const PlayerHandle qb = m_game->GetPlayer(eRole::qb);
            // Keeps the defender's own x and y, so that he first runs straight to the line of
            // scrimmage and then turns to his target. ScrimmageMetres is turned by the play
            // direction: 20 with a direction of -1 gives z = -20.
            const Vector3 line{from.x, from.y, m_game->ScrimmageMetres() * m_game->PlayDirection.z};
            if (const PlayerHandle target = qb ? qb : m_game->GetPlayer(eRole::h))
                DrawDefenderLineTo({from, line, target->Position()}, BLITZ_COLOR);
            break;
        }
        case ePlayStrategy::ManCoverage:
            if (defender.Covering) DrawDefenderLineTo({from, defender.Covering->Position()}, MAN_COLOR);
            break;
        case ePlayStrategy::Press:
            if (defender.Covering) DrawDefenderLineTo({from, defender.Covering->Position()}, PRESS_COLOR);
            break;
        case ePlayStrategy::ZoneCoverage:
            // Only the first leg of the zone route is drawn, and a route with fewer than two
            // points gets no line.
            if (const auto& route = defender.VisualRoute(); route.size() > 1)
                DrawDefenderLineTo({route[0], route[1]}, ZONE_COLOR);
            break;
    }
}

void GameUI::DrawLineTo(const std::vector<Vector3>& route, int maxNodeCount, eRole role, bool isRunningPlay) {
    TakeLine()->Init(route, maxNodeCount, role, isRunningPlay);
}

void GameUI::DrawDefenderLineTo(const std::vector<Vector3>& route, Engine::Color color) {
    TakeLine()->Init(route, color);
}

Engine::Handle<GroundLine> GameUI::TakeLine() { return m_groundLinePool.GetFreeGO<GroundLine>(GetTransform()); }

void GameUI::ShortenRoutes() {
    // What is left of a route is worked out again in each frame from where its runner is, and only drawing reads it.
    const bool isDrawn = Engine::Frame::IsDrawing();
    for (RouteLine& drawn : m_playerLines) {
        const Player& player = *drawn.player;
        if (player.Role == eRole::qb && m_game->IsManualMoving) {
            drawn.line->Clear();
            // Marks the entry for the erase after the loop, since removing it here would upset the
            // iteration. The emptied line itself stays out of the pool until ClearRouteLines.
            drawn.player = nullptr;
        } else if (isDrawn && player.OffensivePlay->m_routeEnd != eRouteEndBehaviour::Loop) {
            // The remaining route replaces the points drawn before, in the inactive type. The end
            // bar is emptied along with it, while looping routes keep their lines as first drawn.
            drawn.line->Init(player.GetRemainingRoute(), eLine::Inactive, player.Role, false);
            if (drawn.cap) drawn.cap->Clear();
        }
    }
    std::erase_if(m_playerLines, [](const RouteLine& drawn) { return !drawn.player; });
}

void GameUI::ExpireRoutes() {
    if (!m_groundLineExpireTime || Engine::Time::LevelRealtime() <= *m_groundLineExpireTime) return;
    // The time is kept while the play is in another state, so the lines can still expire if it
    // comes back to Snap or Thrown.
    if (m_game->PlayState() != ePlayState::Snap && m_game->PlayState() != ePlayState::Thrown) return;
    m_groundLineExpireTime.reset();
    ClearRouteLines();
}

}  // namespace Brim
