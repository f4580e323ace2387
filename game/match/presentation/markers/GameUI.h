#pragma once

#include <optional>
#include <vector>

#include "engine/core/Curve.h"
#include "framework/core/SingletonComponent.h"
#include "framework/core/pools/SimpleSceneObjectPool.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/flow/Game.h"

namespace Engine {
class LineRenderer;
class Renderer;
}  // namespace Engine

namespace KW::Frontend {
class BaseTweener;
}  // namespace KW::Frontend

namespace Brim {

class GameplayConfiguration;
class GroundLine;

/// What is drawn on the turf to explain the play: the lines to hold and to gain, the routes, the markers of the steered
/// player, and the display of a pass from its aim to its catch.
class GameUI : public KW::SingletonComponent<GameUI> {
public:
    using Vector3 = Engine::Vector3;
    using Line = Engine::Handle<Engine::LineRenderer>;

    static constexpr float TARGET_SHRINK_TIME = 0.3f;
    static constexpr Vector3 GROUND_OFFSET{0, 0.1f, 0};

    static void Describe(Engine::Type<GameUI>& type);

    /// Marks the line that a gain has reached.
    void ShowScrimmageLine();
    /// It stays until the next play is set up.
    void ShowTargetArea(Vector3 pos, float width, float depth);
    void ShowPositiveFeedback();
    /// A line in its own colours along at most `maxNodeCount` points; it goes when the route lines do.
    void DrawLineTo(const std::vector<Vector3>& route, int maxNodeCount, eRole role, bool isRunningPlay);
    /// It goes when the route lines do.
    void DrawDefenderLineTo(const std::vector<Vector3>& route, Engine::Color color);
    void ClearRouteLines();

    /// The path of a ball that takes `time` seconds. It ends any fade.
    void ShowArc(Vector3 from, Vector3 to, float gravity, float time, const Line& renderer, float alpha);
    const Line& PassArc() const { return m_arcRenderer; }
    static void SetAlpha(const Line& renderer, float alpha);
    void FadeArc(float duration);
    void StopFadeArc() { m_fadeArcCoroutine.Stop(); }
    void HideTargetUi();

    /// A lesson's faint arc to the spot to aim for. With `colourAimUi` the display also shows how near the aim is.
    void SetTargetAimPos(const Engine::Handle<Player>& qb, Vector3 pos, bool colourAimUi);
    void ClearTargetAimPos();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_playSummaryWidget;
    Line m_goalKickArc;  ///< The kick controls draw it.

    // For lessons and developers.
    bool ControllerUsesPlayerRotation = false;
    bool ShowBallLandTarget = false;
    bool ShowBallCatchTarget = true;
    bool ShowNewScrimmageLine = true;
    bool ShowPlaySummary = true;
    std::optional<Vector3> TargetAimPos;

private:
    using Marker = Engine::Handle<Engine::Transform>;
    using Tweener = Engine::Handle<KW::Frontend::BaseTweener>;

    struct AimGradients {
        static void Describe(Engine::Type<AimGradients>& type);

        Engine::Gradient m_arc;
        Engine::Gradient m_target;
        Engine::Gradient m_ringArrows;
    };

    struct RouteLine {
        Engine::Handle<Player> player;
        Engine::Handle<GroundLine> line;
        Engine::Handle<GroundLine> cap;  ///< The bar across the end of a route on which he stops.
    };

    static void SetShown(const Engine::Handle<Engine::Component>& part, bool shown);
    static const GameplayConfiguration& Config();
    static bool IsRunningPlay();

    // The field and the steered player (GameUI.cpp).
    void Awake() override;
    void Start() override;
    void PlayStateChanged(ePlayState lastState, ePlayState state);
    void PostUpdate();
    void OnPlayersHidden();
    void UpdateFieldLines(ePlayState state);
    void ShowDownLines();
    void HideDownLines();
    void UpdatePlaySummary(ePlayState state);
    void ShowTimeRemaining();
    void UpdateSteeringLine();
    Engine::Handle<Player> SteeredPlayer() const;
    Engine::Handle<Player> Returner() const;
    void UpdateControllerWidget();
    void NameBadge(const Player& player);
    void ShowBadge(const Player& player);

    // Routes (GameUIRoutes.cpp).
    void ResetRoutes(ePlayState state);
    void DrawRoutes();
    void DrawLineTo(const Engine::Handle<Player>& player, bool isRunningPlay);
    void DrawAssignment(const Player& defender);
    Engine::Handle<GroundLine> TakeLine();
    void ShortenRoutes();
    void ExpireRoutes();

    // The pass (GameUIAim.cpp).
    void StartAim();
    void UpdateAim(const Game::Aim& aim);
    void CancelAim();
    void ShowTarget(Vector3 groundPos, float radius);
    void ShowGroundArrow(Vector3 from, Vector3 groundPosTo);
    void ShowRing(Vector3 groundPos, float radius);
    void ShowArcs(const Player& player, Vector3 targetPos, float throwOffset, bool useTargetArcs);
    void ColourRing(const AimGradients& gradients, float at);
    void ColourByError(float error);
    void UpdateAimPulse();
    Engine::Color ColourImageForPulse(const Engine::Gradient& gradient, float pulseLerp, float alpha) const;
    void UpdateTutorialArcs();
    void ShowPassMarkers();
    Engine::Routine FadeArcRoutine(float duration);
    Engine::Routine FadeRing();
    Engine::Routine ShrinkTarget(Vector3 catchPos);

    Engine::Handle<Game> m_game;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_worldSpaceUiDictionary;

    Marker m_scrimmageLine;
    Marker m_targetLine;
    Marker m_newScrimmageLine;
    Line m_runDirectionArc;  ///< Optional.
    Marker m_controllerWidget;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_controllerWidgetDd;
    KW::Frontend::UIDataDictionary::Slot m_isActivePlayer;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_ballCarrierUi;
    /// The badge's names that each frame sets.
    struct BadgeSlots {
        KW::Frontend::UIDataDictionary::Slot stamina, rotation, state, isRunner;
    } m_badge;
    Engine::Handle<Player> m_badgePlayer;  ///< Whose name the badge bears.
    int m_positiveFeedbackIndex = 0;

    KW::SimpleSceneObjectPool m_groundLinePool;
    KW::SimpleSceneObjectPool m_targetAreaPool;
    std::vector<RouteLine> m_playerLines;
    std::optional<double> m_groundLineExpireTime;  ///< Real time.

    Marker m_target;
    Engine::Handle<Engine::Renderer> m_targetRenderer;
    Marker m_tutorialTarget;
    float m_targetScale = 1;
    Line m_arcRenderer;
    Line m_arcRendererDropShadow;  ///< Optional.
    Line m_tutorialArcRenderer;
    Line m_groundArrow;  ///< One unit long, up its own y axis.
    bool m_showGroundArrow = false;
    Engine::Handle<Engine::Renderer> m_targetRing;
    Engine::Handle<Engine::Renderer> m_targetRingArrows;
    float m_targetRingScale = 1;
    Tweener m_targetSpinTween;
    Tweener m_targetRingArrowTween;
    Tweener m_tutorialRingArrowTween;
    bool m_stopSpinOnConfirm = false;
    Marker m_ballLandPos;
    Marker m_catchArea;  ///< One unit across.

    Engine::Curve m_pulseSpeedCurve;
    Engine::Curve m_pulseCurve;
    Engine::Curve m_alphaForDifficulty;
    Engine::Curve m_arrowTweenDurationForDifficulty;
    AimGradients m_aimGradients;
    AimGradients m_tutorialAimGradients;
    float m_maxAimDifficulty = 2;  ///< The end of the gradients.
    float m_colourPulseRange = 0.1f;

    Engine::Color m_arcRendererColor;
    Engine::Color m_targetColor;
    float m_aimDifficulty = 0;
    float m_pulseTime = 0;
    std::optional<Vector3> m_visualTargetAimPos;
    Engine::RoutineHandle m_fadeArcCoroutine;
};

}  // namespace Brim
