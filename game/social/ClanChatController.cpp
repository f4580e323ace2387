/*
 * Merges a clan's chat room and its notice room into one list, and ties both to the clan
 * membership of the signed-in player. FollowPlayerData subscribes to that player's data, whose
 * events then drive membership checks and message changes. Entering a chat leads through
 * EnterClanChat to JoinRoom, which hooks up the handlers; a join rebuilds the list from the rooms,
 * while a single new message is put into it directly. m_visibleNotifications carries the notices
 * that must stay listed from one rebuild to the next.
 */
#include "game/social/ClanChatController.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/server/ServerController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "framework/server/player/PlayerDataBase.h"
#include "framework/server/socket/ChatController.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/social/ClanChatRoom.h"

namespace Brim {

using KW::Server::ChatController;
using KW::Server::ChatRoom;
using KW::Server::PlayerClanData;
using KW::Server::PlayerDataBase;
using KW::Server::ServerController;
using KW::Shared::DebugMenu;

namespace {

constexpr const char* kChatLine = "msg";
constexpr const char* kDebugSection = "Chat";

// Compares by value, since the same message can arrive as another object. The nonce tells apart
// two lines that one player sent at the same time.
bool IsSame(const ChatRoom::Message& a, const ChatRoom::Message& b) {
    return a.m_playerId == b.m_playerId && a.m_ts == b.m_ts && a.m_nonce == b.m_nonce;
}

}  // namespace

ENGINE_REGISTER(ClanChatController);
ENGINE_REGISTER(JoinClanChat);
ENGINE_REGISTER(SetViewedClan);

void ClanChatController::Describe(Engine::Type<ClanChatController>&) {}

void ClanChatController::Start() {
    StartRoutine(FollowPlayerData());
    StartRoutine(RegisterDebugSection());
}

void ClanChatController::OnDestroy() {
    Unsubscribe();
    // The menu may already be gone at shutdown, so it is checked first.
    if (const auto menu = DebugMenu::Instance())
        menu->Unregister(kDebugSection, {this, &ClanChatController::DrawDebug});
}

Engine::Routine ClanChatController::RegisterDebugSection() {
    while (!DebugMenu::Instance()) co_await Engine::NextFrame();
    DebugMenu::Instance()->Register(kDebugSection, {this, &ClanChatController::DrawDebug});
}

void ClanChatController::DrawDebug() {
    ImGui::Text("Clan: %s", m_clanId.c_str());
    for (const auto& room : {m_clanChatRoom, m_notificationClanChatRoom})
        if (room)
            ImGui::Text("%s: %s, %zu messages", room->Id.c_str(), Engine::EnumName(room->State).c_str(),
                        room->Messages().size());
    ImGui::Text("Shown: %zu, unseen: %d", m_chatMessages.size(), GetNumUnseenMessages());
}

// Runs for as long as the component does and compares the instances on each frame, so that
// replaced player data is noticed without an event.
Engine::Routine ClanChatController::FollowPlayerData() {
    while (!ChatController::Instance()) co_await Engine::NextFrame();
    for (;;) {
        const auto server = ServerController::Instance();
        const bool isSignedIn = server && server->HasAuth();
        // Either object being replaced is enough. At the first sign-in both handles are still
        // empty, so there is nothing to leave.
        if (isSignedIn && (m_clanData != PlayerClanData::Instance() || m_playerData != PlayerDataBase::Instance())) {
            // The rooms belong to the player before.
            if (m_clanData || m_playerData) LeaveClanChat();
            Subscribe();
        }
        co_await Engine::NextFrame();
    }
}

void ClanChatController::Subscribe() {
    // Must come before the handles are overwritten, because it finds the old objects through them;
    // otherwise their events would go on calling this controller.
    Unsubscribe();
    m_clanData = PlayerClanData::Instance();
    m_playerData = PlayerDataBase::Instance();
    if (m_playerData) m_playerData->m_playerDetailsUpdatedEvent.Add(this, &ClanChatController::UpdatePlayerDetails);
    if (m_clanData) {
        m_clanData->m_clanMessageUpdated.Add(this, &ClanChatController::UpdateChatMessage);
        m_clanData->m_playerUpdatedEvents.Add(this, &ClanChatController::CheckMembership);
        m_clanData->m_clanUpdatedEvents.Add(this, &ClanChatController::OnClanUpdated);
    }
}

void ClanChatController::Unsubscribe() {
    if (m_playerData) m_playerData->m_playerDetailsUpdatedEvent.Remove(this, &ClanChatController::UpdatePlayerDetails);
    if (m_clanData) {
        m_clanData->m_clanMessageUpdated.Remove(this, &ClanChatController::UpdateChatMessage);
        m_clanData->m_playerUpdatedEvents.Remove(this, &ClanChatController::CheckMembership);
        m_clanData->m_clanUpdatedEvents.Remove(this, &ClanChatController::OnClanUpdated);
    }
}

void ClanChatController::EnterClanChat(const std::string& clanId) {
    // The server lets only members in, so another clan's rooms would be asked for again and again.
    const auto clans = PlayerClanData::Instance();
    if (!clans || clans->GetPlayerClanId() != clanId) return;
    // Taken once, before any leaving. After a change of clan m_clanId still holds the old id, so
    // the next check does not return and the new rooms are joined.
    const bool isConnected = IsConnected();
    if (isConnected && m_clanId != clanId) LeaveClanChat();
    if (isConnected && m_clanId == clanId) return;
    JoinClanChatRoom(clanId);
}

void ClanChatController::EnterViewedClanChat() {
    // Set before the lookup, so that a call made while the clan is still unknown leaves the wish
    // behind for CheckMembership.
    m_isViewedClanWanted = true;
    const auto clans = PlayerClanData::Instance();
    if (clans && !clans->CurrentViewedClanId.empty()) EnterClanChat(clans->CurrentViewedClanId);
}

void ClanChatController::JoinClanChatRoom(const std::string& clanId) {
    // Has to be set first: JoinRoom compares the held rooms with it and makes new ones from it.
    m_clanId = clanId;
    m_clanChatRoom = JoinRoom(m_clanChatRoom, false);
    m_notificationClanChatRoom = JoinRoom(m_notificationClanChatRoom, true);
}

// Reuses `room` if it belongs to the current clan, and otherwise replaces it with a new one. The
// caller stores the result, since it may be another object.
Engine::Ref<ClanChatRoom> ClanChatController::JoinRoom(Engine::Ref<ClanChatRoom> room, bool isNotifications) {
    if (room && room->ClanId != m_clanId) {
        KW::Assert::TestFormat(room->State == ChatRoom::eState::NOT_JOINED,
                               "Player already in a clan chat room? {0} state={1}", room->ClanId, room->State);
        ChatController::Instance()->Destory(room);
        room = nullptr;
    }
    if (!room) room = Engine::Make<ClanChatRoom>(m_clanId, isNotifications);
    room->Join();
    // Removing before adding keeps one subscription on a reused room; without it, a second join
    // would make each event arrive twice.
    room->m_joinedRoomEvents.Remove(this, &ClanChatController::OnRoomJoined);
    room->m_joinedRoomEvents.Add(this, &ClanChatController::OnRoomJoined);
    const auto onMessage = isNotifications ? &ClanChatController::OnNotification : &ClanChatController::OnChatMessage;
    room->m_messageRecievedEvents.Remove(this, onMessage);
    room->m_messageRecievedEvents.Add(this, onMessage);
    return room;
}

void ClanChatController::LeaveClanChat() {
    // Dropping the wish keeps CheckMembership from entering the chat again at the next member
    // update. m_clanId is kept.
    m_isViewedClanWanted = false;
    for (const auto& room : {m_clanChatRoom, m_notificationClanChatRoom})
        if (room) room->Leave();
    DestroyAllRooms();
}

void ClanChatController::DestroyAllRooms() {
    // This drops every room of the transport, so the two references and both lists must go with
    // it.
    if (const auto chat = ChatController::Instance()) chat->DestroyAllRooms();
    m_clanChatRoom = nullptr;
    m_notificationClanChatRoom = nullptr;
    m_chatMessages.clear();
    m_visibleNotifications.clear();
}

void ClanChatController::SendChatMessage(const std::string& text) {
    if (!m_clanChatRoom) return;
    // The kChatLine type is what lets IsShown pass the line whatever its time.
    m_clanChatRoom->SendMessageToRoom(text, kChatLine);
    const auto clans = PlayerClanData::Instance();
    KW::CoreAnalytics::Log("guild_chat", {{"guild_id", clans ? clans->GetPlayerClanId() : std::string()}});
}

void ClanChatController::UpdateChatMessage(const Engine::Ref<Message>& message) {
    // Looks up the listed object, which may not be the one passed in. A message that is not listed
    // is ignored and raises no event.
    const auto visible = FindVisible(*message);
    if (!visible) return;
    // Takes a copy, so that later changes to the incoming message's data do not reach the listed
    // one.
    visible->UpdateData(message->Data.Copy());
    m_messageRecievedEvents.Raise(visible, m_chatMessages);
}

void ClanChatController::DeleteChatMessage(const Engine::Ref<Message>& message) {
    const auto visible = FindVisible(*message);
    if (!visible) return;
    // The message stays in the list with its text replaced, so the order and the size of the list
    // do not change.
    visible->Data.Set("message", "TEXT_MessageDeleted");
    visible->Data.Set("deleted", true);
    m_messageRecievedEvents.Raise(visible, m_chatMessages);
}

void ClanChatController::RecordAllMessagesSeen() {
    for (const auto& room : {m_clanChatRoom, m_notificationClanChatRoom})
        if (room) room->RecordAllMessagesSeen(0);
}

void ClanChatController::ExpireSeenNotifications() {
    // With the memory emptied, the rebuild judges each notice by LastSeenTime alone: those seen by
    // now disappear, and newer ones are remembered afresh.
    m_visibleNotifications.clear();
    RebuildMessages();
}

void ClanChatController::RebuildMessages() {
    m_chatMessages.clear();
    for (const auto& room : {m_clanChatRoom, m_notificationClanChatRoom})
        if (room) m_chatMessages.insert(m_chatMessages.end(), room->Messages().begin(), room->Messages().end());
    // Going backwards keeps the indices still to be visited valid after an erase.
    for (size_t index = m_chatMessages.size(); index-- > 0;)
        if (!IsShown(m_chatMessages[index])) m_chatMessages.erase(m_chatMessages.begin() + std::ptrdiff_t(index));
    // Chat lines at 10 and 30 and a notice at 20 come out as 10, 20, 30. Being stable, the sort
    // keeps a chat line ahead of a notice with the same time.
    std::ranges::stable_sort(m_chatMessages, {}, [](const Engine::Ref<Message>& message) { return message->m_ts; });
}

// Not a plain test: a message that passes and is not a chat line is also remembered, so it
// survives later rebuilds even once LastSeenTime has moved past it.
bool ClanChatController::IsShown(const Engine::Ref<Message>& message) {
    if (message->m_type == kChatLine) return true;
    if (std::ranges::any_of(m_visibleNotifications, [&](const auto& seen) { return IsSame(*seen, *message); }))
        return true;
    const bool isNotice = m_notificationClanChatRoom && message->m_roomId == m_notificationClanChatRoom->Id;
    // The limit itself counts as seen: with LastSeenTime at 100, a notice from 100 is hidden and
    // one from 101 is shown.
    if (isNotice && message->m_ts <= m_notificationClanChatRoom->LastSeenTime) return false;
    m_visibleNotifications.push_back(message);
    return true;
}

int ClanChatController::GetNumUnseenMessages() const {
    const auto server = ServerController::Instance();
    const std::string ownId = server ? server->GetPlayerId() : std::string();
    const double lastSeen = LastSeenMessageTime();
    return static_cast<int>(std::ranges::count_if(m_chatMessages, [&](const Engine::Ref<Message>& message) {
        // With 50 as the last seen time, an own line at 60 and others' lines at 40 and 70 give a
        // count of 1.
        return message->m_ts > lastSeen && message->m_playerId != ownId;
    }));
}

double ClanChatController::LastSeenMessageTime() const {
    // One time serves both rooms, the later of the two: 120 and 90 give 120. A room that is not
    // there counts as 0.
    return std::max(m_clanChatRoom ? m_clanChatRoom->LastSeenTime : 0.0,
                    m_notificationClanChatRoom ? m_notificationClanChatRoom->LastSeenTime : 0.0);
}

bool ClanChatController::IsConnected() const { return m_clanChatRoom && m_clanChatRoom->IsConnected(); }

void ClanChatController::OnRoomJoined(Engine::Ref<ChatRoom> /*room*/) {
    // Either room's join leads here, and the rebuild reads both, so it does not matter which one
    // is joined first.
    RebuildMessages();
    m_joinedChatRoomEvents.Raise();
}

void ClanChatController::OnChatMessage(Engine::Ref<ChatRoom> /*room*/, Engine::Ref<Message> message) {
    const auto same = std::ranges::find_if(m_chatMessages, [&](const auto& held) { return IsSame(*held, *message); });
    // A line that is already listed is taken out first, so its confirmed form replaces it and does
    // not appear twice.
    if (same != m_chatMessages.end()) m_chatMessages.erase(same);
    // In the order of their times, as a rebuild leaves them: a line whose confirmation comes after a newer line is not
    // the newest.
    const auto later = std::ranges::upper_bound(m_chatMessages, message->m_ts, {},
                                                [](const Engine::Ref<Message>& held) { return held->m_ts; });
    // A line goes behind those with the same time: 20 put into 10, 20, 30 becomes the third of
    // four.
    m_chatMessages.insert(later, message);
    m_messageRecievedEvents.Raise(message, m_chatMessages);
}

void ClanChatController::OnNotification(Engine::Ref<ChatRoom> room, Engine::Ref<Message> message) {
    // Listed as it comes, so it stays until expired, as one that a rebuild found unseen does.
    if (message->m_ts > room->LastSeenTime) m_visibleNotifications.push_back(message);
    m_chatMessages.push_back(message);
    m_messageRecievedEvents.Raise(message, m_chatMessages);
}

void ClanChatController::UpdatePlayerDetails() {
    if (m_clanChatRoom) m_clanChatRoom->UpdatePlayerData();
}

void ClanChatController::OnClanUpdated(const Engine::Ref<KW::Server::ClanData>& /*clan*/) { CheckMembership(); }

void ClanChatController::CheckMembership() {
    if (!m_clanData) return;
    const std::string ownClanId = m_clanData->GetPlayerClanId();
    // m_clanId is empty until the first join, so there is nothing to leave before that. A player
    // without a clan has an empty id, which differs too.
    if (!m_clanId.empty() && ownClanId != m_clanId) LeaveClanChat();
    // The clan screens asked before the server said which clan is the player's.
    if (m_isViewedClanWanted && !ownClanId.empty() && !IsConnected()) EnterClanChat(ownClanId);
}

Engine::Ref<ClanChatController::Message> ClanChatController::FindVisible(const Message& message) const {
    const auto found = std::ranges::find_if(m_chatMessages, [&](const auto& held) { return IsSame(*held, message); });
    return found == m_chatMessages.end() ? nullptr : *found;
}

void JoinClanChat::OnEnter() {
    if (const auto chat = ClanChatController::Instance()) chat->EnterViewedClanChat();
    // Finishes whether or not a chat was entered, so the graph does not wait for the rooms.
    Finish();
}

void SetViewedClan::OnEnter() {
    // Must come before the chat is entered, because EnterViewedClanChat reads this id.
    if (const auto clans = PlayerClanData::Instance()) clans->CurrentViewedClanId = clans->GetPlayerClanId();
    if (const auto chat = ClanChatController::Instance()) chat->EnterViewedClanChat();
    Finish();
}

}  // namespace Brim
