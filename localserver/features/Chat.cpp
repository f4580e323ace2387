#include "localserver/features/Chat.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

constexpr int kHistoryLength = 100;
constexpr size_t kMostCharacters = 500;  ///< Whatever the game data says.
/// A message's own fields with its text: enough for a card or a trade that it shows, and the history stays small.
constexpr size_t kMostMessageBytes = size_t{8} << 10;
constexpr double kPollSeconds = 10;

Dictionary RoomDocument(Request& request, const std::string& room) { return request.Shared().Document("chat:" + room); }

List History(Request& request, const std::string& room) {
    return ListIn(RoomDocument(request, room).Copy(), "messages");
}

/// The rooms that every player may enter. Any other room is a feature's, under a prefix that it guards, and an id of
/// neither names no room: a player cannot make shared documents by posting to rooms of his own naming.
constexpr std::string_view kOpenRooms[] = {"global_chat"};

bool IsRoom(const std::string& room) {
    return std::ranges::find(kOpenRooms, room) != std::end(kOpenRooms) ||
           std::ranges::any_of(FeatureRegistry::Instance().roomGuards,
                               [&](const auto& guard) { return room.starts_with(guard.first); });
}

bool MayEnter(Request& request, const std::string& room) {
    return IsRoom(room) && std::ranges::all_of(FeatureRegistry::Instance().roomGuards, [&](const auto& guard) {
               return !room.starts_with(guard.first) || guard.second(request, room);
           });
}

void CheckMayEnter(Request& request, const std::string& room) {
    if (room.empty()) Reject("The room has no id");
    if (!IsRoom(room)) Reject("There is no room \"" + Engine::FirstCharacters(room, 40) + "\"", NOT_FOUND);
    if (!MayEnter(request, room)) Reject("The player may not enter this room", FORBIDDEN);
}

void FindSocketServer(Request& request) {
    // The client appends its own parameters with "&", so the address needs a query already.
    const std::string url = "ws://" + request.Server().settings.authority + "/socket?v=1";
    request.Reply({{"urls", List{url}}, {"server_data", Dictionary()}});
}

void Join(Request& request) {
    const std::string room = request.Text("room_id");
    CheckMayEnter(request, room);
    request.AfterCommit([session = request.Socket(), room, history = History(request, room)] {
        session->rooms.insert(room);
        session->Emit("chat/joined_room", Dictionary{{"room_id", room}, {"messages", history}});
    });
}

void Leave(Request& request) { request.Socket()->rooms.erase(request.Text("room_id")); }

void Say(Request& request, const Dictionary& sent) {
    const std::string room = sent.Get("room_id").ToString();
    CheckMayEnter(request, room);
    if (sent.Get("player_id") != Value(request.Player().Id())) Reject("The message is another player's", FORBIDDEN);
    if (!sent.Get("message").IsText() || !sent.Get("n").IsInteger()) Reject("The message lacks its text or number");

    const Dictionary message = sent.Copy();
    message.Remove("authtoken");
    message.Set("type", "msg");
    // As long as the clan chat's field lets a line be.
    const int limit = request.Params("clans").Get("clan_message_limit").ToInt();
    const size_t longest = std::min(static_cast<size_t>(std::max(limit, 1)), kMostCharacters);
    message.Set("message", Engine::FirstCharacters(sent.At("message").AsText(), longest));
    if (Engine::Json::Write(message).size() > kMostMessageBytes) Reject("The message is too large");
    PostToRoom(request, room, message);
}

/// Other players' messages from that second on, which the client sifts for repeats. Its own it takes as confirmations,
/// so each of those is sent only once.
List NewMessages(Request& request, const std::string& room, double since) {
    const Dictionary lastPolled = request.Player().Document("chat_polls");
    const List messages;
    for (const Value& item : History(request, room)) {
        const Dictionary& message = item.AsDictionary();
        const bool isOwn = message.Get("player_id") == Value(request.Player().Id());
        const bool isNew = message.At("seq").ToLong() > lastPolled.Get(room).ToLong();
        if (isOwn ? isNew : message.At("ts").ToDouble() >= since) messages.Add(message);
    }
    lastPolled.Set(room, RoomDocument(request, room).Get("count"));
    return messages;
}

void Poll(Request& request) {
    const Dictionary history;
    for (const auto& [room, since] : request.Field<Dictionary>("rooms")) {
        if (!since.IsNumber()) Reject("A room's time is not a number");
        if (MayEnter(request, room)) history.Set(room, NewMessages(request, room, since.ToDouble()));
    }
    request.Reply({{"history", history}, {"poll_interval", kPollSeconds}});
}

const Feature kChat =
    Feature("chat")
        .Handle("findSocketServerLogic", FindSocketServer)
        .HandleSocketEvent("chat/join_room", Join)
        .HandleSocketEvent("chat/leave_room", Leave)
        .HandleSocketEvent("chat/msg", [](Request& request) { Say(request, request.Fields()); })
        .Handle("emitChatMessage", [](Request& request) { Say(request, request.Field<Dictionary>("data")); })
        .Handle("pollChatHistory", Poll);

}  // namespace

void PostToRoom(Request& request, const std::string& room, const Dictionary& message) {
    const Dictionary document = RoomDocument(request, room);
    document.Set("count", document.Get("count").ToLong() + 1);

    const Dictionary posted = message.Copy();
    posted.Set("room_id", room);
    posted.Set("ts", static_cast<int64_t>(request.Now()));
    posted.Set("seq", document.At("count"));

    const List history = ListIn(document, "messages");
    if (history.Count() == kHistoryLength) history.Items().erase(history.Items().begin());
    history.Add(posted);

    request.AfterCommit([&sockets = request.Server().sockets, room, posted] {
        for (const SocketHub::Session& session : sockets.Sessions())
            if (session.rooms.contains(room)) session.Emit("chat/msg", posted);
    });
}

List RoomHistory(Request& request, const std::string& room) { return ListIn(RoomDocument(request, room), "messages"); }

void RemoveFromRoom(Request& request, const std::string& room, const std::string& playerId) {
    request.AfterCommit([&sockets = request.Server().sockets, room, playerId] {
        for (SocketHub::Session& session : sockets.Sessions())
            if (session.playerId == playerId) session.rooms.erase(room);
    });
}

}  // namespace Brim::LocalServer
