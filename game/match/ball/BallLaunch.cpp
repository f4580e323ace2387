/*
 * Puts a ball into flight and works out the ballistics behind it. ThrowAt, ThrowAtAngle and KickAt
 * share one path: BeginLaunch records start, target and gravity, the caller solves Velocity,
 * EnsureThrowIsSound replaces an unusable result, and EndLaunch sets flags and effects. Angles are
 * in radians and gravity is a positive downward pull. Init must have set the angle limits before
 * an angle is clamped or chosen by distance.
 */
#include "framework/core/Debug.h"
#include "framework/core/utils/MathUtils.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using namespace Engine;

// Metres. Between these the angle of a throw rises from the flattest to the steepest.
constexpr float kFlatThrowDistance = 15;
constexpr float kSteepThrowDistance = 35;
constexpr float kKickCatchHeight = 1.5f;
constexpr float kShortLobDistance = 1;

constexpr float kFarthestAngle = Pi / 4;

float AngleForDistance(float distance) {
    return Lerp(Ball::Shared().MinThrowAngle, Ball::Shared().MaxThrowAngle,
                InverseLerp(kFlatThrowDistance, kSteepThrowDistance, distance));
}

float ClampThrowAngle(float angle) { return Clamp(angle, Ball::Shared().MinThrowAngle, Ball::Shared().MaxThrowAngle); }

// Solves the level-ground range formula for speed: 20 m at 45 degrees under gravity 9.8 needs
// sqrt(196) = 14 m/s. The angle must lie strictly between 0 and 90 degrees, as its sine is the
// divisor.
float SpeedToCarry(float distance, float angle, float gravity) {
    return std::sqrt(distance * gravity / std::sin(2 * angle));
}

Vector3 LaunchVelocity(Vector3 groundDelta, float angle, float speed) {
    return (Normalized(groundDelta) * std::cos(angle) + Axis::Up * std::sin(angle)) * speed;
}

bool IsFinite(Vector3 vector) { return std::isfinite(SqrLength(vector)); }

std::string TextOf(Vector3 vector) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", vector.x, vector.y, vector.z); }

}  // namespace

void Ball::Init() {
    const GameplayConfiguration& config = *InGameModeSetup::Current().GameplayConfig;
    Shared().MinThrowAngle = config.m_minThrowAngle * DegToRad;
    Shared().MaxThrowAngle = config.m_maxThrowAngle * DegToRad;
}

// The speed is given and the angle follows from it. If the speed cannot cover the distance,
// GetAngle answers -1 and the ball leaves at 45 degrees, the angle that carries farthest.
void Ball::ThrowAt(Vector3 heightOffset, Vector3 targetCatchPos, float throwSpeed, float gravity, bool showTrail,
                   eSpecialPlayerType specialPlayerType) {
    BeginLaunch(heightOffset, targetCatchPos, gravity);
    const float angle = GetAngle(CatchPos - FromPos, throwSpeed, gravity);
    Velocity = LaunchVelocity(CatchPos - FromPos, angle < 0 ? kFarthestAngle : angle, throwSpeed);
    EnsureThrowIsSound("ThrowAt", heightOffset, targetCatchPos, angle);
    EndLaunch(false, showTrail, specialPlayerType);
    m_onGetBallThrownDistance.Raise();
}

void Ball::ThrowAtAngle(Vector3 heightOffset, Vector3 targetCatchPos, float rawAngle, float gravity, bool showTrail,
                        eSpecialPlayerType specialPlayerType) {
    BeginLaunch(heightOffset, targetCatchPos, gravity);
    const float angle = ClampThrowAngle(rawAngle);
    Velocity = CalculateVelocity(CatchPos - FromPos, angle, gravity);
    EnsureThrowIsSound("ThrowAtAngle", heightOffset, targetCatchPos, angle);
    // Wind follows the soundness check because it divides by the ground speed, and because a
    // replaced throw has a new CatchPos to shift.
    ApplyWind();
    EndLaunch(false, showTrail, specialPlayerType);
    m_onGetBallThrownDistance.Raise();
    ShowWind();
}

void Ball::KickAt(Vector3 heightOffset, Vector3 groundPos, float throwSpeed, float gravity) {
    BeginLaunch(heightOffset, groundPos, gravity);
    const float time = Distance(FromPos, CatchPos) / throwSpeed;
    Velocity = Normalized(CatchPos - FromPos) * throwSpeed;
    // Makes the ball touch down after exactly the time its ground speed needs. With equal start
    // and landing heights, gravity 10 and 4 s of flight this gives 80 / 4 = 20 m/s upwards.
    Velocity.y = (gravity * time * time / 2 + groundPos.y + RADIUS - m_arcPosition.y) / time;
    // The flight is as good as symmetrical: it takes as long to fall from catching height as to rise to it.
    CatchPos -= Flat(Velocity) * SolveTime(Velocity.y, gravity, kKickCatchHeight);
    EnsureThrowIsSound("KickAt", heightOffset, groundPos, std::atan2(Velocity.y, throwSpeed));

    m_model->SetRotation(LookRotation(Axis::Up, Axis::Right));
    WindAcceleration = Vector3(0);
    EndLaunch(true, false, eSpecialPlayerType::None);
}

// Start and target are flattened so that later distances are ground distances. Velocity is not
// solved here, so the caller must set it before the soundness check.
void Ball::BeginLaunch(Vector3 heightOffset, Vector3 target, float gravity) {
    m_targetScale = m_inAirScale;
    GetSceneObject()->SetActive(true);
    CatchPos = Flat(target);
    FromPos = Flat(Position());
    Gravity = gravity;
    WindAcceleration = Vector3(0);
    Detach(FromPos + heightOffset, NoRotation);
}

void Ball::EndLaunch(bool isKicked, bool showTrail, eSpecialPlayerType specialPlayerType) {
    HasBounced = false;
    IsKicked = isKicked;
    m_shadow->GetSceneObject()->SetActive(true);
    UpdateShadow();
    StartParticles(showTrail, specialPlayerType);
}

void Ball::EnsureThrowIsSound(const char* operation, Vector3 heightOffset, Vector3 target, float angle) {
    const bool isFinite = IsFinite(Velocity) && IsFinite(CatchPos);
    if (!isFinite) {
        KW::Debug::LogErrorFormat("NaN {0} velocity {1} {2} {3} {4} {5}", operation, TextOf(FromPos),
                                  TextOf(heightOffset), TextOf(target), angle, Gravity);
    }
    // A finite launch straight up or down is replaced too, though not logged: it has no heading
    // across the ground.
    if (!isFinite || IsZero(Flat(Velocity))) LobShort();
}

void Ball::LobShort() {
    const Game& game = *Game::Instance();
    Gravity = game.m_gravity;
    CatchPos = FromPos + game.PlayDirection * kShortLobDistance;
    Velocity = CalculateVelocity(CatchPos - FromPos, kFarthestAngle, Gravity);
}

void Ball::ApplyWind() {
    const Game& game = *Game::Instance();
    const Vector3 direction = AngleAxis(game.WindDirection, Axis::Up) * Axis::Forward;
    WindAcceleration = direction * game.WindSpeed * Field::Instance()->YardsToMetres();
    const float time = Distance(FromPos, CatchPos) / Length(Flat(Velocity));
    CatchPos += WindAcceleration * (time * time / 2);
}

// Inverts the range formula and picks the lower of the two arcs: 20 m at 20 m/s under gravity 10
// gives ratio 0.5 and an angle of 15 degrees. The -1 marks a target out of range and is not an
// angle.
float Ball::GetAngle(Vector3 delta, float speed, float gravity) {
    const float ratio = std::max(Length(Flat(delta)) * gravity / (speed * speed), 0.0f);
    return ratio > 1 ? -1 : std::asin(ratio) / 2;
}

Vector3 Ball::CalculateVelocity(Vector3 groundDelta, float angle, float gravity) {
    return LaunchVelocity(groundDelta, angle, SpeedToCarry(Length(groundDelta), angle, gravity));
}

float Ball::GetThrowSpeed(float distance, float maxDist, float gravity) {
    return SpeedToCarry(maxDist, AngleForDistance(distance), gravity);
}

Ball::ThrowStats Ball::GetThrowStats(Vector3 toTarget, const Player& player) {
    ThrowStats stats;
    if (InGameModeSetup::Current().GameplayConfig->m_variableGravity) {
        const float distance = std::max(Length(toTarget), 1.0f);
        stats.horizSpeed = player.Stats->GetThrowSpeed(toTarget);
        stats.time = distance / stats.horizSpeed;
        stats.angle = AngleForDistance(distance);
        stats.vertSpeed = stats.horizSpeed * std::tan(stats.angle);
        // Gravity is fitted to the flight, so that the climb is used up at half time: a vertSpeed
        // of 10 over 1 s gives 10 / 0.5 = 20.
        stats.gravity = stats.vertSpeed / (stats.time / 2);
        return stats;
    }

    const float distance = Length(toTarget);
    stats.gravity = Game::Instance()->m_gravity;
    const float armSpeed = GetThrowSpeed(distance, player.Stats->ThrowDist(), stats.gravity);
    stats.angle = ClampThrowAngle(GetAngle(toTarget, armSpeed, stats.gravity));
    // Clamping may have moved the angle away from what armSpeed implies, so the speed is solved
    // again to reach the target.
    const float speed = SpeedToCarry(distance, stats.angle, stats.gravity);
    stats.horizSpeed = speed * std::cos(stats.angle);
    stats.vertSpeed = speed * std::sin(stats.angle);
    stats.time = speed > 0 ? distance / stats.horizSpeed : 0;
    return stats;
}

// Solves s = u * t + a * t² / 2 and returns the later root, when a thrown ball comes back down
// through a height. With u = 10, a = -10 and s = 3.75 the roots are 0.5 and 1.5, so the answer is
// 1.5. Without a real root it returns 0.
float Ball::SolveTime(float u, float a, float s) {
    if (a == 0) return u == 0 ? 0 : s / u;
    float first = 0, second = 0;
    return KW::MathUtils::SolveQuadratic(a / 2, u, -s, first, second) > 0 ? std::max(first, second) : 0;
}

}  // namespace Brim
