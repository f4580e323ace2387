#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/DictSerialiser.h"

namespace KW::Server {

/// One chat room: its messages, and how far the player has read. Making one registers it with the ChatController, which
/// keeps it until it is removed or another takes its id. A feature derives from it to send more with each message.
class ChatRoom : public Engine::Object {
public:
    /// DISCONNECTED is a room that will join as soon as the socket lets it.
    ENGINE_ENUM(eState, NOT_JOINED, JOINING, JOINED, DISCONNECTED);

    class Message : public Engine::Object, public DictSerialiser::SimpleSerializable {
    public:
        static constexpr int kNoNonce = -1;

        explicit Message(std::string type = {}) : m_type(std::move(type)) {}

        void Serialise(DictSerialiser& serialiser) override;
        std::string GetStringData(std::string_view key, std::string defaultStr = {}) const;
        int GetIntData(std::string_view key, int defaultInt = 0) const;
        void UpdateData(Engine::Dictionary data) { Data = std::move(data); }

        std::string m_type;  ///< "msg" for a line that a player wrote.
        std::string m_playerId;
        std::string m_roomId;
        int m_ts = 0;             ///< Seconds, on the synced clock.
        int m_nonce = kNoNonce;   ///< The sender's own number for it.
        Engine::Dictionary Data;  ///< The whole message, as it was read.
    };

    explicit ChatRoom(std::string id) : Id(std::move(id)) {}

    void Join();
    /// A room that is still registered joins again when the socket next comes back.
    void Leave();
    bool IsConnected() const { return State == eState::JOINING || State == eState::JOINED; }
    /// Lets a subclass refresh what it sends.
    void UpdatePlayerData();

    const std::vector<Engine::Ref<Message>>& Messages() const { return m_messages; }
    /// The message is in the list at once, and takes the server's time and text when that confirms it.
    void SendMessageToRoom(const std::string& message, const std::string& messageType);

    int GetNumUnseenMessages() const;
    /// The first unseen message, which now counts as seen; empty when there is none.
    Engine::Ref<Message> PopUnseenMessge();
    /// Everything up to the newest message counts as seen, or up to `min` if that is later.
    void RecordAllMessagesSeen(double min);
    std::string GetLastSeenKey() const;

    // The controller's calls.
    void OnJoined(DictReader& data);
    void OnDisconnected() { State = eState::DISCONNECTED; }
    virtual void OnMessageRecieved(DictReader& serialiser);
    /// The time of the last message from another player, or 0.
    double GetLatestOthersTime() const;

    const std::string Id;
    eState State = eState::NOT_JOINED;
    double LastSeenTime = 0;

    /// Raised for each new message, and again when the server confirms one of the player's own lines.
    Engine::Event<Engine::Ref<ChatRoom>, Engine::Ref<Message>> m_messageRecievedEvents;
    Engine::Event<Engine::Ref<ChatRoom>> m_joinedRoomEvents;

protected:
    void OnCreated() override;

    /// False for a message that needs a newer client.
    virtual bool IsMessageValid(const Message& message) const;
    virtual void ResetPlayerData(const Engine::Dictionary& /*roomData*/, const Engine::Dictionary& /*messageData*/) {}
    virtual void OnRoomDataUpdated(DictReader& /*data*/) {}

private:
    void RestoreLastSeenTime();
    void StoreLastSeenTime(double time);
    bool IsUnseen(const Message& message) const;
    Engine::Ref<Message> FindEcho(const Message& received) const;
    void Confirm(Message& echo, const Engine::Ref<Message>& received);
    bool AlreadyHas(const Message& message) const;
    void Append(const Engine::Ref<Message>& message);

    Engine::Dictionary m_playerRoomData;
    Engine::Dictionary m_playerMessageData;
    std::vector<Engine::Ref<Message>> m_messages;
    int m_nonce = 0;
};

}  // namespace KW::Server
