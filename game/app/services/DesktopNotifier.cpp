#include "game/app/services/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/LoadedLibrary.h"

namespace Brim::DesktopNotifier {
namespace {

// Opened at the first notification, which few sessions show, so that the game starts without the eight libraries that
// these bring.
constinit Engine::LoadedLibrary g_libnotify("libnotify.so.4");
constinit Engine::LoadedLibrary g_gobject("libgobject-2.0.so.0");
BRIM_LOADED_FUNCTION_OF(g_libnotify, notify_get_server_caps);
BRIM_LOADED_FUNCTION_OF(g_libnotify, notify_init);
BRIM_LOADED_FUNCTION_OF(g_libnotify, notify_notification_new);
BRIM_LOADED_FUNCTION_OF(g_libnotify, notify_notification_show);
BRIM_LOADED_FUNCTION_OF(g_gobject, g_object_unref);
BRIM_LOADED_FUNCTION_OF(g_gobject, g_type_check_instance_cast);

constexpr const char* kAppName = "Brim";

/// Connects once; a desktop without a session bus or a notification server stays without.
bool IsConnected() {
    static const bool connected = [] {
        if (!notify_init(kAppName)) return false;
        GList* capabilities = notify_get_server_caps();
        const bool hasServer = capabilities != nullptr;
        g_list_free_full(capabilities, g_free);
        return hasServer;
    }();
    return connected;
}

}  // namespace

bool Show(const std::string& title, const std::string& text) {
    if (!IsConnected()) {
        static bool hasSaid = false;
        if (!std::exchange(hasSaid, true))
            Engine::Log::Info("The desktop has no notification service: notifications are only kept in the file.");
        return false;
    }
    NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    if (error) {
        Engine::Log::Warning(std::string("A notification could not be shown: ") + error->message);
        g_error_free(error);
    }
    g_object_unref(G_OBJECT(notification));
    return shown;
}

}  // namespace Brim::DesktopNotifier
