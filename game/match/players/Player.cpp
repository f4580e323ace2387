/*
 * Carries a player through the life of one play. Init gives him his part, stats and route;
 * ResetPlayer, which depends on these, puts him on his starting spot with a clean slate;
 * PlayStarted and GameStateChange then follow the match, and PreUpdate opens each fixed step. The
 * counters that freeze his motion and the queries about his team and card are here too. Events are
 * mostly raised last, so that listeners find the new state.
 */
#include "game/match/players/Player.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/mesh/LodGroup.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float MAX_START_DELAY = 2;
// Extra seconds before a defender in coverage may think again when the runner is not the man he
// covers.
constexpr float WRONG_MAN_REACTION = 0.5f;
// Once the ball is dead, a player on the ground has at most a random time between these two left
// to lie there.
constexpr float MIN_DEAD_BALL_RECOVERY = 0.25f;
constexpr float MAX_DEAD_BALL_RECOVERY = 0.75f;

}  // namespace

void Player::Describe(Type<Player>& type) {
    type.Field("m_ballParent", &Player::m_ballParent)
        .Field("m_centerPos", &Player::m_centerPos)
        .Field("m_jumpTimeToHeight", &Player::m_jumpTimeToHeight);
}

ENGINE_REGISTER(Player);

const GameplayConfiguration& Player::Config() { return *InGameModeSetup::Current().GameplayConfig; }

void Player::Awake() {
    m_ownTransform = GetTransform().Get();
    m_lodGroup = GetComponentInChildren<LodGroup>();
}

// The play must be stored before ResetForPlay, because ResetRoute reads OffensivePlay. The other
// side's play is cleared, since its presence is what marks him as attacker or defender.
void Player::Init(const Ref<OffensivePlayerPlay>& play, const Ref<PlayerStats>& stats, float scrimmage,
                  Vector3 playDirection, float heat) {
    OffensivePlay = play;
    DefensivePlay = nullptr;
    ResetForPlay(play->m_formation, stats, scrimmage, playDirection, play->m_route, heat);
}

void Player::Init(const Ref<DefensivePlayerPlay>& play, const Ref<PlayerStats>& stats, float scrimmage,
                  Vector3 playDirection) {
    OffensivePlay = nullptr;
    DefensivePlay = play;
    // Defenders have no heat of their own to pass; -1 gives way to any higher Heat in the stats.
    ResetForPlay(play->m_formation, stats, scrimmage, playDirection, play->m_route, -1);
}

// The order matters: the route is built from the scrimmage, direction, formation and role set
// first, StartPos needs that route, and PublishData needs the stats. He is activated only after
// his data is in place.
void Player::ResetForPlay(const Brim::FormationPosition& position, const Ref<PlayerStats>& stats, float scrimmage,
                          Vector3 playDirection, const std::vector<Vector3>& route, float heat) {
    FormationPosition = position;
    Role = position.m_role;
    Stats = stats;
    m_playDirection = playDirection;
    // A vector from the field's origin: 10 metres along (0, 0, -1) gives (0, 0, -10).
    m_scrimmage = playDirection * scrimmage;
    Heat = std::max(stats->Heat, heat);
    CoverDifficulty.reset();

    ResetRoute(route);
    Stats->Cache();
    GetTransform()->SetPosition(StartPos());
    PublishData();
    GetSceneObject()->SetActive(true);

    PrimaryTarget = nullptr;
    Covering = nullptr;
    CoveredBy.clear();
    m_coverSpeedTime = -1;
    m_fakeOutStartPos = Vector3(0);
    m_forcedFakeOutEffect = 0;
    CatchHeightOffset = 0;
    DiveGroundPos = Vector3(0);
    m_passRushAvailable = true;
    ReadDifficulty();
}

void Player::ResetRoute(const std::vector<Vector3>& route) {
    const eRouteEndBehaviour end = OffensivePlay ? OffensivePlay->m_routeEnd : eRouteEndBehaviour::Continue;
    // Only a receiver on offence whose route has no marked position and simply continues at its
    // end may have it extended, and only if the configuration allows it.
    const bool extend = OffensivePlay && OffensivePlay->m_markedPosition.empty() &&
                        end == eRouteEndBehaviour::Continue && HasRole(eRole::Receivers, Role) &&
                        Config().m_extendRoutesToEndzone;
    Route.ResetForPlay(m_scrimmage, m_playDirection, FormationPosition.m_position, route, end, extend);
}

void Player::PublishData() {
    // Not left to Awake: a figure fresh from the pool is given his data before he wakes.
    if (!m_dd) m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_dd->SetVariable("is_friendly", Stats->m_isPlayerTeam);
    m_dd->SetVariable("skin_tint", Stats->m_skinTint);
    m_dd->SetVariable("stats", Stats);
    m_dd->SetVariable("is_active", false);
}

// The scales are drawn once here, so his speed scale holds for the whole play. It is chosen by
// team, not by who has the ball.
void Player::ReadDifficulty() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    m_minFakeOutTime = setup.MinFakeOutTime();
    m_maxFakeOutTime = setup.MaxFakeOutTime();
    m_minJukeTime = setup.MinJukeTime();
    m_maxJukeTime = setup.MaxJukeTime();
    m_speedScale = 1;
    if (Config().m_runSettings.m_varySpeedScale)
        m_speedScale = IsPlayerTeam() ? setup.RandomOffenseSpeedScale() : setup.RandomDefenseSpeedScale();
}

void Player::ResetPlayer(const Handle<Ball>& ball, bool isGoal, bool isKickoff, float playBias) {
    CurrentPos = StartPos();
    Velocity = Vector3(0);
    GetTransform()->SetPosition(CurrentPos);
    // Attackers look along the play and defenders against it, so the two sides face each other.
    GetTransform()->SetRotation(LookRotation(OffensivePlay ? m_playDirection : -m_playDirection));
    PlayRandom = GameRandom::Value();

    ClearPlanState(ePlan::None);
    ImmediateThink = true;
    IsPlayRouteBlocking = false;
    m_coverSpeedScale = 1;
    // The player's own team has no delay. For the other, a bias of 0.5 gives 2 * 0.25 = 0.5
    // seconds; the clamp keeps a bias outside -1 to 1 within the limits.
    m_playStartThinkTime = IsPlayerTeam() ? 0 : MAX_START_DELAY * Clamp01((1 - playBias) / 2);
    // A timed freeze left over from the last play would otherwise lift one of this play's.
    StopAllRoutines();
    // A routine that was stopped never reaches its EndDisableMotion, so the counts must be cleared
    // by hand or he would stay frozen.
    m_movementDisabledCount = m_rotationDisabledCount = 0;

    m_ball = ball;
    HasBall = KickStarted = m_forceCatch = false;
    m_followRouteWithBall = HasRole(eRole::qb | eRole::rb, Role);
    ResetContact();
    ResetMoves();

    Route.ResetPlayer();
    m_onResetPlayer.Raise(isGoal, isKickoff);
}

// Listeners are called before the forced fake-out is drawn. Only the player's team gets one; for
// the others it stays at the 0 from ResetForPlay.
void Player::PlayStarted() {
    m_onPlayStarted.Raise();
    if (IsPlayerTeam()) m_forcedFakeOutEffect = InGameModeSetup::Current().RandomForcedFakeout();
}

// WindDown comes first because it may drop the plan, on which ReactionPadding depends. ThinkTime
// is set before the switch because OnRunnerBreaksOut adds to it; the other way round, those
// additions would be lost.
void Player::GameStateChange(const Game& game) {
    if (!game.IsPlayActive()) WindDown();
    ThinkTime = GetReactionTime() + ReactionPadding();
    m_isRunnerPhase = game.IsRunnerPhase();
    m_gamePhaseSpeedScale = m_isRunnerPhase ? Config().m_runSettings.m_runnerPhaseSpeedScale : 1;

    switch (game.PlayState()) {
        case ePlayState::Snap: m_snapTime = Time::LevelNow(); break;
        case ePlayState::Runner: OnRunnerBreaksOut(); break;
        case ePlayState::GoalPrep: m_passRushAvailable = false; break;
        case ePlayState::KickOffRunner:
            m_maxTacklePrediction = Config().m_tackleSettings.m_maxTacklePredictionKickoff;
            break;
        default: break;
    }
    m_onGameStateChange.Raise(game.PlayState());
}

void Player::WindDown() {
    // Shortens the time on the ground but never lengthens it: 3 seconds become 0.75 or less, while
    // 0.1 stays.
    if (RecoveryTime > 0)
        RecoveryTime = std::min(RecoveryTime, Random::Shared().Range(MIN_DEAD_BALL_RECOVERY, MAX_DEAD_BALL_RECOVERY));
    const bool celebrating = Plan == ePlan::TouchdownCelebration || Plan == ePlan::TouchdownCelebrationSupport;
    // HeadForPos is also used for ordinary running, so the flag from WalkOffField is needed to
    // tell this walk apart and let it go on.
    const bool walkingOff = Plan == ePlan::HeadForPos && m_endzoneWalk;
    if (!IsDiving() && !IsJumping() && !celebrating && !walkingOff) Plan = ePlan::None;
}

// Seconds added to a fresh reaction time according to the plan he is busy with; plans not named
// here add nothing.
float Player::ReactionPadding() const {
    switch (Plan) {
        case ePlan::Block:
        case ePlan::SackQuarterback:
        case ePlan::InterceptGrab:
        case ePlan::PushAwayFrom:
        case ePlan::HoldPosition: return Config().m_reactionPaddingGrapple;
        case ePlan::FollowRoute: return Config().m_reactionPaddingRoute;
        case ePlan::Cover: return Config().m_reactionPaddingCover;
        default: return 0;
    }
}

// Sets how far ahead he looks for a tackle now that there is a runner: one second for the player's
// team, otherwise by the type of the last offensive play. A type not named here leaves the former
// value.
void Player::OnRunnerBreaksOut() {
    const Ref<Brim::OffensivePlay> play = PlayManager::Instance()->LastOffensive;
    const eOffensivePlayType type = play->GetPlayType();
    const TackleSettings& tackle = Config().m_tackleSettings;
    if (IsPlayerTeam()) {
        m_maxTacklePrediction = 1;
    } else if (type == eOffensivePlayType::LongPass) {
        m_maxTacklePrediction = tackle.m_maxTacklePredictionLong;
    } else if (type == eOffensivePlayType::ShortPass) {
        m_maxTacklePrediction = tackle.m_maxTacklePredictionShort;
    } else if (type == eOffensivePlayType::Run) {
        m_maxTacklePrediction = tackle.m_maxTacklePredictionRunning;
    }

    // Only those in coverage are held up, and the delays add up: on a running play, covering the
    // wrong man with a draw of 0.2 costs 0.5 + 0.6 = 1.1 seconds more.
    if (Plan != ePlan::Cover) return;
    if (!Covering || !Covering->HasBall) ThinkTime += WRONG_MAN_REACTION;
    if (play->IsRunningPlay) ThinkTime += (InGameModeSetup::Current().RandomBiasedDifficulty() + 1) / 2;
}

// Starts the step from where the transform really is. The last step's movement is saved before it
// is cleared, since plans and pushes add to MoveDelta from zero. The figure hears of the step
// before the listeners do.
void Player::PreUpdate() {
    IsLookingToCatch = false;
    CurrentPos = Position();
    LastMoveDelta = MoveDelta;
    MoveDelta = PushAmount = Vector3(0);
    GrabTarget = nullptr;
    TellFigure([](IPlayerFigure& figure) { figure.StepStarted(); });
    m_onPreUpdate.Raise();
}

// Sends him to the end zone behind his own team, with up to a metre of scatter each way so that
// players do not end on one spot. The event is raised for the ball carrier too, but he is given no
// walk.
void Player::WalkOffField() {
    m_walkOffField.Raise();
    if (HasBall) return;
    const float x = CurrentPos.x + Random::Shared().Range(-1.0f, 1.0f);
    const float z = -AttackDirection().z * Field::Instance()->m_distanceToEndZone + Random::Shared().Range(-1.0f, 1.0f);
    HeadforPos({x, 0, z});
    m_planShouldRun = false;
    m_endzoneWalk = true;
}

void Player::TouchdownCelebration(bool runIntoZone) {
    // A second call while he is celebrating does nothing, so the celebration does not start over.
    if (Plan == ePlan::TouchdownCelebration) return;
    ClearPlanState(ePlan::TouchdownCelebration);
    m_celebration = runIntoZone ? eCelebration::RunningIn : eCelebration::Due;
}

void Player::WillCelebrateTouchdown() { m_onWillCelebrateTouchdown.Raise(); }

void Player::SetTouchdownTeam() {
    CurrentPos = Position();
    Velocity = Vector3(0);
    ClearPlanState(ePlan::TouchdownCelebrationSupport);
    m_onTouchdownCelebrationSupport.Raise();
    PartOfTeamCelebrationSupport = true;
}

// Counts rather than flags, so freezes may overlap: with two running, the end of the first leaves
// a count of 1 and he stays still. Each start needs a matching end.
void Player::StartDisableMotion(bool movement, bool rotation) {
    if (movement) ++m_movementDisabledCount;
    if (rotation) ++m_rotationDisabledCount;
}

void Player::EndDisableMotion(bool movement, bool rotation) {
    // An animation can end after the reset that has already lifted its freeze.
    if (movement && m_movementDisabledCount > 0) --m_movementDisabledCount;
    if (rotation && m_rotationDisabledCount > 0) --m_rotationDisabledCount;
}

// Movement and rotation get a routine each because their times may differ: with 1 and 0.5 he can
// turn again after half a second but not run until the full one. A time of 0 or less freezes
// nothing.
void Player::DisableMotion(float movementTime, float rotationTime) {
    if (movementTime > 0) StartRoutine(Freeze(true, false, movementTime));
    if (rotationTime > 0) StartRoutine(Freeze(false, true, rotationTime));
}

Routine Player::Freeze(bool movement, bool rotation, float seconds) {
    StartDisableMotion(movement, rotation);
    co_await WaitSeconds(seconds);
    EndDisableMotion(movement, rotation);
}

void Player::ForceLOD(int lod) {
    if (m_lodGroup && m_lodGroup->IsEnabled()) m_lodGroup->ForceLOD(lod);
}

const std::string& Player::Name() const { return Stats->m_name; }

bool Player::IsPlayerTeam() const { return Stats->m_isPlayerTeam; }

bool Player::IsSameTeam(const PlayerHandle& player) const { return IsPlayerTeam() == player->IsPlayerTeam(); }

// The first match wins: the configured list of legends, then the signature card, then the kinds in
// TouchdownPlayerType. A listed player with a luminous card is therefore a legend here, but
// Luminous when TouchdownPlayerType is asked directly.
eSpecialPlayerType Player::SpecialPlayerType() const {
    const std::vector<std::string>& legends = ClientTweakParams::Instance()->m_ingameTweaks.m_sprintShakePlayerDefs;
    if (std::ranges::find(legends, Stats->m_defId) != legends.end()) return eSpecialPlayerType::Legends;
    if (Stats->m_cardVariant == "signature") return eSpecialPlayerType::Signature;
    return TouchdownPlayerType();
}

// The card's variant goes before its rarity, so an orvane card in the snow_day variant gives
// SnowMen.
eSpecialPlayerType Player::TouchdownPlayerType() const {
    if (Stats->m_cardVariant == "luminous") return eSpecialPlayerType::Luminous;
    if (Stats->m_cardVariant == "snow_day") return eSpecialPlayerType::SnowMen;
    return Stats->m_rarity == BrimItem::eRarity::orvane ? eSpecialPlayerType::Orvane : eSpecialPlayerType::None;
}

Vector3 Player::AttackDirection() const { return IsPlayerTeam() ? m_playDirection : -m_playDirection; }

// Uses z alone, as plays run along that axis. With the line at z = -10 and the play towards -z, a
// point at -14 is 4 metres beyond it; a negative result lies behind the line.
float Player::DepthOf(Vector3 pos) const { return (pos.z - m_scrimmage.z) * m_playDirection.z; }

}  // namespace Brim
