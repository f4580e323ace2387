#pragma once

#include <map>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace Brim {

class SessionRunner;

/// The networked record of one player in a live session. Each side owns its own record and sees a copy of the
/// other's. It carries the player's id and lifecycle state, with the session time at which each state was entered, and
/// it is the channel of the remote calls that keep the two sides' ledgers and the rules' shared variables in step.
class PhotonPlayerInfo : public Engine::Object {
public:
    ENGINE_ENUM(eState, None, Loading, Loaded, Ready, Playing, Finished, ResultsSubmitted, ForfeitSubmitted);

    /// Remote calls by their number on the wire.
    enum eCall { RequestHistory = 1, ScoreEvent, BankEvent, WipeEvent, BreakEvent, SyncNetVariable };

    /// The manager makes one for each player: the local one is `owned`.
    void Bind(Engine::Handle<SessionRunner> runner, int actor, bool owned);
    int Actor() const { return m_actor; }
    bool IsOwned() const { return m_owned; }
    /// Whether the networked state has arrived (always, for the local record).
    bool IsStateValid() const { return m_owned || m_valid; }

    /// On the owner: no effect when already in that state.
    void SetState(eState state, float simTime);
    bool HasLoaded() const { return State != eState::None && State != eState::Loading; }
    bool HasFinished() const {
        return State == eState::Finished || State == eState::ResultsSubmitted || State == eState::ForfeitSubmitted;
    }
    /// Seconds from `Loading` to `Loaded`, or -1 until both are known.
    float GetLoadTime() const;

    /// Takes the copy of the other side's record.
    void ApplyRecord(const Engine::Dictionary& record);
    void Publish();

    // Sent through the owner's record to the other side, which credits the opponent.
    void RPC_ScoreEvent(int eventCount, const std::string& text, int score, float gameTime, int playerIndex,
                        int driveIndex, int yards);
    void RPC_BankEvent(int eventCount, const std::string& text, int score, float gameTime, int playerIndex,
                       int driveIndex, int yards);
    void RPC_WipeEvent(int eventCount, const std::string& text, float gameTime, int playerIndex, int driveIndex,
                       int yards);
    void RPC_BreakEvent();
    void RPC_SyncNetVariable(const std::string& variableName, const std::string& stringValue, float floatValue);
    /// Sent through the copy of the other side's record, to its owner.
    void RPC_RequestHistory(int eventCount);

    /// Runs a call that arrived for this record. Calls whose arguments do not fit are refused and logged.
    void Receive(int call, const Engine::List& args);
    /// True when the call is not to be applied: it is a repeat, or it comes after a gap, for which the history is
    /// asked again.
    bool CheckForEventCountMismatch(int eventCount);

    std::string PlayerId;
    eState State = eState::None;
    std::map<eState, float> StateTimes;
    float LastStateTime = 0;

private:
    void Send(eCall call, const Engine::List& args) const;
    void ReceiveEvent(int call, const Engine::List& args);
    void ResendHistory(int eventCount) const;
    void ReceiveVariable(const Engine::List& args) const;

    Engine::Handle<SessionRunner> m_runner;
    int m_actor = 0;
    bool m_owned = false;
    bool m_valid = false;
    bool m_logEventCountMismatch = true;
};

}  // namespace Brim
