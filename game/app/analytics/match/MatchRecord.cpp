/*
 * Listens to a match's changes of state and keeps the figures that analytics later asks for.
 * OnPlayStateChanged first settles possession and its clocks, then hands the new state to
 * RecordDetails, which picks the matching Record method. A snap opens an entry in m_playDetails,
 * and the throw, the runner and the end of the play fill in the last entry, so these steps rely on
 * the snap having come first. The Add methods and Plays only read the totals out.
 */
#include "game/app/analytics/match/MatchRecord.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/match/ball/Ball.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using namespace Engine;

// Quarters count from 0, as RecordTouchdown's use of them as an index shows, so 1 is the second
// quarter.
constexpr int kQuarterBeforeHalfTime = 1;

Game& Match() { return *Game::Instance(); }

// Filters its own copy of the list, so the game's list of players stays whole.
PlayerList Receivers() {
    PlayerList receivers = Match().FriendlyPlayers();
    std::erase_if(receivers, [](const PlayerHandle& player) { return !HasRole(eRole::Receivers, player->Role); });
    return receivers;
}

float DifficultyOf(const Player& player, float absent = -1) {
    return player.CoverDifficulty ? player.CoverDifficulty->m_rawDificulty : absent;
}

std::string LastPlayName() {
    const auto& play = PlayManager::Instance()->LastOffensive;
    return play ? play->m_name : "unknown";
}

// The named cases are the states that RecordDetails passes to RecordEndOfPlay. Should another be
// added there, it would be reported under its enum name in lower case until it gets a case here.
std::string GetPlayTypeForAnalytics(ePlayState state) {
    using enum ePlayState;
    switch (state) {
        case Touchdown: return "touchdown";
        case Tackled: return "tackle";
        case Intercept: return "interception";
        case Incomplete: return "incomplete_pass";
        case Sacked: return "sack";
        case OutOfBounds: return "out_of_bounds";
        case TwoPointConversionSuccess: return "two_point_conversion";
        case OvertimeSuccess: return "overtime_success";
        default: return ToLower(EnumName(state));
    }
}

}  // namespace

void MatchRecord::TimeDetails::StoreCurrent() {
    m_gameTime = Match().TimeRemaining();
    m_realTime = static_cast<float>(Time::RealtimeSinceStartup());
}

void MatchRecord::TimeDetails::AddDifferenceFrom(const TimeDetails& start) {
    // The match clock runs down and real time runs up, so the subtractions are mirrored. From 120
    // to 95 seconds left adds 25 of game time; from 300 to 340 seconds since startup adds 40 of
    // real time.
    m_gameTime += start.m_gameTime - Match().TimeRemaining();
    m_realTime += static_cast<float>(Time::RealtimeSinceStartup()) - start.m_realTime;
}

void MatchRecord::Follow(Game& game) { game.m_onPlayStateChangedPreFinish.Add(this, &MatchRecord::OnPlayStateChanged); }

void MatchRecord::OnPlayStateChanged(ePlayState, ePlayState to) {
    if (const ePossession possession = PlayerHasPossession(to); possession != m_possession) {
        // Must run before m_possession changes, as it credits the elapsed time to the side that
        // m_possession names; OnPossessionStart needs the new side and so runs after.
        OnPossessionEnd();
        m_possession = possession;
        // Forgetting the last side at half-time makes the next possession count as new, whoever
        // has it. After the other quarters the side is remembered, so a player who keeps the ball
        // from the first quarter into the second is still counted once.
        if (to == ePlayState::EndOfQuarter && Match().Quarter() == kQuarterBeforeHalfTime)
            m_lastPlayerPossession = ePossession::None;
        OnPossessionStart();
    }
    // An error in the details is logged and goes no further, so it can't disturb the game's change
    // of state. Possession is already up to date by then.
    try {
        RecordDetails(to);
    } catch (const std::exception& error) {
        KW::Debug::LogErrorCat("Error in OnPlayStateChanged: ", error.what());
    }
}

MatchRecord::ePossession MatchRecord::PlayerHasPossession(ePlayState state) const {
    switch (state) {
        case ePlayState::None:
        case ePlayState::EndOfQuarter:
        case ePlayState::EndOfGame: return ePossession::None;
        case ePlayState::Prep:
        case ePlayState::KickOffPrep: return ePossession::Player;
        case ePlayState::SimulationKickoff:
        case ePlayState::SimulationOpponentPossession: return ePossession::Opponent;
        // States that don't decide possession leave it as it was, so a snap, a throw or a tackle
        // doesn't break up the running possession.
        default: return m_possession;
    }
}

void MatchRecord::OnPossessionStart() {
    m_possessionStartTime.StoreCurrent();
    // The start time is stored before this test because a side that resumes its possession still
    // needs its time measured, even though it isn't counted again.
    if (m_possession == ePossession::None || m_possession == m_lastPlayerPossession) return;
    m_lastPlayerPossession = m_possession;
    ++(m_possession == ePossession::Player ? m_numPlayerPossessions : m_numOpponentPossessions);
}

void MatchRecord::OnPossessionEnd() {
    if (m_possession == ePossession::None) return;
    (m_possession == ePossession::Player ? m_playerTime : m_opponentTime).AddDifferenceFrom(m_possessionStartTime);
}

void MatchRecord::RecordDetails(ePlayState state) {
    using enum ePlayState;
    switch (state) {
        case Prep: return m_preSnapStartTime.StoreCurrent();
        case Snap: return RecordSnap();
        case Thrown: return RecordThrow();
        case Runner: return RecordRunner();
        // A touchdown is both a score and the end of a play, hence the fall through. The
        // opponent's touchdowns below only record the score, as they close no play of the
        // player's.
        case Touchdown: RecordTouchdown(true); [[fallthrough]];
        case Tackled:
        case Intercept:
        case Incomplete:
        case Sacked:
        case OutOfBounds:
        case TwoPointConversionSuccess:
        case OvertimeSuccess: return RecordEndOfPlay(state);
        case SimulationTouchdown:
        case InterceptionTouchdown: return RecordTouchdown(false);
        // Marks where the opponent's play begins; RecordTouchdown(false) later reports it as the
        // start time.
        case DefenceTestIntro: m_opponentSnapTime = Match().TimeRemaining(); return;
        default: return;
    }
}

void MatchRecord::RecordSnap() {
    m_playerSnapTime = Match().TimeRemaining();
    // Adds the wait since the last Prep to a total for the whole match, not for this play.
    m_preSnapTime.AddDifferenceFrom(m_preSnapStartTime);
    PlayDetails& play = m_playDetails.emplace_back(PlayDetails{
        .m_playName = LastPlayName(),
        .m_isRunningPlay = PlayManager::Instance()->LastOffensive->IsRunningPlay,
        .m_startTime = Time::Now(),
    });

    const PlayerList receivers = Receivers();
    // The play then keeps an empty receiver name and a difficulty of 0.
    if (receivers.empty()) return;
    // The best receiver is the one with the lowest difficulty. A missing one counts as NO_LIMIT
    // here, because the usual -1 would beat the real values; if that receiver is chosen all the
    // same, the play records -1.
    const PlayerHandle best = KW::ListExtensions::GetMin(
        receivers, [](const PlayerHandle& receiver) { return DifficultyOf(*receiver, Player::NO_LIMIT); });
    play.m_bestReceiver = best->GetName();
    play.m_bestReceiverDifficulty = DifficultyOf(*best);
}

void MatchRecord::RecordThrow() {
    if (m_playDetails.empty()) return;
    PlayDetails& play = m_playDetails.back();
    play.m_throwTime = Time::Now() - play.m_startTime;
    // Read again because the play may have changed since the snap stored its name.
    play.m_playName = LastPlayName();
    if (const PlayerHandle closest = KW::ListExtensions::GetClosest(Receivers(), Match().m_ball->CatchPos)) {
        play.m_closestReceiver = closest->GetName();
        play.m_closestReceiverDifficulty = DifficultyOf(*closest);
    }
}

void MatchRecord::RecordRunner() {
    const PlayerHandle& runner = Match().BallHolder();
    // No play is opened for a kick-off, so recording its runner would overwrite the receiver of
    // the play before.
    if (m_playDetails.empty() || Match().IsKickOff() || !runner) return;
    // Replaces the receiver that RecordThrow found nearest to the catch with whoever actually
    // holds the ball.
    m_playDetails.back().m_closestReceiver = runner->GetName();
    m_playDetails.back().m_closestReceiverDifficulty = DifficultyOf(*runner);
}

void MatchRecord::RecordTouchdown(bool isPlayer) {
    const int quarter = Match().Quarter();
    // There are slots for quarters 0 to 3 only. A touchdown in any other is logged and dropped
    // from these lists, though RecordDetails still closes the play.
    if (quarter < 0 || quarter >= NUM_QUARTERS)
        return KW::Debug::LogErrorFormat("Invalid quarter {0} for touchdown time tracking.", quarter);

    // The lists are handles, so Add works through a const reference. Times and start times grow
    // together in one call, which keeps equal positions on the same touchdown; 42.3 seconds left
    // is stored as 43.
    const QuarterTouchdownTimes& times = m_touchdownTimes[quarter];
    (isPlayer ? times.m_playerTimes : times.m_opponentTimes).Add(CeilToInt(Match().TimeRemaining()));
    (isPlayer ? times.m_playerStartTimes : times.m_opponentStartTimes)
        .Add(CeilToInt(isPlayer ? m_playerSnapTime : m_opponentSnapTime));
    if (isPlayer) times.m_playerPlays.Add(LastPlayName());
}

void MatchRecord::RecordEndOfPlay(ePlayState state) {
    if (m_playDetails.empty() || Match().IsKickOff()) return;
    m_playDetails.back().m_endPlayState = state;
    m_playDetails.back().m_yards = Match().YardsImprovement();
    if (InGameModeSetup::Current().Mode == eGameMode::STADIUMS_MODE) {
        // The number of entries is the play's number, so the first play is 1.
        StadiumAnalyticsIntegration::OnPlayCompleted(static_cast<int>(m_playDetails.size()), Match().PlayerScore(),
                                                     Match().OpponentScore(), GetPlayTypeForAnalytics(state));
    }
}

// Time is added only when a possession ends, so one that is still open is missing from the totals.
// Call this after a state such as EndOfGame has closed it.
void MatchRecord::AddPossession(const Dictionary& event) const {
    event.Set("num_player_possessions", m_numPlayerPossessions);
    event.Set("num_opponent_possessions", m_numOpponentPossessions);
    const auto addTime = [&](const std::string& prefix, const TimeDetails& time) {
        event.Set(prefix + "_game_time", time.m_gameTime);
        event.Set(prefix + "_real_time", time.m_realTime);
    };
    addTime("player", m_playerTime);
    addTime("opponent", m_opponentTime);
    addTime("presnap", m_preSnapTime);
}

void MatchRecord::AddTouchdownTimes(const Dictionary& event, bool withStartTimes) const {
    // The labels count from 1 while the slots count from 0: slot 0 becomes
    // "q1_player_touchdown_times". A quarter without touchdowns sends empty lists.
    for (int quarter = 1; const QuarterTouchdownTimes& times : m_touchdownTimes) {
        event.Set(Format("q{0}_player_touchdown_times", quarter), times.m_playerTimes);
        event.Set(Format("q{0}_player_touchdown_plays", quarter), times.m_playerPlays);
        event.Set(Format("q{0}_opponent_touchdown_times", quarter), times.m_opponentTimes);
        if (withStartTimes) {
            event.Set(Format("q{0}_player_start_times", quarter), times.m_playerStartTimes);
            event.Set(Format("q{0}_opponent_start_times", quarter), times.m_opponentStartTimes);
        }
        ++quarter;
    }
}

List MatchRecord::Plays() const {
    const List lines;
    for (const PlayDetails& play : m_playDetails) {
        // The position of a field is its only label, so keep the order. A play that isn't a run
        // starts with a comma, as its first field is empty, and a throw time of 1.534 is written
        // as 1.53.
        lines.Add(Format("{0},{1},{2},{3},{4:F2},{5},{6},{7},{8}", play.m_isRunningPlay ? "R" : "", play.m_playName,
                         play.m_bestReceiver, play.m_bestReceiverDifficulty, play.m_throwTime, play.m_closestReceiver,
                         play.m_closestReceiverDifficulty, play.m_yards, play.m_endPlayState));
    }
    return lines;
}

}  // namespace Brim
