#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// Whether a texture's name from the server is a plain name, with no folder in it and no way out of one. Others are
/// refused, since the name becomes a path.
bool IsPlainTextureName(const std::string& name);

/// The server's announcements, and when each was last seen on this device.
class PlayerMessageOfTheDayData : public Engine::Object {
public:
    class Message : public Engine::Object {
    public:
        /// Also starts to fetch the pictures of a message whose time is near.
        void Serialise(KW::DictSerialiser& s);
        /// Whether its time has come, and its pictures are on the device.
        bool ShouldShow(double ts) const;

        std::string Id;
        int Priority = 0;          ///< Lowest first.
        float DebouceSeconds = 0;  ///< How long it stays away once seen.
        Engine::Dictionary Data;   ///< The whole message, for the screen.

    private:
        double m_startTs = 0;
        double m_finishTs = 0;
        std::vector<std::string> m_requiredTextures;
    };

    using Messages = std::vector<Engine::Ref<Message>>;

    PlayerMessageOfTheDayData();

    /// Restores the seen times of the last week.
    void Login();

    // Unseen messages come first, by priority; then the seen ones, the most overdue first.
    /// All that can be shown now, provided that one of them is due; otherwise none.
    Messages GetNextMessages() const;
    Messages GetAllMessages() const;
    void SetSeen(const Message& message);

private:
    void AddMessageOfTheDay(const std::string& json);
    void SetMessagesOfTheDay(const std::string& json);
    void ClearMessagesOfTheDay(const std::string& json);

    void SortByPriority();
    Messages InShowingOrder(Messages messages, double ts) const;
    bool IsDue(const Message& message, double ts) const;
    void SaveSeenTimes() const;

    Messages m_messages;
    std::map<std::string, double> m_seenTimes;  ///< By message id.
};

}  // namespace Brim
