#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"

namespace Brim {

class PhotonPlayerInfo;
class PlayerStats;

/// The ledger of a match whose points are scored during a drive, and count only once they are banked. `isPlayer`
/// chooses the side. An event belongs to the side's current drive, unless it is given another.
class PointHistory : public Engine::Object {
public:
    ENGINE_ENUM(eType, Score, Bank, Wipe);

    struct Event {
        bool IsPositive() const { return m_type != eType::Wipe; }

        eType m_type = eType::Score;
        std::string m_text;
        int m_points = 0;                   ///< For a wipe, minus what was lost.
        Engine::Ref<PlayerStats> m_player;  ///< Who is credited, if anyone.
        float m_gameTime = 0;
        int m_yards = 0;
        float m_realTime = 0;
        int m_driveIndex = 0;  ///< From 1; between drives, minus the last one's.
    };

    void AddScoreEvent(bool isPlayer, std::string text, int points, Engine::Ref<PlayerStats> player, float gameTime,
                       int yards, std::optional<int> driveIndex = {});
    void AddBankEvent(bool isPlayer, std::string text, int points, Engine::Ref<PlayerStats> player, float gameTime,
                      int yards, std::optional<int> driveIndex = {});
    /// Takes away what has been scored since the last bank or wipe.
    void AddWipeEvent(bool isPlayer, std::string text, Engine::Ref<PlayerStats> player, float gameTime, int yards,
                      std::optional<int> driveIndex = {});
    /// Only counted: it adds nothing to the list.
    void AddBreakEvent(bool isPlayer);
    void StartDrive(bool isPlayer);
    void EndDrive(bool isPlayer);

    const std::vector<Event>& PlayerEvents() const { return m_player.events; }
    const std::vector<Event>& OpponentEvents() const { return m_opponent.events; }
    int BreakCount(bool isPlayer) const { return (isPlayer ? m_player : m_opponent).breakCount; }
    /// The result is not submitted before this.
    bool AreAllEventsSeen() const;

    // How many of them the HUD has shown.
    int PlayerEventsSeen = 0;
    int OpponentEventsSeen = 0;
    bool ShouldSendEvents = true;  ///< To the other side of a live match.

    Engine::Event<bool /*isPlayer*/, int /*points*/, std::string /*text*/> m_onPointsEvent;
    Engine::Event<bool /*isPlayer*/> m_onBankEvent;
    Engine::Event<bool /*isPlayer*/> m_onWipeEvent;

private:
    struct Side {
        std::vector<Event> events;
        int breakCount = 0;
        int drive = 0;
    };

    Side& SideOf(bool isPlayer) { return isPlayer ? m_player : m_opponent; }
    void Append(bool isPlayer, Event event, std::optional<int> driveIndex);
    /// The local player's record in a live match, through which the player's events go to the other side.
    static Engine::Handle<PhotonPlayerInfo> LiveRecord();
    static void Send(PhotonPlayerInfo& live, const Event& event, int eventCount);

    Side m_player;
    Side m_opponent;
};

}  // namespace Brim
