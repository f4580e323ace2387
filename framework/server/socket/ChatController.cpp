/*
 * Each frame, Update polls for history when a poll is due and allowed, and joins disconnected
 * rooms while the socket is up. Messages arrive by the socket route or in a poll's reply, and both
 * end in the room's OnMessageRecieved. Outgoing messages use the socket only for a joined room and
 * are otherwise submitted as requests. All polls share one timer, m_nextPollTime, which sending a
 * message can bring forward.
 */
#include "framework/server/socket/ChatController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/socket/ChatRoom.h"

namespace KW::Server {
namespace {

constexpr const char* kMessageRoute = "chat/msg";
constexpr float kJoinPatienceSeconds = 5;
constexpr float kSecondsDownBeforePolling = 5;
constexpr float kConfirmationPollSeconds = 5;

Engine::Ref<TransactionLogic> MakeRequest(const char* handlerId, const Engine::Dictionary& fields) {
    return Engine::Make<GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT);
}

}  // namespace

ENGINE_REGISTER(ChatController);

void ChatController::Start() {
    using Route = ClientSocketController::EventHandler;
    m_socketClient = ClientSocketController::Instance();
    m_socketClient->Register(this);
    m_socketClient->RegisterRoute("chat/joined_room", Route(this, &ChatController::OnJoinedRoom));
    m_socketClient->RegisterRoute(kMessageRoute, Route(this, &ChatController::OnReceiveMessage));
    for (const char* ignored : {"chat/player_joined", "chat/player_updated", "chat/player_left", "chat/room_action"})
        m_socketClient->RegisterRoute(ignored, Route(this, [] {}));
}

void ChatController::Update() {
    if (GetTimeToNextPoll() < 0) {
        // Rescheduled even when polling is not possible now, so the next check comes 30 s later
        // and not on the next frame.
        SchedulePoll(kDefaultPollSeconds);
        if (CanPoll()) PollForChatHistory();
    }
    if (IsSocketConnected()) CheckRoomsAreJoined();
}

void ChatController::OnApplicationPause(bool paused) {
    if (paused && m_socketClient) m_socketClient->SendBiStats();
}

void ChatController::OnApplicationQuit() { OnApplicationPause(true); }

void ChatController::Register(const Engine::Ref<ChatRoom>& room) {
    // Removing the old room first keeps ids unique, which GetChatRoom relies on as it returns the
    // first match. If there is none, it returns null, which matches nothing in the list.
    RemoveRoom(GetChatRoom(room->Id));
    m_chatRooms.push_back(room);
}

void ChatController::Destory(const Engine::Ref<ChatRoom>& room) {
    room->Leave();
    RemoveRoom(room);
}

void ChatController::RemoveRoom(const Engine::Ref<ChatRoom>& room) { std::erase(m_chatRooms, room); }

void ChatController::DestroyAllRooms() {
    // The list is emptied before the loop, so a Leave that calls back into this controller finds
    // no rooms and cannot disturb the iteration. Without a socket the rooms are just dropped.
    for (const auto& room : std::exchange(m_chatRooms, {}))
        if (IsSocketConnected()) room->Leave();
}

Engine::Ref<ChatRoom> ChatController::GetChatRoom(const std::string& roomId) const {
    for (const auto& room : m_chatRooms)
        if (room->Id == roomId) return room;
    return nullptr;
}

void ChatController::CheckRoomsAreJoined() {
    // Iterates over a copy, so that the loop stays valid if a Join leads to rooms being added or
    // removed.
    for (const auto& room : std::vector(m_chatRooms))
        if (room->State == ChatRoom::eState::DISCONNECTED) room->Join();
}

void ChatController::OnDisconnected() {
    for (const auto& room : m_chatRooms) room->OnDisconnected();
}

void ChatController::DoJoin(const Engine::Ref<ChatRoom>& room, const Engine::Dictionary& playerRoomData) {
    // Compares the object, not just the id: a room that another has replaced is refused too. As
    // NOT_JOINED it is also passed over by CheckRoomsAreJoined, which picks up only DISCONNECTED
    // rooms.
    if (GetChatRoom(room->Id) != room) {
        Assert::LogError("Room mismatch for " + room->Id);
        room->State = ChatRoom::eState::NOT_JOINED;
    } else if (IsSocketConnected()) {
        StartRoutine(UpdateJoin(room, playerRoomData));
    } else {
        room->OnDisconnected();
        ClientSocketController::Instance()->Connect(false);
    }
}

// The parameters are taken by value because the routine outlives the call that started it;
// references could dangle after the wait.
Engine::Routine ChatController::UpdateJoin(Engine::Ref<ChatRoom> room, Engine::Dictionary playerRoomData) {
    m_socketClient->Emit("chat/join_room", playerRoomData);
    co_await Engine::WaitSeconds(kJoinPatienceSeconds);
    // Still JOINING after 5 s means that no answer settled the attempt. In any other state there
    // is nothing left to retry.
    if (room->State != ChatRoom::eState::JOINING) co_return;
    room->OnDisconnected();
    // The room may have been removed or replaced during the wait, and then it must not join again.
    if (GetChatRoom(room->Id) == room) room->Join();
}

void ChatController::DoSendMessageToRoom(const Engine::Ref<ChatRoom>& room, const Engine::Dictionary& data) {
    if (room->State == ChatRoom::eState::JOINED) return m_socketClient->Emit(kMessageRoute, data);

    if (EnablePollBeforeEmit) PollForChatHistory();
    // Sends a copy of the data, so that later changes by the caller do not alter the request.
    MakeRequest("emitChatMessage", {{"route", kMessageRoute}, {"data", data.Copy()}})->Submit();
    // Brings the next poll forward to fetch the sent message, but never delays it: with 30 s left
    // it becomes 5 s, and with 3 s left it stays at 3. This has to follow the poll above, which
    // resets the timer to 30 s.
    SchedulePoll(std::min(GetTimeToNextPoll(), kConfirmationPollSeconds));
}

void ChatController::DoLeaveRoom(const Engine::Ref<ChatRoom>& room, const Engine::Dictionary& data) {
    if (IsSocketConnected()) {
        m_socketClient->Emit("chat/leave_room", data);
    } else {
        // With no socket to carry the request, the room is told directly.
        room->OnDisconnected();
    }
}

void ChatController::OnJoinedRoom(const WebSocketEvent& ev) {
    DictReader reader(ev.data.AsDictionary());
    if (const auto room = GetChatRoom(reader.Read<std::string>("room_id"))) room->OnJoined(reader);
}

void ChatController::OnReceiveMessage(const WebSocketEvent& ev) {
    DictReader reader(ev.data.AsDictionary());
    const std::string roomId = reader.GetValue("room_id").AsText();
    // The message's id is matched as a prefix: "a1" reaches the rooms "a1" and "a1-x", and an
    // empty id reaches every room. The copy guards against handlers that change the list.
    for (const auto& room : std::vector(m_chatRooms))
        if (room->Id.starts_with(roomId)) room->OnMessageRecieved(reader);
}

bool ChatController::IsSocketConnected() const {
    return m_socketClient && m_socketClient->State() == ClientSocketController::eState::CONNECTED;
}

bool ChatController::IsUsingPolling() const {
    // For the first 5 s of an outage this is false, so a brief drop does not start polling;
    // IsConnected is false in that time as well.
    return m_socketClient && !IsSocketConnected() && m_socketClient->TimeDisconnected > kSecondsDownBeforePolling;
}

bool ChatController::CanPoll() const {
    const auto server = ServerController::Instance();
    return IsUsingPolling() && m_socketClient->IsMaintainConnection && server && server->HasAuth() &&
           server->IsConnected();
}

float ChatController::GetTimeToNextPoll() const {
    // Subtracts in double and narrows only the difference, since a float would lose fractions of a
    // second as the running time grows.
    return static_cast<float>(m_nextPollTime - Engine::Time::RealtimeSinceStartup());
}

void ChatController::SchedulePoll(float seconds) { m_nextPollTime = Engine::Time::RealtimeSinceStartup() + seconds; }

void ChatController::PollForChatHistory() {
    // Set before the request goes out, so polling continues even if no reply comes. OnPollCallback
    // replaces it with the interval in use.
    SchedulePoll(kDefaultPollSeconds);
    const Engine::Dictionary rooms;
    for (const auto& room : m_chatRooms) rooms.Set(room->Id, room->GetLatestOthersTime());
    MakeRequest("pollChatHistory", {{"rooms", rooms}, {"last_time", 0}, {"poll_interval", m_pollInterval}})
        ->Submit({this, &ChatController::OnPollCallback});
}

void ChatController::OnPollCallback(const Engine::Ref<TransactionLogic>& logic) {
    // A request that ended without a result is read as an empty reply, and the next poll is still
    // scheduled below.
    DictReader reply(logic.As<GenericServerTransactionLogic>()->GetResult().value_or(Engine::Dictionary()));
    DictReader history(reply.GetValue("history"));
    for (const auto& room : std::vector(m_chatRooms)) {
        // History is looked up by the full room id, unlike the prefix match for socket messages.
        history.IterateArray(room->Id, [&](int, DictReader* message) {
            if (message) room->OnMessageRecieved(*message);
        });
    }
    reply.Serialise("poll_interval", m_pollInterval);
    SchedulePoll(m_pollInterval);
}

}  // namespace KW::Server
