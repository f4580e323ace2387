/*
 * Marks the players who matter to the current play and pulses an outline effect. A change of play
 * state rebuilds the lists of receivers and defenders, and Update marks those listed afresh each
 * frame. While a pass is being aimed with colouring on, it forecasts the throw once a frame and
 * weighs how far a player can run against how far he is from the ball, to show who would catch it
 * and who could get in the way. The marks go into the players' data dictionaries as is_active.
 */
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"

#include <algorithm>
#include <optional>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/effects/OutlineEffect.h"
#include "framework/core/utils/MathUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using Engine::Vector3;

ENGINE_REGISTER(ActivePlayerHighlighter);

ActivePlayerHighlighter::Marked::Marked(const PlayerHandle& player)
    : player(player), dictionary(player->DataDictionary()) {
    // Looked up once here, so the marks written each frame need no search by name.
    if (dictionary) slot = dictionary->SlotOf("is_active");
}

void ActivePlayerHighlighter::Marked::Mark(const Engine::Value& mark) const {
    if (dictionary) dictionary->SetVariableIfChanged(slot, mark);
}

/// The pass that would be thrown now.
struct ActivePlayerHighlighter::Forecast {
    Vector3 aimPos{0};
    Vector3 pass{0};  ///< From the passer to the aim.
    float time = 0;
    Vector3 interferencePos{0};
    std::optional<float> swatTime;  ///< When it comes down into the reach of a jump, if it is ever above it.
    Vector3 swatPos{0};
};

namespace {

constexpr eRole COVER_ROLES = eRole::lb | eRole::cb | eRole::fs | eRole::ss;
/// Metres to spare, beyond which a defender is sure to get there.
constexpr float CLEAR_MARGIN = 1;

const GameplayConfiguration& Config() { return *InGameModeSetup::Current().GameplayConfig; }

/// Most marks stay as they are from one frame to the next.
void Mark(const Player& player, const Engine::Value& mark) {
    if (const auto& dd = player.DataDictionary()) dd->SetVariableIfChanged("is_active", mark);
}

// Counts from the present speed, whatever its direction.
float DistanceAfter(const Player& player, float seconds) {
    return player.Stats->GetDistanceAfterTime(Engine::Length(player.Velocity), seconds, false);
}

}  // namespace

void ActivePlayerHighlighter::Describe(Engine::Type<ActivePlayerHighlighter>& type) {
    type.Field("m_outline", &ActivePlayerHighlighter::m_outline)
        .Field("m_outlineColor", &ActivePlayerHighlighter::m_outlineColor)
        .Field("m_outlineColorDuringAim", &ActivePlayerHighlighter::m_outlineColorDuringAim)
        .Field("m_animSpeed", &ActivePlayerHighlighter::m_animSpeed)
        .Field("m_animCurve", &ActivePlayerHighlighter::m_animCurve)
        .Field("m_highlightWidth", &ActivePlayerHighlighter::m_highlightWidth);
}

void ActivePlayerHighlighter::Start() {
    m_game = GetComponent<Game>();
    m_game->m_onPlayStateChanged.Add(this, &ActivePlayerHighlighter::OnPlayStateChanged);
    if (m_outline) m_outline->width = static_cast<float>(m_highlightWidth);
}

void ActivePlayerHighlighter::OnDisable() {
    // Goes on only once IsEnabled is false; otherwise the marks stay.
    if (IsEnabled() || !m_game) return;
    for (const PlayerHandle& player : m_game->FriendlyPlayers()) Mark(*player, false);
}

void ActivePlayerHighlighter::OnPlayStateChanged(ePlayState, ePlayState state) {
    const auto& play = PlayManager::Instance()->LastOffensive;
    // Returning here leaves the lists and m_enableHighlight as an earlier change set them.
    if (!play || !IsEnabled()) return;
    m_players.clear();
    m_defenders.clear();
    m_enableHighlight = state == ePlayState::Prep || state == ePlayState::Snap;

    const eRole candidates = play->IsRunningPlay ? eRole::rb : eRole::Receivers;
    for (const PlayerHandle& player : m_game->FriendlyPlayers()) {
        const bool isCandidate = m_enableHighlight && HasRole(candidates, player->Role);
        Mark(*player, isCandidate);
        // Update touches only listed receivers, so before the snap, and in a running play, the
        // mark given above stays as it is.
        if (isCandidate && state == ePlayState::Snap && !play->IsRunningPlay) m_players.emplace_back(player);
    }
    for (const PlayerHandle& player : m_game->OpponentPlayers()) {
        // Listed defenders get their mark from Update; the others are cleared at once.
        if (m_enableHighlight && HasRole(COVER_ROLES, player->Role))
            m_defenders.emplace_back(player);
        else
            Mark(*player, false);
    }
}

void ActivePlayerHighlighter::Update() {
    if (!m_enableHighlight || !m_outline) return;
    // SnapReceiver is tested because ForecastThrow dereferences it.
    const bool isColouring = m_game->IsAiming() && m_game->SnapReceiver() && Config().m_aimSettings.m_colourPlayers;
    Pulse(isColouring);

    // The empty forecast is never read: without colouring neither WouldCatch nor Margin is called.
    const Forecast forecast = isColouring ? ForecastThrow() : Forecast();
    for (const Marked& receiver : m_players) {
        if (isColouring && WouldCatch(*receiver.player, forecast))
            receiver.Mark("Catcher");
        else
            receiver.Mark(receiver.player->IsLookingToCatch);
    }
    for (const Marked& defender : m_defenders) {
        const float margin = isColouring ? Margin(*defender.player, forecast) : 0;
        // A margin of 0.4 gives "Warning", 1.5 gives "Defender", and zero or less gives no mark.
        if (margin > 0)
            defender.Mark(margin > CLEAR_MARGIN ? "Defender" : "Warning");
        else
            defender.Mark(false);
    }
}

void ActivePlayerHighlighter::Pulse(bool isColouring) {
    // Unscaled time keeps the pulse at the same pace when the game's time is slowed. An
    // m_animSpeed of 2 runs through the curve twice a second.
    m_pulseTimer = Engine::Repeat(m_pulseTimer + Engine::Time::UnscaledDeltaTime() * m_animSpeed, 1);
    const Engine::Color& color = isColouring ? m_outlineColorDuringAim : m_outlineColor;
    m_outline->color = color.WithAlpha(m_animCurve.Evaluate(m_pulseTimer));
}

ActivePlayerHighlighter::Forecast ActivePlayerHighlighter::ForecastThrow() const {
    const Player& passer = *m_game->SnapReceiver();
    Forecast forecast{.aimPos = m_game->AimPos, .pass = m_game->AimPos - passer.CurrentPos};
    const Ball::ThrowStats flight = Ball::GetThrowStats(forecast.pass, passer);
    const Vector3 direction = Engine::Normalized(forecast.pass);
    forecast.time = flight.time;
    forecast.interferencePos = forecast.aimPos - direction * Config().m_catchSettings.m_interferenceOffsetTowardsBall;

    const float rise = m_game->CatchManager().m_jumpSwatCompletionHeight - Game::BALL_THROW_HEIGHT;
    float first = 0, second = 0;
    // Solves for the times at which the ball is at the jump height: a gravity of 10, an upward
    // speed of 10 and a rise of 3.75 give 0.5 and 1.5. The later one is on the way down, so it is
    // taken. A ball that stays lower gives no solution, and swatTime stays empty.
    if (KW::MathUtils::SolveQuadratic(-0.5f * flight.gravity, flight.vertSpeed, -rise, first, second) > 0) {
        forecast.swatTime = std::max(first, second);
        forecast.swatPos = passer.CurrentPos + direction * (*forecast.swatTime * flight.horizSpeed);
    }
    return forecast;
}

bool ActivePlayerHighlighter::WouldCatch(const Player& receiver, const Forecast& forecast) const {
    if (!CanCatch || !receiver.IsLookingToCatch) return false;
    const auto& settings = Config().m_catchSettings;
    const Vector3 toAim = forecast.aimPos - receiver.CurrentPos;
    const bool isNear = Engine::SqrLength(toAim) < InGameModeSetup::Current().MoveToCatchRangeSq();
    // Close to the aim a receiver counts whichever way he runs; further off he has to be heading
    // towards it.
    if (!isNear && Engine::Angle(receiver.Velocity, toAim) >= settings.m_routeToCatchAngle) return false;
    // With a range of 1 and 12 metres run in the time, an aim 12.5 away is within reach.
    // MaxCatchTime caps the run, so a longer flight adds nothing beyond it.
    return settings.m_catchRange + DistanceAfter(receiver, std::min(MaxCatchTime, forecast.time)) >
           Engine::Length(toAim);
}

float ActivePlayerHighlighter::Margin(const Player& defender, const Forecast& forecast) const {
    // Positive when the defender gets there with room left: a range of 1.5 plus 9 run against 10
    // to go leaves 0.5. A negative result is the distance he falls short.
    const auto spare = [&](float time, Vector3 toBall) {
        return Config().m_catchSettings.m_interferenceRange + DistanceAfter(defender, time) - Engine::Length(toBall);
    };
    const float atCatch = spare(forecast.time, forecast.interferencePos - defender.CurrentPos);
    if (!forecast.swatTime) return atCatch;
    const Vector3 toSwat = CatchManager::AdjustDeltaForJumpSwat(forecast.swatPos - defender.CurrentPos, forecast.pass);
    // One chance is enough to interfere, so the better of the two counts.
    return std::max(atCatch, spare(*forecast.swatTime, toSwat));
}

}  // namespace Brim
