#include "game/match/rules/PointHistory.h"

#include "engine/core/Time.h"

namespace Brim {

void PointHistory::AddScoreEvent(bool isPlayer, std::string text, int points, Engine::Ref<PlayerStats> player,
                                 float gameTime, int yards, std::optional<int> driveIndex) {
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
    for (auto event = events.rbegin(); event != events.rend() && event->m_type == eType::Score; ++event)
        lost += event->m_points;
    Append(isPlayer, {eType::Wipe, std::move(text), -lost, std::move(player), gameTime, yards}, driveIndex);
    m_onWipeEvent.Raise(isPlayer);
}

void PointHistory::Append(bool isPlayer, Event event, std::optional<int> driveIndex) {
    // TODO: in a live match, while ShouldSendEvents holds, send the player's events and breaks to the other side.
    Side& side = SideOf(isPlayer);
    event.m_realTime = Engine::Time::UnscaledNow();
    event.m_driveIndex = driveIndex.value_or(side.drive);
    side.events.push_back(std::move(event));
}

void PointHistory::StartDrive(bool isPlayer) {
    int& drive = SideOf(isPlayer).drive;
    drive = std::abs(drive) + 1;
}

void PointHistory::EndDrive(bool isPlayer) {
    int& drive = SideOf(isPlayer).drive;
    drive = -std::abs(drive);
}

bool PointHistory::AreAllEventsSeen() const {
    return PlayerEventsSeen >= std::ssize(m_player.events) && OpponentEventsSeen >= std::ssize(m_opponent.events);
}

}  // namespace Brim
