/*
 * Keeps one player's live-session record and carries that player's match events to the other
 * machine. The owner's side publishes state changes through the runner and sends its events as
 * remote calls; the other side holds a copy, which is filled from the published record and turns
 * incoming calls into changes to the opponent's score and point history. Each scoring call carries
 * its position in the sender's history, so a copy that has fallen behind notices the gap and asks
 * the owner to send the rest again. Incoming calls are checked for shape, range and position
 * before they touch the match.
 */
#include "game/app/live/PhotonPlayerInfo.h"

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/live/SessionRunner.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/RulesBridge.h"
#include "game/match/rules/PointHistory.h"
#include "game/match/rules/Script.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using Engine::Dictionary;
using Engine::List;

/// What one remote call may carry, encoded.
constexpr size_t kMaxCallBytes = 512;

/// Arguments, by call: 'i' an int, 's' a text, 'f' a float.
const std::map<int, std::string_view> kSignatures{
    {PhotonPlayerInfo::RequestHistory, "i"},  {PhotonPlayerInfo::ScoreEvent, "isifiii"},
    {PhotonPlayerInfo::BankEvent, "isifiii"}, {PhotonPlayerInfo::WipeEvent, "isfiii"},
    {PhotonPlayerInfo::BreakEvent, ""},       {PhotonPlayerInfo::SyncNetVariable, "ssf"},
};

// Later code reads arguments by position without checking again, so an unknown call, a wrong count
// or a wrong kind has to stop here. BreakEvent, with its empty signature, passes only with an
// empty list.
bool Fits(int call, const List& args) {
    const auto signature = kSignatures.find(call);
    if (signature == kSignatures.end() || std::ssize(signature->second) != args.Count()) return false;
    for (int index = 0; index < args.Count(); ++index) {
        const Engine::Value& arg = args.At(index);
        const char kind = signature->second[static_cast<size_t>(index)];
        if (kind == 's' ? !arg.IsText() : !arg.IsNumber()) return false;
        // Numbers share one test above, so this one turns away fractions where an int is due: 2.0
        // passes, 2.5 does not.
        if (kind == 'i' && arg.ToDouble() != static_cast<double>(arg.ToInt())) return false;
    }
    return true;
}

/// What the other side may score. A match's own events are never negative, and one is worth at most a touchdown or a
/// gain over the whole field, a hundred points or so; a whole match scores far less than its sums can hold. The bounds
/// leave room for gameplay mods; anything past them does not come from a match.
constexpr int kMaxEventPoints = 1000;
constexpr int kMaxMatchPoints = 1'000'000;

// Returns nothing, so that a handler can refuse and leave in one statement. The "Photon: " prefix
// is what the developers' page picks its lines by.
void Refuse(const std::string& reason) { Engine::Log::Warning("Photon: refused " + reason + " from the other player"); }

}  // namespace

// Ownership decides the direction of everything else: an owned record publishes and ignores
// incoming records, a copy does the reverse.
void PhotonPlayerInfo::Bind(Engine::Handle<SessionRunner> runner, int actor, bool owned) {
    m_runner = std::move(runner);
    m_actor = actor;
    m_owned = owned;
}

// Setting the current state again changes nothing, so the time of first entry stands and nothing
// is published. Publishing comes last because it sends the times written just before it.
void PhotonPlayerInfo::SetState(eState state, float simTime) {
    if (State == state) return;
    State = state;
    StateTimes[state] = simTime;
    LastStateTime = simTime;
    Publish();
}

// Gives -1 until the state is valid and both times are known. With Loading entered at 12.5 and
// Loaded at 20, the result is 7.5.
float PhotonPlayerInfo::GetLoadTime() const {
    const auto loading = StateTimes.find(eState::Loading);
    const auto loaded = StateTimes.find(eState::Loaded);
    if (!IsStateValid() || loading == StateTimes.end() || loaded == StateTimes.end()) return -1;
    return loaded->second - loading->second;
}

// Sends the whole record each time, not just what changed. The times are keyed by the state's name
// while the state itself goes as a number, and ApplyRecord must read them the same way.
void PhotonPlayerInfo::Publish() {
    if (!m_owned || !m_runner) return;
    const Dictionary times;
    for (const auto& [state, time] : StateTimes) times.Set(std::string(Engine::EnumName(state)), time);
    m_runner->PublishRecord({{"PlayerId", PlayerId},
                             {"State", static_cast<int>(State)},
                             {"StateTimes", times},
                             {"LastStateTime", LastStateTime}});
}

void PhotonPlayerInfo::ApplyRecord(const Dictionary& record) {
    if (m_owned) return;
    PlayerId = record.Get("PlayerId").ToString();
    const int state = record.Get("State").ToInt();
    // The number comes from the other machine, so it is checked before the cast. ForfeitSubmitted
    // is the upper bound: a state placed after it in the enum would be read as None until this
    // line is changed.
    State =
        state >= 0 && state <= static_cast<int>(eState::ForfeitSubmitted) ? static_cast<eState>(state) : eState::None;
    // Cleared first, so that a time missing from the new record does not linger from an earlier
    // one. Names that this build cannot parse are skipped.
    StateTimes.clear();
    if (record.Get("StateTimes").IsDictionary())
        for (const auto& [name, time] : record.Get("StateTimes").AsDictionary())
            if (const auto parsed = Engine::ParseEnum<eState>(name)) StateTimes[*parsed] = time.ToFloat();
    LastStateTime = record.Get("LastStateTime").ToFloat();
    m_valid = true;
}

void PhotonPlayerInfo::Send(eCall call, const List& args) const {
    if (!m_runner || !m_runner->IsInSession()) return;
    // A history request goes from a copy to its owner; every other call from the owner to the copy.
    if ((call == RequestHistory) == m_owned)
        return Engine::Log::Warning(Engine::Format("Photon: a remote call {0} cannot be sent from {1} record", call,
                                                   m_owned ? "its own" : "a copy of another's"));
    // The size is that of the arguments as JSON text. A call over the limit is dropped whole,
    // never cut short.
    if (const size_t size = Engine::Json::Write(args).size(); size > kMaxCallBytes)
        return Engine::Log::Warning(
            Engine::Format("Photon: a remote call {0} of {1} bytes is too long to send", call, static_cast<int>(size)));
    m_runner->SendCall(call, args);
}

void PhotonPlayerInfo::RPC_ScoreEvent(int eventCount, const std::string& text, int score, float gameTime,
                                      int playerIndex, int driveIndex, int yards) {
    Send(ScoreEvent, List{eventCount, text, score, gameTime, playerIndex, driveIndex, yards});
}

void PhotonPlayerInfo::RPC_BankEvent(int eventCount, const std::string& text, int score, float gameTime,
                                     int playerIndex, int driveIndex, int yards) {
    Send(BankEvent, List{eventCount, text, score, gameTime, playerIndex, driveIndex, yards});
}

// Carries no points, so everything after the text sits one place earlier than in the other two
// scoring calls.
void PhotonPlayerInfo::RPC_WipeEvent(int eventCount, const std::string& text, float gameTime, int playerIndex,
                                     int driveIndex, int yards) {
    Send(WipeEvent, List{eventCount, text, gameTime, playerIndex, driveIndex, yards});
}

void PhotonPlayerInfo::RPC_BreakEvent() { Send(BreakEvent, List{}); }

void PhotonPlayerInfo::RPC_SyncNetVariable(const std::string& variableName, const std::string& stringValue,
                                           float floatValue) {
    Send(SyncNetVariable, List{variableName, stringValue, floatValue});
}

void PhotonPlayerInfo::RPC_RequestHistory(int eventCount) { Send(RequestHistory, List{eventCount}); }

// The shape is checked before anything is read. Without a running match the call is dropped; for a
// scoring event, the next one to arrive then shows the gap in the count.
void PhotonPlayerInfo::Receive(int call, const List& args) {
    if (!Fits(call, args)) return Refuse(Engine::Format("a remote call {0} with arguments that do not fit", call));
    const auto game = Game::Instance();
    if (!game) return;
    switch (call) {
        case RequestHistory: return ResendHistory(args.At(0).ToInt());
        case BreakEvent: return game->PointHistory().AddBreakEvent(false);
        case SyncNetVariable: return ReceiveVariable(args);
        default: return ReceiveEvent(call, args);
    }
}

void PhotonPlayerInfo::ReceiveEvent(int call, const List& args) {
    Game& game = *Game::Instance();
    InGameState& state = game.State();
    const bool isWipe = call == WipeEvent;
    const double points = isWipe ? 0 : args.At(2).ToDouble();
    // The sum is made in double, so it cannot overflow an int before the comparison. With 999,990
    // banked and 5 unbanked, an event of 6 would reach 1,000,001 and is refused.
    if (points < 0 || points > kMaxEventPoints ||
        static_cast<double>(state.OpponentScore()) + state.UnbankedOpponentPoints + points > kMaxMatchPoints)
        return Refuse(Engine::Format("a remote call {0} worth {1} points", call, args.At(2).ToString()));
    // Must come before any change to the score, or an event received twice would count twice.
    if (CheckForEventCountMismatch(args.At(0).ToInt())) return;
    const std::string text = args.At(1).ToString();
    const int score = static_cast<int>(points);
    // Position of the game time, with player, drive and yards following: 3 to 6 for a score or
    // bank, 2 to 5 for a wipe.
    const int rest = isWipe ? 2 : 3;
    const float gameTime = args.At(rest).ToFloat();
    const auto player = InGameModeSetup::Current().GetPlayer(args.At(rest + 1).ToInt(), true);
    const int driveIndex = args.At(rest + 2).ToInt();
    const int yards = args.At(rest + 3).ToInt();
    PointHistory& ledger = game.PointHistory();
    if (call == ScoreEvent) {
        state.UnbankedOpponentPoints += score;
        ledger.AddScoreEvent(false, text, score, player, gameTime, yards, driveIndex);
    } else if (call == BankEvent) {
        // The event's own points join the unbanked ones before the whole is banked. With 20
        // banked, 7 unbanked and an event of 3, the score becomes 30 and the unbanked points 0.
        state.UnbankedOpponentPoints += score;
        state.SetOpponentScore(state.OpponentScore() + state.UnbankedOpponentPoints);
        state.UnbankedOpponentPoints = 0;
        ledger.AddBankEvent(false, text, score, player, gameTime, yards, driveIndex);
    } else {
        state.UnbankedOpponentPoints = 0;
        ledger.AddWipeEvent(false, text, player, gameTime, yards, driveIndex);
    }
}

// An event fits only if its position equals the number of opponent events held. Holding 3 and
// receiving position 5, the copy drops the event and asks from 3, and the answer brings 3, 4 and 5
// in order. A lower position is an event already held, so it is dropped without a request.
bool PhotonPlayerInfo::CheckForEventCountMismatch(int eventCount) {
    const auto game = Game::Instance();
    const int local = game ? static_cast<int>(game->PointHistory().OpponentEvents().size()) : 0;
    if (eventCount == local) return false;
    // The exchange clears the flag as it reads it, so repeated mismatches do not each send an
    // analytics event.
    if (std::exchange(m_logEventCountMismatch, false))
        KW::CoreAnalytics::Log("event_count_mismatch", {{"local_count", local}, {"remote_count", eventCount}},
                               KW::CoreAnalytics::ELASTICSEARCH);
    if (local < eventCount) RPC_RequestHistory(local);
    return true;
}

void PhotonPlayerInfo::ResendHistory(int eventCount) const {
    const auto& events = Game::Instance()->PointHistory().PlayerEvents();
    // The other side asks from the count that it holds, which is never past ours.
    if (eventCount < 0 || eventCount > std::ssize(events))
        return Refuse(Engine::Format("a history request from position {0} of {1}", eventCount, std::ssize(events)));
    const InGameModeSetup& setup = InGameModeSetup::Current();
    for (int index = eventCount; index < std::ssize(events); ++index) {
        const PointHistory::Event& event = events[static_cast<size_t>(index)];
        const int player = setup.GetPlayerIndex(event.m_player);
        switch (event.m_type) {
            case PointHistory::eType::Score:
                // The index goes out as the event's position, so each resent event matches the
                // receiver's count once the one before it has been added.
                Send(ScoreEvent, List{index, event.m_text, event.m_points, event.m_gameTime, player, event.m_driveIndex,
                                      event.m_yards});
                break;
            case PointHistory::eType::Bank:
                Send(BankEvent, List{index, event.m_text, event.m_points, event.m_gameTime, player, event.m_driveIndex,
                                     event.m_yards});
                break;
            case PointHistory::eType::Wipe:
                Send(WipeEvent, List{index, event.m_text, event.m_gameTime, player, event.m_driveIndex, event.m_yards});
                break;
        }
    }
}

void PhotonPlayerInfo::ReceiveVariable(const List& args) const {
    const std::string name = args.At(0).ToString();
    const auto& script = Game::Instance()->Rules().GetScript();
    // This machine's own script decides which variables the other side may set; without a script,
    // none.
    if (!script || !script->IsNetSynced(name)) return Refuse("the variable \"" + name + "\", which is not synced");
    Game::Instance()->SyncNetVariable(name, args.At(1).ToString(), args.At(2).ToFloat());
}

}  // namespace Brim
