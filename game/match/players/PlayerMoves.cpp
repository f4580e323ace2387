/*
 * Handles the ball carrier's stamina and special moves, and decides how far a feint misleads each
 * viewer. StartFakeOut records where the player was and how he was moving. When a viewer first
 * asks for GetExpectedPos after that, a strength is rolled and stored for him, and the position
 * returned then slides from the false track back to the true one. BoostRun and Juke test the
 * stamina pool before paying, since paying may empty it.
 */
#include "game/match/players/Player.h"

#include "engine/core/Time.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float STRONG_FAKEOUT_ANGLE = 45;
constexpr float WEAK_FAKEOUT_ANGLE = 90;
constexpr float WEAK_FAKEOUT_STRENGTH = 0.5f;
constexpr float JUKE_ANGLE = 90;
constexpr float MIN_FAKEOUT_DURATION = 0.01f;
constexpr float NOT_FOOLED = -1;

}  // namespace

void Player::ResetMoves() {
    Stamina = SecondaryStamina = 1;
    IsAiming = SuccessfulJuke = false;
    m_boostTime = 0;
    m_fakeOutRolls.clear();
    m_fakeOutStartTime = m_jukeStartTime = LONG_AGO;
    m_jukeDirection = Vector3(0);
    // A timer already at JUKE_TIME means that no juke is under way, which is what AvoidedTackle
    // tests.
    m_jukeTimer = JUKE_TIME;
}

void Player::ManualControlStart() {
    // From here FollowRoute refuses to run the route while he holds the ball.
    m_followRouteWithBall = false;
    m_onManualControl.Raise();
}

void Player::ManualHeadforDirection(Vector3 dir) { HeadforDirection(dir); }

void Player::SetIsAiming(bool isAiming) {
    IsAiming = isAiming;
    m_onIsAimingChange.Raise(isAiming);
}

void Player::DrainStamina() {
    // The stat is the time that a full pool lasts: at 10, a dt of 0.02 takes away 0.002.
    if (HasBall) Stamina = MoveTowards(Stamina, 0, Time::DeltaTime() / Stats->Stamina());
}

bool Player::HasStaminaForSpecial() const {
    return (Config().m_staminaSettings.m_specialsUsePrimary ? Stamina : SecondaryStamina) > 0;
}

void Player::SpendSpecialStamina(float cost) {
    float& pool = Config().m_staminaSettings.m_specialsUsePrimary ? Stamina : SecondaryStamina;
    // With 0.1 left a juke that costs 0.3 still goes ahead, and the pool stops at zero.
    pool = std::max(pool - cost, 0.0f);
}

void Player::BoostRun() {
    if (HasStaminaForSpecial()) {
        const RunSettings& run = Config().m_runSettings;
        m_boostTime = run.m_boostTime;
        Velocity += Normalized(Velocity) * run.m_boostImmediateSpeedGain;
    }
    m_onBoostRun.Raise();
    SpendSpecialStamina(Config().m_staminaSettings.m_sprintCost);
}

bool Player::SpendBoost() {
    const bool boosted = HasBall && m_boostTime > 0 && HasStaminaForSpecial();
    if (boosted) SpendSpecialStamina(Config().m_runSettings.m_boostStaminaRate * Time::DeltaTime());
    // The boost's time runs down whether or not he could use it, so it cannot be saved up.
    m_boostTime = MoveTowards(m_boostTime, 0, Time::DeltaTime());
    return boosted;
}

void Player::Juke(Vector3 dir) {
    m_jukeDirection = dir;
    if (HasStaminaForSpecial()) {
        m_jukeStartTime = Time::LevelNow();
        // A juke counts as a 90 degree cut, so FakeOutStrength scales its roll by the weak 0.5.
        StartFakeOut(JUKE_ANGLE, true);
    }
    m_onJuke.Raise(glm::dot(dir, GetTransform()->Right()) < 0);
    SpendSpecialStamina(Config().m_staminaSettings.m_jukeCost);
    m_jukeTimer = 0;
}

void Player::AvoidedTackle() {
    if (Game::Instance()->IsPlayActive() && Plan == ePlan::HeadForDir && m_jukeTimer < JUKE_TIME) SuccessfulJuke = true;
}

void Player::DiveWithBall() {
    const bool isClear =
        !BreakAwayClosestDefender || Distance(BreakAwayClosestDefender->CurrentPos, CurrentPos) >=
                                         ClientTweakParams::Instance()->m_breakawayTauntDistanceEndZoneFlip;
    const bool showsOff = isClear && Stamina > 0 && WithinDiveDistanceToEndZone(eDive::CelebrationDive);
    Dive(Forward(), 0, showsOff ? eDive::CelebrationDive : eDive::DiveWithBall, eSpecialPlayerType::None);
    SpendSpecialStamina(Config().m_staminaSettings.m_diveCost);
}

bool Player::WithinDiveDistanceToEndZone(eDive dive) const {
    const float reach = dive == eDive::CelebrationDive ? DIVE_CATCH_DISTANCE_CELEBRATION_FLIP : DIVE_CATCH_DISTANCE;
    // Facing straight downfield at 48 with a reach of 2, he just gets to an end zone at 50; turned
    // sideways, he gains nothing from the reach.
    return (CurrentPos.z + reach * Forward().z) * m_playDirection.z >= Field::Instance()->m_distanceToEndZone;
}

void Player::StartFakeOut(Vector3 velocity, float angle, bool juke) {
    m_fakeOutRolls.clear();
    m_fakeOutStartTime = Time::LevelNow();
    m_fakeOutStartPos = CurrentPos;
    m_fakeOutVelocity = velocity;
    m_fakeOutAngle = angle;
    m_isJuke = juke;
}

void Player::StartFakeOut(float angle, bool juke) { StartFakeOut(Velocity, angle, juke); }

void Player::ClearFakeout(const PlayerHandle& viewer) {
    std::erase_if(m_fakeOutRolls, [&](const FakeOutRoll& roll) { return roll.viewer == viewer; });
    // Removing the roll alone would bring a fresh one at the next look; the negative entry keeps
    // this viewer unfooled until the next fake-out.
    m_fakeOutRolls.push_back({viewer, NOT_FOOLED});
}

float Player::FakeOutStrength(const PlayerHandle& viewer) {
    const auto stored = std::ranges::find(m_fakeOutRolls, viewer, &FakeOutRoll::viewer);
    if (stored != m_fakeOutRolls.end()) return stored->strength;

    const eStat skill = m_isJuke ? eStat::JukeEffect : eStat::FakeoutEffect;
    const float roll = DoBiasedStatComparisonRoll(viewer, skill, eStat::BcSkillMoveDef) + m_forcedFakeOutEffect;
    // A cut of 67.5 degrees lies halfway between the two angles and scales the roll by 0.75, so
    // gentler cuts mislead more.
    const float sharpness = InverseLerp(STRONG_FAKEOUT_ANGLE, WEAK_FAKEOUT_ANGLE, std::abs(m_fakeOutAngle));
    float strength = std::min(roll, 1.0f) * Lerp(1, WEAK_FAKEOUT_STRENGTH, sharpness) *
                     Config().m_heatSettings.m_heatToFakeoutScale.Evaluate(Stats->Heat);
    if (CoverDifficulty && !HasBall) strength = CoverDifficulty->m_fakeOut;
    m_fakeOutRolls.push_back({viewer, strength});
    return strength;
}

float Player::FakeOutProgress(float strength, float maxFakeOutTime) const {
    const float rolled =
        m_isJuke ? Lerp(m_minJukeTime, m_maxJukeTime, strength) : Lerp(m_minFakeOutTime, m_maxFakeOutTime, strength);
    const float duration = std::min(rolled + MIN_FAKEOUT_DURATION, maxFakeOutTime);
    const float elapsed = InverseLerp(0, duration, Time::LevelNow() - m_fakeOutStartTime);
    // Cubing keeps the viewer fooled for longer: halfway through the duration, progress is just
    // 0.125.
    return elapsed * elapsed * elapsed;
}

// Looks up the stored roll without making one, so a viewer who has not looked yet gets 0.
float Player::GetFakeOutStrengthLerp(const PlayerHandle& viewer, float maxFakeOutTime) const {
    const auto stored = std::ranges::find(m_fakeOutRolls, viewer, &FakeOutRoll::viewer);
    return stored == m_fakeOutRolls.end() ? 0 : 1 - FakeOutProgress(stored->strength, maxFakeOutTime);
}

Vector3 Player::GetExpectedPos(const PlayerHandle& viewer, Vector3& velocity, float timeDelta, float maxFakeOutTime) {
    const float strength = FakeOutStrength(viewer);
    const float progress = strength > 0 ? FakeOutProgress(strength, maxFakeOutTime) : 1;
    const Vector3 truePos = Position() + Velocity * timeDelta;
    velocity = Velocity;
    if (progress == 1) return truePos;

    velocity = Slerp(m_fakeOutVelocity, Velocity, progress);
    // A fake-out begun at z 0 with speed 8 puts the false spot at z 4 after 0.5; as progress
    // grows, the result moves from there to the true spot.
    return Lerp(m_fakeOutStartPos + m_fakeOutVelocity * (Time::LevelNow() - m_fakeOutStartTime), truePos, progress);
}

Vector3 Player::GetExpectedPos(const PlayerHandle& viewer, float timeDelta, float maxFakeOutTime) {
    Vector3 velocity;
    return GetExpectedPos(viewer, velocity, timeDelta, maxFakeOutTime);
}

}  // namespace Brim
