#pragma once

#include <string>
#include <vector>

#include "engine/graph/GraphAction.h"
#include "framework/core/SingletonComponent.h"
#include "framework/server/socket/ChatRoom.h"

namespace KW::Server {
class ClanData;
class PlayerClanData;
class PlayerDataBase;
}  // namespace KW::Server

namespace Brim {

class ClanChatRoom;

/// A clan's chat, over the framework's chat rooms: the members' room and the room of the clan's notices, merged into
/// one list in time order. Notices that the player had seen when they were listed stay hidden; those that were new stay
/// listed until ExpireSeenNotifications. It lives as long as the game, and follows each new player's data.
class ClanChatController final : public KW::SingletonComponent<ClanChatController> {
public:
    using Message = KW::Server::ChatRoom::Message;

    static void Describe(Engine::Type<ClanChatController>& type);

    /// Joins both rooms of the player's own clan, leaving those of another first. Joining them again does nothing, and
    /// so does any other clan's id.
    void EnterClanChat(const std::string& clanId);
    /// Enters the chat of the clan that the clan screens show. When the server has yet to say that the player is in
    /// it, as after he is accepted, the chat is entered as soon as it does.
    void EnterViewedClanChat();
    void JoinClanChatRoom(const std::string& clanId);
    /// Leaves both rooms and forgets every room of the chat transport. Before a match, and when the player leaves.
    void LeaveClanChat();
    void DestroyAllRooms();

    /// The room shows the line at once; the server confirms it.
    void SendChatMessage(const std::string& text);
    /// A message that the server has changed: it takes the new data.
    void UpdateChatMessage(const Engine::Ref<Message>& message);
    /// Shows the message as deleted, at once.
    void DeleteChatMessage(const Engine::Ref<Message>& message);

    void RecordAllMessagesSeen();
    void ExpireSeenNotifications();
    void RebuildMessages();
    /// Others' messages after LastSeenMessageTime.
    int GetNumUnseenMessages() const;
    double LastSeenMessageTime() const;
    /// The members' room is joined or joining.
    bool IsConnected() const;

    const std::vector<Engine::Ref<Message>>& ChatMessages() const { return m_chatMessages; }
    const std::string& ClanId() const { return m_clanId; }

    Engine::Event<> m_joinedChatRoomEvents;
    /// The new or changed message, and the whole list.
    Engine::Event<Engine::Ref<Message>, const std::vector<Engine::Ref<Message>>&> m_messageRecievedEvents;

private:
    void Start() override;
    void OnDestroy() override;
    /// A reboot makes new player data: each is followed in turn, and the rooms of the player before are left.
    Engine::Routine FollowPlayerData();
    void Subscribe();
    void Unsubscribe();
    /// The developers' menu shows the rooms' states in its section "Chat".
    Engine::Routine RegisterDebugSection();
    void DrawDebug();

    Engine::Ref<ClanChatRoom> JoinRoom(Engine::Ref<ClanChatRoom> room, bool isNotifications);
    void OnRoomJoined(Engine::Ref<KW::Server::ChatRoom> room);
    void OnChatMessage(Engine::Ref<KW::Server::ChatRoom> room, Engine::Ref<Message> message);
    void OnNotification(Engine::Ref<KW::Server::ChatRoom> room, Engine::Ref<Message> message);
    void UpdatePlayerDetails();
    /// A player who is no longer in the clan leaves its chat: when his member record or the clan says so.
    void CheckMembership();
    void OnClanUpdated(const Engine::Ref<KW::Server::ClanData>& clan);
    bool IsShown(const Engine::Ref<Message>& message);
    Engine::Ref<Message> FindVisible(const Message& message) const;

    std::string m_clanId;
    bool m_isViewedClanWanted = false;  ///< The clan screens want the chat of the clan they show, until it is left.
    std::vector<Engine::Ref<Message>> m_visibleNotifications;
    std::vector<Engine::Ref<Message>> m_chatMessages;
    Engine::Ref<ClanChatRoom> m_clanChatRoom;
    Engine::Ref<ClanChatRoom> m_notificationClanChatRoom;
    Engine::Handle<KW::Server::PlayerClanData> m_clanData;  ///< Those whose events are followed.
    Engine::Handle<KW::Server::PlayerDataBase> m_playerData;
};

/// Enters the chat of the clan that the clan screens show.
class JoinClanChat final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<JoinClanChat>&) {}

private:
    void OnEnter() override;
};

/// Shows the player's own clan, and enters its chat.
class SetViewedClan final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<SetViewedClan>&) {}

private:
    void OnEnter() override;
};

}  // namespace Brim
