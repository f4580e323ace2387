/*
 * Keeps one room's message list and the player's reading position, and leaves the network traffic
 * to ChatController. Join prepares two dictionaries, one for room requests and one for messages,
 * and OnJoined then loads the history. A sent message enters the list at once as an echo, which
 * FindEcho later pairs by nonce with the server's copy. LastSeenTime alone decides what is unread,
 * and it is saved per player and room.
 */
#include "framework/server/socket/ChatRoom.h"

#include <algorithm>

#include "framework/core/Assert.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/socket/ChatController.h"

namespace KW::Server {
namespace {

const std::string& PlayerId() { return ServerController::Instance()->GetPlayerId(); }

bool IsOwn(const ChatRoom::Message& message) { return message.m_playerId == PlayerId(); }

}  // namespace

void ChatRoom::Message::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("type", m_type);
    serialiser.Serialise("player_id", m_playerId);
    serialiser.Serialise("room_id", m_roomId);
    serialiser.Serialise("ts", m_ts);
    serialiser.Serialise("n", m_nonce);
    // Data also holds keys that have no field here, such as "message" and "api". The copy keeps
    // later changes to the source out of it.
    if (serialiser.IsReading()) Data = serialiser.GetHashtable().Copy();
}

std::string ChatRoom::Message::GetStringData(std::string_view key, std::string defaultStr) const {
    return Data.Has(key) ? Data.At(key).ToString() : std::move(defaultStr);
}

int ChatRoom::Message::GetIntData(std::string_view key, int defaultInt) const {
    return Data.Has(key) ? Data.At(key).ToInt() : defaultInt;
}

void ChatRoom::OnCreated() { ChatController::Instance()->Register(this); }

void ChatRoom::Join() {
    if (IsConnected()) return;
    State = eState::JOINING;
    // The reading position has to be in place before the history arrives, since unread counts
    // compare against it.
    RestoreLastSeenTime();

    m_playerMessageData = {{"room_id", Id}, {"player_id", PlayerId()}};
    // Without the copy both names would share one dictionary, and the token set next would go out
    // with each message.
    m_playerRoomData = m_playerMessageData.Copy();
    m_playerRoomData.Set("authtoken", ServerController::Instance()->GetAuthToken());
    ResetPlayerData(m_playerRoomData, m_playerMessageData);
    ChatController::Instance()->DoJoin(this, m_playerRoomData);
}

void ChatRoom::OnJoined(DictReader& data) {
    State = eState::JOINED;
    data.Serialise("messages", m_messages);
    // Filtering comes before the hook and the event below, so listeners find no message that
    // IsMessageValid refuses.
    std::erase_if(m_messages, [this](const Engine::Ref<Message>& message) { return !IsMessageValid(*message); });
    OnRoomDataUpdated(data);
    if (!PerPlayerPrefs::HasKey(GetLastSeenKey())) RecordAllMessagesSeen(0);
    m_joinedRoomEvents.Raise(this);
}

void ChatRoom::Leave() {
    ChatController::Instance()->DoLeaveRoom(this, m_playerRoomData);
    State = eState::NOT_JOINED;
}

void ChatRoom::UpdatePlayerData() {
    if (IsConnected()) ResetPlayerData(m_playerRoomData, m_playerMessageData);
}

void ChatRoom::SendMessageToRoom(const std::string& message, const std::string& messageType) {
    // JOINING and DISCONNECTED pass this check, so a message can be written and shown before the
    // room is joined.
    Assert::TestFormat(State != eState::NOT_JOINED, "Sending message to room when not joined {0} - {1}", Id, State);
    m_playerMessageData.Set("message", message);
    m_playerMessageData.Set("ts", SyncedTime::GetCurrentTimeInSeconds());
    // Numbers run 0, 1, 2 and so on for this object, so they do not meet kNoNonce, which is -1.
    m_playerMessageData.Set("n", m_nonce++);

    const auto echo = Engine::Make<Message>(messageType);
    DictReader reader(m_playerMessageData.Copy());
    echo->Serialise(reader);
    Append(echo);
    ChatController::Instance()->DoSendMessageToRoom(this, reader.GetHashtable());
}

// The echo test comes first, because the server's time may differ from the echo's and AlreadyHas
// would then miss the match, listing the line twice. An own message without an echo is treated
// like anyone else's.
void ChatRoom::OnMessageRecieved(DictReader& serialiser) {
    const auto received = Engine::Make<Message>();
    received->Serialise(serialiser);
    if (const auto echo = FindEcho(*received)) {
        Confirm(*echo, received);
    } else if (!AlreadyHas(*received) && IsMessageValid(*received)) {
        Append(received);
    }
}

Engine::Ref<ChatRoom::Message> ChatRoom::FindEcho(const Message& received) const {
    // Own messages without a nonce all hold -1 and would otherwise match one another.
    if (!IsOwn(received) || received.m_nonce == Message::kNoNonce) return nullptr;
    const auto found = std::find_if(m_messages.rbegin(), m_messages.rend(), [&](const Engine::Ref<Message>& message) {
        return IsOwn(*message) && message->m_nonce == received.m_nonce;
    });
    return found == m_messages.rend() ? nullptr : *found;
}

void ChatRoom::Confirm(Message& echo, const Engine::Ref<Message>& received) {
    echo.m_ts = received->m_ts;
    // Sending counts as having read the room. With LastSeenTime 90, another player's message at
    // 100 and this one confirmed at 105, the position becomes 105 and nothing is unread.
    RecordAllMessagesSeen(received->m_ts);
    if (echo.m_type != "msg") return;
    echo.Data.Set("message", received->Data.Get("message"));
    m_messageRecievedEvents.Raise(this, received);
}

bool ChatRoom::AlreadyHas(const Message& message) const {
    return std::ranges::any_of(m_messages, [&](const Engine::Ref<Message>& held) {
        return held->m_ts == message.m_ts && held->m_playerId == message.m_playerId && held->m_nonce == message.m_nonce;
    });
}

void ChatRoom::Append(const Engine::Ref<Message>& message) {
    m_messages.push_back(message);
    m_messageRecievedEvents.Raise(this, message);
}

// A message without "api" passes. With server version 5, a message marked 5 is kept and one marked
// 6 is dropped.
bool ChatRoom::IsMessageValid(const Message& message) const {
    return !message.Data.Has("api") || ServerSettings::ServerAPIVersion() >= message.GetIntData("api");
}

double ChatRoom::GetLatestOthersTime() const {
    const auto found = std::find_if(m_messages.rbegin(), m_messages.rend(),
                                    [](const Engine::Ref<Message>& message) { return !IsOwn(*message); });
    return found == m_messages.rend() ? 0 : (*found)->m_ts;
}

// The comparison is strict: at LastSeenTime 100, a message stamped 100 is seen and one stamped 101
// is not.
bool ChatRoom::IsUnseen(const Message& message) const { return !IsOwn(message) && message.m_ts > LastSeenTime; }

int ChatRoom::GetNumUnseenMessages() const {
    return static_cast<int>(
        std::ranges::count_if(m_messages, [this](const Engine::Ref<Message>& message) { return IsUnseen(*message); }));
}

// Walks in list order and moves the position only forward, since an unseen message is later than
// LastSeenTime by definition.
Engine::Ref<ChatRoom::Message> ChatRoom::PopUnseenMessge() {
    for (const Engine::Ref<Message>& message : m_messages) {
        if (!IsUnseen(*message)) continue;
        StoreLastSeenTime(message->m_ts);
        return message;
    }
    return nullptr;
}

// With messages at 100 and 140, a min of 120 stores 140 and a min of 150 stores 150. An empty list
// leaves newest at -1, so a min of 0 stores 0.
void ChatRoom::RecordAllMessagesSeen(double min) {
    int newest = -1;
    for (const Engine::Ref<Message>& message : m_messages) newest = std::max(newest, message->m_ts);
    StoreLastSeenTime(std::max<double>(newest, min));
}

std::string ChatRoom::GetLastSeenKey() const { return "seenchat:" + PlayerId() + ":" + Id; }

void ChatRoom::RestoreLastSeenTime() {
    if (PerPlayerPrefs::HasKey(GetLastSeenKey())) {
        LastSeenTime = PerPlayerPrefs::GetDouble(GetLastSeenKey(), 0);
    } else {
        // On a first visit everything up to now counts as seen, so old history does not show up as
        // unread.
        RecordAllMessagesSeen(std::floor(SyncedTime::GetCurrentTimeInSeconds()));
    }
}

void ChatRoom::StoreLastSeenTime(double time) {
    LastSeenTime = time;
    PerPlayerPrefs::SetDouble(GetLastSeenKey(), time, 0);
}

}  // namespace KW::Server
