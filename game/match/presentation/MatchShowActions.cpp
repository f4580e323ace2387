// The graph actions that time and dress the shots of a match. Only assets name them, so they have no header.

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/graph/GraphVariables.h"
#include "engine/render/effects/LineRenderer.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/ball/TouchdownParticles.h"
#include "game/match/flow/Game.h"

namespace Brim::FsmActions {

namespace {

// Without a particles manager this does nothing, and the actions that call it still finish.
void FireCelebrationEffects() {
    if (const auto particles = TouchdownParticlesManager::Instance()) particles->m_emit.Raise();
}

}  // namespace

// Stores where the ball is on entry. The variable does not follow the ball afterwards.
class GetBallPosition final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<GetBallPosition>& type) {
        type.Field("m_storePosition", &GetBallPosition::m_storePosition).Names("variable");
    }

private:
    void OnEnter() override {
        Variables().Set(m_storePosition, Game::Instance()->m_ball->Position());
        Finish();
    }

    std::string m_storePosition;
};

/// Stores the seconds until the kicked ball is over the goal line.
class GetKickDuration final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<GetKickDuration>& type) {
        type.Field("m_store", &GetKickDuration::m_store).Names("variable");
    }

private:
    void OnEnter() override {
        const Game& game = *Game::Instance();
        const Ball& ball = *game.m_ball;
        // The signed distance along z from the ball to the goal line being attacked. With the line
        // at 50, a ball at z 20 moving at 15 has 30 to go and gets 2 seconds. Playing the other
        // way, from -20 at -15, it is -30 over -15, again 2. The speed on entry is taken as
        // constant, and a ball moving away from the line gives a negative time.
        const float toGo = game.PlayDirection.z * game.m_field->m_distanceToEndZone - ball.Position().z;
        // A ball with no speed along z stores 0, which avoids a division by zero.
        Variables().Set(m_store, ball.Velocity.z == 0 ? 0.0f : toGo / ball.Velocity.z);
        Finish();
    }

    std::string m_store;
};

// Copies the flight time that the game has already predicted, so the prediction has to be made
// before the graph enters this state.
class GetThrowDuration final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<GetThrowDuration>& type) {
        type.Field("m_store", &GetThrowDuration::m_store).Names("variable");
    }

private:
    void OnEnter() override {
        Variables().Set(m_store, Game::Instance()->PredictedThrowTime);
        Finish();
    }

    std::string m_store;
};

class HidePlayers final : public Engine::GraphAction {
    void OnEnter() override {
        Game::Instance()->HidePlayers();
        Finish();
    }
};

class LineUpAtScrimmage final : public Engine::GraphAction {
    void OnEnter() override {
        Game::Instance()->LineUpAtScrimmage();
        Finish();
    }
};

/// Plays a clip at its own speed, however much the match is slowed.
class PlayAnimationInRealtime final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<PlayAnimationInRealtime>& type) {
        type.Field("m_target", &PlayAnimationInRealtime::m_target)
            .Field("m_animName", &PlayAnimationInRealtime::m_animName);
    }

private:
    void OnEnter() override {
        // With no target set, the clip is played on the object that owns the graph.
        m_player = (m_target ? m_target : Owner())->GetComponent<Engine::ClipPlayer>();
        // A missing player or clip ends the action at once, so that the graph is not held up by a
        // shot that cannot play.
        if (!m_player) return Finish();
        if (!m_player->FindClip(m_animName)) {
            Engine::Log::Warning(m_animName.empty() ? "Missing animName!" : "Missing animation: " + m_animName, this);
            return Finish();
        }
        m_time = 0;
        // The object's own player is stopped first, so that it does not go on playing over the
        // poses sampled here. The first pose is set on entry rather than one update later.
        m_player->Stop();
        m_player->Sample(m_animName, m_time);
    }

    void OnUpdate() override {
        // Relies on OnEnter having found both the player and the clip, as neither is checked
        // again.
        const float length = m_player->FindClip(m_animName)->length;
        // Unscaled time keeps a 2 second clip at 2 seconds even when the match runs at quarter
        // speed. The cap makes the last sample land on the clip's end: at 0.98 of a 1 second clip,
        // a step of 0.03 gives 1, not 1.01, and the action finishes.
        m_time = std::min(m_time + Engine::Time::UnscaledDeltaTime(), length);
        m_player->Sample(m_animName, m_time);
        if (m_time >= length) Finish();
    }

    Engine::Handle<Engine::SceneObject> m_target;
    std::string m_animName;
    Engine::Handle<Engine::ClipPlayer> m_player;
    float m_time = 0;
};

class SetLineRendererGradient final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<SetLineRendererGradient>& type) {
        type.Field("m_target", &SetLineRendererGradient::m_target)
            .Field("m_from", &SetLineRendererGradient::m_from)
            .Field("m_to", &SetLineRendererGradient::m_to);
    }

private:
    void OnEnter() override {
        // Replaces all the line's colour stops with two, m_from at its start and m_to at its end.
        // An object without a line renderer is passed over.
        if (const auto line = (m_target ? m_target : Owner())->GetComponent<Engine::LineRenderer>())
            line->gradient.stops = {{0, m_from}, {1, m_to}};
        Finish();
    }

    Engine::Handle<Engine::SceneObject> m_target;
    Engine::Color m_from = Engine::Color::White();
    Engine::Color m_to = Engine::Color::White();
};

class TouchdownFsmAction final : public Engine::GraphAction {
    void OnEnter() override {
        FireCelebrationEffects();
        Finish();
    }
};

// Sets off the same effects as TouchdownFsmAction, but only after a win. After any other result it
// simply finishes, so the graph can use one path for both.
class TriggerVictoryVFXOnWin final : public Engine::GraphAction {
    void OnEnter() override {
        if (Game::Instance()->HasWon()) FireCelebrationEffects();
        Finish();
    }
};

ENGINE_REGISTER(GetBallPosition);
ENGINE_REGISTER(GetKickDuration);
ENGINE_REGISTER(GetThrowDuration);
ENGINE_REGISTER(HidePlayers);
ENGINE_REGISTER(LineUpAtScrimmage);
ENGINE_REGISTER(PlayAnimationInRealtime);
ENGINE_REGISTER(SetLineRendererGradient);
ENGINE_REGISTER(TouchdownFsmAction);
ENGINE_REGISTER(TriggerVictoryVFXOnWin);

}  // namespace Brim::FsmActions
