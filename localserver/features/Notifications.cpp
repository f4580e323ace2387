// The notifications that the device shows while the game is closed: the features call Notify when a wait begins that
// the player would want to hear the end of, and CancelNotifications when it ends early. On each log-in the client's
// queue is emptied first, since the features tell it again of everything that is still to come. The same log-in names
// the player to the engagement service and chooses the app's icon.

#include "localserver/features/Notifications.h"

#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

void StartOver(Request& request) { request.Command("clearAllNotifications"); }

void Introduce(Request& request) {
    const std::string playerId = request.Player().Id();
    request.Command("setBrazeUserIds", {{"user_id", playerId}, {"aliases", Dictionary{{"player_id", playerId}}}});
    request.Command("setAppIcon", {{"icon", "default"}});
}

const Feature kNotifications = Feature("notifications").OnLogin(StartOver, FIRST).OnLogin(Introduce);

}  // namespace

void Notify(Request& request, const std::string& id, const std::string& text, double ts) {
    const std::string key = "TEXT_Notification_" + text;
    request.Command("addNotification",
                    {{"id", id}, {"title", key + "_Title"}, {"message", key + "_Message"}, {"ts", ts}});
}

void CancelNotifications(Request& request, const std::string& prefix) {
    request.Command("clearNotifications", {{"prefix", prefix}});
}

}  // namespace Brim::LocalServer
