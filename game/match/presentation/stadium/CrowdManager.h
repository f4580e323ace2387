#pragma once

#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "framework/core/SingletonComponent.h"
#include "game/match/players/PlayerTypes.h"
#include "game/matchsetup/PlayState.h"

namespace Engine {
class Animator;
class Camera;
}  // namespace Engine

namespace Brim {

class Game;

/// The crowd's mood, which follows the play and sets how loud it is and how its members move. The members are the
/// animators below it, and the cameras below it film them for the stands: a few each frame, and none while all sit
/// still.
class CrowdManager : public KW::SingletonComponent<CrowdManager> {
public:
    enum class eDrawMode { ALL, NONE, ROUND_ROBIN };

    /// Each from 0 to 1, or a change to them.
    struct Mood {
        static void Describe(Engine::Type<Mood>& type);

        float excitement = 0;
        float disappointment = 0;
    };

    static void Describe(Engine::Type<CrowdManager>& type);

    /// Hushes the crowd as a diving ball carrier nears the goal line.
    Engine::Routine FadeCrowd();
    void OnTackled(eDive diveType, const PlayerHandle& player);
    void OnYardsGained(int amount);
    void CrowdMemberIdle(const Engine::Animator& animator);
    void Render(eDrawMode drawMode);
    /// What the mood is moving towards.
    const Mood& Target() const { return m_target; }

    float CrowdLevelOverrideModifier = 1;  ///< Scales the mood as it is heard.

private:
    /// What each thing that happens adds to the mood.
    struct Levels {
        static void Describe(Engine::Type<Levels>& type);

        Mood m_startPlay{0.2f, 0.2f};
        Mood m_gainPoints{1, -1};
        Mood m_conversionFail{-0.6f, 0.6f};
        Mood m_interceptIncomplete{-0.3f, 0.3f};
        Mood m_simEarnPoints{-1, 1};
        Mood m_prepReduction{-0.7f, -1};
        Mood m_catch{0.1f, 0};
        Mood m_jumpCatch{0.2f, 0.2f};
        Mood m_tackled{0.3f, 0.3f};
        Mood m_sacked{0.5f, 0.5f};
        Mood m_shockwave{0.3f, 0};
        Mood m_successfulKick{0.3f, -0.3f};
        Mood m_unsuccessfulKick{-0.3f, 0.3f};
        Mood m_yardsGained{0.05f, 0.05f};
    };

    struct Member {
        Engine::Handle<Engine::Animator> animator;
        bool isIdle = false;
    };

    /// A parameter of the members' animators, which spreads through the crowd when it changes.
    struct Flag {
        const char* parameter;
        bool isSet = false;
        Engine::RoutineHandle spreading;
    };

    void Awake() override;
    void Start() override;
    void Update() override;
    Engine::Routine JoinMatch();
    Engine::Routine ListenToHud();
    void React(Mood change);
    void OnPlayStateChanged(ePlayState lastState, ePlayState state);
    bool ShouldStand() const;
    bool ShouldBeExcited() const;
    /// Stops the animators of the members who sit idle, and counts those stopped as idle still; a flag that changes
    /// starts each again before it reaches him.
    void SeatIdleMembers();
    void SetFlag(Flag& flag, bool isSet);
    Engine::Routine ChangeFlag(std::string paramName, bool isTrue, float duration);
    void UpdateMood(float dt);
    void SetVolumes() const;

    float m_excitementDissipationRate = 0.001f;  ///< A second, like `m_moveTime`.
    float m_moveTime = 0.1f;
    float m_excitementLimit = 0.7f;  ///< Only a score goes beyond it.
    // From a mood to a volume.
    Engine::Curve m_swellCurve;
    Engine::Curve m_excitedCurve;
    Engine::Curve m_disappointedCurve;
    Engine::Curve m_booingCurve;
    Levels m_levels;

    Engine::Handle<Game> m_game;
    ePlayState m_lastPlayState = ePlayState::None;
    Mood m_target;
    Mood m_shown;
    int m_lastYardsGained = 0;

    std::vector<Member> m_members;
    Flag m_standing{"is_standing"};
    Flag m_excited{"is_excited"};
    float m_animTimer = 0;  ///< Seconds for which every member has idled.

    std::vector<Engine::Handle<Engine::Camera>> m_cameras;
    int m_cameraUpdateFrequency = 100;  ///< Cameras a frame.
    int m_cameraTicker = 0;
};

}  // namespace Brim
