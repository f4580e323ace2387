#pragma once

#include <string>
#include <vector>

#include "framework/server/socket/ClientSocketController.h"

namespace KW::Server {

class ChatRoom;

/// Holds the chat rooms and carries their traffic: over the socket when it can, and otherwise by requests and polling.
class ChatController : public SingletonComponent<ChatController>, public ISocketHandler {
public:
    /// Replaces a room with the same id.
    void Register(const Engine::Ref<ChatRoom>& room);
    /// Leaves the room and forgets it.
    void Destory(const Engine::Ref<ChatRoom>& room);
    void RemoveRoom(const Engine::Ref<ChatRoom>& room);
    void DestroyAllRooms();
    Engine::Ref<ChatRoom> GetChatRoom(const std::string& roomId) const;
    void CheckRoomsAreJoined();

    /// By socket or by polling.
    bool IsConnected() const { return IsSocketConnected() || IsUsingPolling(); }
    bool IsUsingPolling() const;
    /// Seconds; negative when it is due.
    float GetTimeToNextPoll() const;
    void PollForChatHistory();

    void OnConnected() override {}
    void OnAuthenticated() override { CheckRoomsAreJoined(); }
    void OnDisconnected() override;

    bool EnablePollBeforeEmit = true;

private:
    friend class ChatRoom;

    static constexpr float kDefaultPollSeconds = 30;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// A room that is not registered is refused.
    void DoJoin(const Engine::Ref<ChatRoom>& room, const Engine::Dictionary& playerRoomData);
    Engine::Routine UpdateJoin(Engine::Ref<ChatRoom> room, Engine::Dictionary playerRoomData);
    void DoSendMessageToRoom(const Engine::Ref<ChatRoom>& room, const Engine::Dictionary& data);
    void DoLeaveRoom(const Engine::Ref<ChatRoom>& room, const Engine::Dictionary& data);

    void OnJoinedRoom(const WebSocketEvent& ev);
    void OnReceiveMessage(const WebSocketEvent& ev);
    void OnPollCallback(const Engine::Ref<TransactionLogic>& logic);

    bool IsSocketConnected() const;
    bool CanPoll() const;
    void SchedulePoll(float seconds);

    std::vector<Engine::Ref<ChatRoom>> m_chatRooms;
    Engine::Handle<ClientSocketController> m_socketClient;
    double m_nextPollTime = 0;  ///< Real time.
    float m_pollInterval = kDefaultPollSeconds;
};

}  // namespace KW::Server
