#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "game/match/ball/CatchSnapShot.h"
#include "game/match/players/PlayerTypes.h"

namespace Brim {

class Ball;
struct CatchSettings;

/// Decides who gets a ball in the air, shortly before it arrives, and sees that catch, drop or swat to its end. The
/// match acts on the result.
class CatchManager : public Engine::Component {
public:
    using Vector3 = Engine::Vector3;

    ENGINE_ENUM(eResult, Idle, Active, Catch, Fumble, Swat);

    /// Seconds for which the window for a jump swat stays open.
    static constexpr float TIME_MARGIN_FOR_JUMP_SWAT = 0.1f;

    static void Describe(Engine::Type<CatchManager>& type);

    void Init();
    /// A throw or a kick has been released. The decisions that follow sort the match's list of players.
    void StartNewCatchOpportunity(const Engine::Handle<Ball>& ball, float gravity, const PlayerHandle& lastHolder);
    /// A catch that nobody contests.
    void StartSnap(const Engine::Handle<Ball>& ball, const PlayerHandle& player);
    /// Once a step, after the ball has moved. `catcher` is the swatter when the result is Swat.
    eResult UpdateCatch(PlayerHandle& catcher);
    /// Whether a catch has been started.
    bool CheckForNewCatch(PlayerHandle& catcher, bool& isFumble);
    void RecalculateCatcher();

    /// Makes a defender's way across the ball's line count for more than his way along it.
    static Vector3 AdjustDeltaForJumpSwat(Vector3 delta, Vector3 ballVelocityFlat);

    const PlayerHandle& Catcher() const { return m_catcher; }
    const PlayerHandle& Swatter() const { return m_swatter; }
    /// The passes of the last decision.
    std::span<const CatchSnapShot> SnapShots() const { return m_snapshots; }

    // Metres.
    float m_localCatchDist = 1;
    float m_localSwatDist = 1;
    float m_catchHeight = 2;  ///< A higher ball is caught jumping.
    float m_minCatchHeight = 1;
    float m_idealCatchPosHeight = 1.5f;
    float m_standingCatchCompletionHeight = 1.5f;
    float m_diveCatchCompletionHeight = 1;
    float m_jumpSwatCompletionHeight = 2;
    // Seconds before the ball arrives at which each is decided.
    float m_catchTime = 0.5f;
    float m_jumpSwatTime = 0.5f;

    PlayerHandle FailedCatcher;
    Vector3 SwatDirection{0};
    bool InsaneCatch = false;
    bool Dive = false;

    bool CanIntercept = true;
    // What lessons change.
    PlayerHandle ForceBlocker;  ///< Swats every catch of the other team.
    bool CanStretchCatch = true;
    bool CanDiveCatch = true;

private:
    /// A moment at which the ball can be played.
    struct Window {
        eCatchPass pass = eCatchPass::Standard;
        bool isSwat = false;
        float arrivalTime = 0;  ///< Seconds to the ideal catch point.
        float contestTime = 0;  ///< Seconds that defenders have.
        Vector3 ballPos{0};
        Vector3 heading{0};  ///< The ball's, over the ground.
    };

    static const CatchSettings& Settings();

    void Start() override;
    void OnDestroy() override;

    // The running catch (CatchManager.cpp).
    float TimeToFallTo(float height) const;
    Vector3 DriftedPosition(float time) const;
    void OpenForSnapIfDue();
    bool HasBallArrived();
    eResult EndCatch(PlayerHandle& catcher);
    void StartCatch(const PlayerHandle& catcher, float colTime, eCatchPass pass, bool fumble);
    void StartJumpCatch(Player& catcher, float colTime);
    void StartStandingCatch(const PlayerHandle& catcher, float colTime, bool stretch);
    void Swat(const PlayerHandle& swatter, Vector3 swatPos, float colTime, bool jumpSwat);
    void SwatOnGround(const PlayerHandle& catcher, const PlayerHandle& swatter, const Window& window);
    Vector3 FuturePos(const PlayerHandle& player) const;
    void SetFuturePos(const PlayerHandle& player, Vector3 pos);

    // The decision (CatchDecision.cpp).
    void CheckForCatcher(eCatchPass pass);
    CatchSnapShot& BeginSnapShot(eCatchPass pass);
    std::optional<Window> FindWindow(CatchSnapShot& snapshot) const;
    std::span<PlayerSnapShot> FindCatchers(const Window& window, CatchSnapShot& snapshot);
    void Contest(std::span<PlayerSnapShot> catchers, const Window& window);
    bool RollInterception() const;
    bool RollHardCatch(const Player& catcher, eCatchPass pass) const;
    PlayerHandle FindBlocker(PlayerSnapShot& catcher, const Window& window);
    eCatchEligibility TestInterference(const PlayerHandle& catcher, CatchAttempt& attempt, const Window& window);
    Vector3 InterferencePoint(const Window& window) const;
    void JumpSwat(const PlayerHandle& catcher, const PlayerHandle& swatter, const Window& window);
    void AwardCatch(const PlayerHandle& catcher, const Window& window);

    // The developers' page (CatchDebugPage.cpp).
    void DrawDebugPage();
    void ApplySnapShot(const CatchSnapShot& snapshot);
    void Freeze(bool frozen);
    void ClearSnapShot();

    Engine::Handle<Ball> m_ball;
    float m_gravity = 0;
    PlayerHandle m_lastBallHolder;
    Vector3 m_idealCatchPos{0};
    std::optional<Vector3> m_jumpSwatPos;  ///< Empty for a ball that stays too low.
    float m_throwTime = 0;                 ///< Seconds from the release to the ideal catch point.
    /// (catcher, an opponent whom he has already beaten in this flight)
    std::vector<std::pair<PlayerHandle, PlayerHandle>> m_blockTestedPlayers;

    PlayerHandle m_catcher;
    PlayerHandle m_swatter;
    float m_catchCompletionHeight = 0;
    bool m_isFumble = false;
    bool m_snapRequireOpenAnim = false;
    bool m_allowBadCatch = false;  ///< The ball has gone past the hands.

    std::vector<std::pair<PlayerHandle, Vector3>> m_futurePos;
    bool m_someoneCanReachBall = false;
    std::vector<CatchSnapShot> m_snapshots;
    bool m_debugShowCatch = false;
};

}  // namespace Brim
