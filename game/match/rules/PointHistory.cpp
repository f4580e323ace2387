/*
 * Records each side's scores, banks and wipes in the order they happen. The methods that add one
 * pass it to Append, which stamps it with the time and drive, sends it out if it is the player's
 * in a live match, and stores it. Only then are the listeners raised, so they find it already in
 * the list. StartDrive and EndDrive keep the number that Append uses when the caller gives no
 * drive.
 */
#include "game/match/rules/PointHistory.h"

#include "engine/core/Time.h"
#include "game/app/live/PhotonManager.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

void PointHistory::AddScoreEvent(bool isPlayer, std::string text, int points, Engine::Ref<PlayerStats> player,
                                 float gameTime, int yards, std::optional<int> driveIndex) {
    // The text is copied, not moved, because the listeners are still to be given it.
    Append(isPlayer, {eType::Score, text, points, std::move(player), gameTime, yards}, driveIndex);
    m_onPointsEvent.Raise(isPlayer, points, text);
}

void PointHistory::AddBankEvent(bool isPlayer, std::string text, int points, Engine::Ref<PlayerStats> player,
                                float gameTime, int yards, std::optional<int> driveIndex) {
    Append(isPlayer, {eType::Bank, std::move(text), points, std::move(player), gameTime, yards}, driveIndex);
    m_onBankEvent.Raise(isPlayer);
}

void PointHistory::AddWipeEvent(bool isPlayer, std::string text, Engine::Ref<PlayerStats> player, float gameTime,
                                int yards, std::optional<int> driveIndex) {
    const std::vector<Event>& events = SideOf(isPlayer).events;
    int lost = 0;
    // Goes back from the newest event to the first that is not a score. After Score 3, Bank, Score
    // 6, Score 1 the loss is 7, which is stored as -7; with no score at the end of the list it is
    // 0.
    for (auto event = events.rbegin(); event != events.rend() && event->m_type == eType::Score; ++event)
        lost += event->m_points;
    Append(isPlayer, {eType::Wipe, std::move(text), -lost, std::move(player), gameTime, yards}, driveIndex);
    m_onWipeEvent.Raise(isPlayer);
}

void PointHistory::AddBreakEvent(bool isPlayer) {
    if (const auto live = isPlayer && ShouldSendEvents ? LiveRecord() : nullptr) live->RPC_BreakEvent();
    ++SideOf(isPlayer).breakCount;
}

Engine::Handle<PhotonPlayerInfo> PointHistory::LiveRecord() {
    const auto live = PhotonManager::Instance();
    return live ? live->GetLocalPlayer() : Engine::Handle<PhotonPlayerInfo>();
}

void PointHistory::Append(bool isPlayer, Event event, std::optional<int> driveIndex) {
    Side& side = SideOf(isPlayer);
    event.m_realTime = Engine::Time::LevelUnscaledNow();
    event.m_driveIndex = driveIndex.value_or(side.drive);
    // Has to come before the push: the size is then still the new event's own index, and the event
    // has not been moved from.
    if (const auto live = isPlayer && ShouldSendEvents ? LiveRecord() : nullptr)
        Send(*live, event, std::ssize(side.events));
    side.events.push_back(std::move(event));
}

void PointHistory::Send(PhotonPlayerInfo& live, const Event& event, int eventCount) {
    const int player = InGameModeSetup::Current().GetPlayerIndex(event.m_player);
    switch (event.m_type) {
        case eType::Score:
            return live.RPC_ScoreEvent(eventCount, event.m_text, event.m_points, event.m_gameTime, player,
                                       event.m_driveIndex, event.m_yards);
        case eType::Bank:
            return live.RPC_BankEvent(eventCount, event.m_text, event.m_points, event.m_gameTime, player,
                                      event.m_driveIndex, event.m_yards);
        case eType::Wipe:
            return live.RPC_WipeEvent(eventCount, event.m_text, event.m_gameTime, player, event.m_driveIndex,
                                      event.m_yards);
    }
}

void PointHistory::StartDrive(bool isPlayer) {
    int& drive = SideOf(isPlayer).drive;
    // The absolute value takes off the minus that EndDrive leaves: 0 becomes 1, the end makes it
    // -1, and the next start makes it 2.
    drive = std::abs(drive) + 1;
}

void PointHistory::EndDrive(bool isPlayer) {
    int& drive = SideOf(isPlayer).drive;
    // Ending a drive twice leaves the same number, and before the first drive it stays 0.
    drive = -std::abs(drive);
}

bool PointHistory::AreAllEventsSeen() const {
    return PlayerEventsSeen >= std::ssize(m_player.events) && OpponentEventsSeen >= std::ssize(m_opponent.events);
}

}  // namespace Brim
