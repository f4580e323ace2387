// Small things that a state of the players' controller can do as it is entered.

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "framework/presentation/camera/CameraManager.h"
#include "game/match/figure/PlayerAnimation.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/InGameFSM.h"

using namespace Engine;

namespace Brim {

class SetBool final : public StateBehaviour {
public:
    static void Describe(Type<SetBool>& type) {
        type.Field("m_variableName", &SetBool::m_variableName).Field("m_value", &SetBool::m_value);
    }

private:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        animator.SetBool(m_variableName, m_value);
    }

    std::string m_variableName;
    bool m_value = false;
};

ENGINE_REGISTER(SetBool);

/// Draws a whole number, either bound included, for a parameter of any type.
class RandomiseVariable final : public StateBehaviour {
public:
    static void Describe(Type<RandomiseVariable>& type) {
        type.Field("m_variableName", &RandomiseVariable::m_variableName)
            .Field("m_min", &RandomiseVariable::m_min)
            .Field("m_max", &RandomiseVariable::m_max);
    }

private:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        animator.SetInteger(m_variableName, Random::Shared().Range(m_min, m_max + 1));
    }

    std::string m_variableName;
    int m_min = 0;
    int m_max = 1;
};

ENGINE_REGISTER(RandomiseVariable);

/// Draws a whole number, either bound included, for a float parameter: a blend position among clips.
class RandomiseVariableFloat final : public StateBehaviour {
public:
    static void Describe(Type<RandomiseVariableFloat>& type) {
        type.Field("m_variableName", &RandomiseVariableFloat::m_variableName)
            .Field("m_min", &RandomiseVariableFloat::m_min)
            .Field("m_max", &RandomiseVariableFloat::m_max);
    }

private:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        animator.SetFloat(m_variableName, static_cast<float>(Random::Shared().Range(m_min, m_max + 1)));
    }

    std::string m_variableName;
    int m_min = 0;
    int m_max = 1;
};

ENGINE_REGISTER(RandomiseVariableFloat);

/// A note to whoever reads the controller: what the state is for. It does nothing as the state is entered.
class LogState final : public StateBehaviour {
public:
    static void Describe(Type<LogState>& type) { type.Field("m_logMessage", &LogState::m_logMessage); }

private:
    std::string m_logMessage;
};

ENGINE_REGISTER(LogState);

/// Stops the player from running or turning, for so many seconds or for as long as the state lasts.
class DisablePlayerMotion final : public StateBehaviour {
public:
    static void Describe(Type<DisablePlayerMotion>& type) {
        type.Field("m_movementTime", &DisablePlayerMotion::m_movementTime)
            .Field("m_rotationTime", &DisablePlayerMotion::m_rotationTime)
            .Field("m_useStateDuration", &DisablePlayerMotion::m_useStateDuration);
    }

private:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        m_player = animator.GetComponentInParent<Player>();
        if (!m_player) return;
        if (m_useStateDuration) {
            m_player->StartDisableMotion(m_movementTime > 0, m_rotationTime > 0);
        } else {
            m_player->DisableMotion(m_movementTime, m_rotationTime);
        }
    }

    void OnStateExit(Animator&, const AnimatorStateInfo&) override {
        if (m_player && m_useStateDuration) m_player->EndDisableMotion(m_movementTime > 0, m_rotationTime > 0);
    }

    float m_movementTime = 0;
    float m_rotationTime = 0;
    bool m_useStateDuration = false;
    PlayerHandle m_player;
};

ENGINE_REGISTER(DisablePlayerMotion);

class OnBreakawayTaunt final : public StateBehaviour {
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        animator.GetComponentInParent<PlayerAnimation>()->ResetChanceCanDoBreakawayTaunt(true);
    }
};

ENGINE_REGISTER(OnBreakawayTaunt);

/// Holds the next play back until the state's clip is over.
class OverrideNextPlayTime final : public StateBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo& state) override {
        if (const auto hud = GameScreen::Instance()) hud->OverrideNextPlayTime(state.length);
    }
};

ENGINE_REGISTER(OverrideNextPlayTime);

/// Cuts to the camera that a parameter picks from a list.
class PlayerCentrepieceAnimationByVariable final : public StateBehaviour {
public:
    static void Describe(Type<PlayerCentrepieceAnimationByVariable>& type) {
        type.Field("m_variableName", &PlayerCentrepieceAnimationByVariable::m_variableName)
            .Field("m_events", &PlayerCentrepieceAnimationByVariable::m_events);
    }

private:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        // A touchdown on the last play leaves the pose to the end of the match, whose cameras frame nobody's score.
        const Engine::Handle<Game> game = Game::Instance();
        if (m_events.empty() || !game || !game->BallHolder()) return;
        const int index = std::clamp(animator.GetInteger(m_variableName), 0, static_cast<int>(m_events.size()) - 1);
        InGameFSM::Instance()->OnTouchdownCamera(m_events[index]);
        if (const auto figure = animator.GetComponentInParent<PlayerAnimation>()) figure->CentrepieceAnimationStarted();
    }

    std::string m_variableName;
    std::vector<std::string> m_events;
};

ENGINE_REGISTER(PlayerCentrepieceAnimationByVariable);

class RotatePlayerTowardsCamera final : public StateBehaviour {
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        const PlayerHandle player = animator.GetComponentInParent<Player>();
        const Vector3 camera = KW::CameraManager::CameraManager::Instance()->Camera()->GetTransform()->Position();
        player->FaceDir({camera.x, player->Position().y, camera.z});
    }
};

ENGINE_REGISTER(RotatePlayerTowardsCamera);

/// Turns the player's back on the quarterback, on top of whatever else turns him meanwhile.
class RotateToFaceAwayFromQb final : public StateBehaviour {
public:
    static void Describe(Type<RotateToFaceAwayFromQb>& type) {
        type.Field("m_duration", &RotateToFaceAwayFromQb::m_duration)
            .Field("m_yRotation", &RotateToFaceAwayFromQb::m_yRotation);
    }

private:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        if (const PlayerHandle player = animator.GetComponentInParent<Player>())
            player->StartRoutine(Rotate(player->GetTransform()));
    }

    Routine Rotate(Handle<Transform> body) {
        const float startTime = Time::LevelNow();
        const Quaternion start = body->Rotation();
        Quaternion applied = NoRotation;
        for (float share = 0; share < 1;) {
            co_await NextFrame();
            share = m_duration > 0 ? (Time::LevelNow() - startTime) / m_duration : 1;
            const Vector3 away = body->Position() - Game::Instance()->SnapReceiver()->Position();
            const Quaternion target = LookRotation(away) * AngleAxis(m_yRotation, Axis::Up);
            const Quaternion turn = Slerp(NoRotation, target * glm::conjugate(start), share);
            body->SetRotation(body->Rotation() * glm::conjugate(std::exchange(applied, turn)) * turn);
        }
    }

    float m_duration = 0;
    float m_yRotation = 0;
};

ENGINE_REGISTER(RotateToFaceAwayFromQb);

}  // namespace Brim
