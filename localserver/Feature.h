#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// When a hook runs among those of all features: lower first, and equal ones by feature name. Any number will do.
enum eOrder { FIRST = 0, CARDS = 100, LINEUPS = 200, NORMAL = 300, LAST = 1000 };

/// What one file of localserver/features/ adds to the server. The file declares it once, and nothing else names it:
///
///     void OpenCrate(Request& request) {
///         Dictionary crates = request.Player().Document("crates");
///         if (crates.Get("ready_ts").ToDouble() > request.Now()) Decline("NOT_READY");
///         crates.Set("ready_ts", request.Now() + request.Params("crates").At("period").ToDouble());
///         request.Command("setCrates", crates);
///         request.Reply({{"status", "SUCCESS"}});
///     }
///
///     const Feature kCrates = Feature("crates").OnLogin(SendCrates).Handle("openCrate", OpenCrate);
class Feature {
public:
    using Handler = std::function<void(Request&)>;
    using Page = std::function<HttpResponse(Backend&, const HttpRequest&)>;

    explicit Feature(std::string name) : m_name(std::move(name)) {}

    /// Answers the request with this handler id, for a signed-in player.
    Feature& Handle(const std::string& id, Handler handler);
    /// Likewise for anyone: the request has no player until the handler signs one in.
    Feature& HandleForAnyone(const std::string& id, Handler handler);
    /// Takes an event that a player's socket sends.
    Feature& HandleSocketEvent(const std::string& name, Handler handler);

    /// Sets up the player's documents, once: when the account is made, or at its first log-in since the feature came.
    /// Commands are for `OnLogin`, which follows.
    Feature& OnNewAccount(Handler hook, int order = NORMAL);
    /// Adds commands and fields to the reply of a log-in or an account's creation.
    Feature& OnLogin(Handler hook, int order = NORMAL);
    /// Runs before every handler.
    Feature& OnEveryRequest(Handler hook, int order = NORMAL);

    /// Edits the served copy of an entry, for addresses that only the running server knows. `url` ends with "/".
    Feature& AdjustGameData(const std::string& id, std::function<void(Dictionary entry, const std::string& url)> edit);

    /// Lets only some players into the chat rooms whose ids begin with the prefix. Other rooms are open to all.
    Feature& GuardChatRooms(const std::string& prefix, std::function<bool(Request&, const std::string& room)> admits);
    /// Plays an outside service at a path, or at every path below one that ends with "/".
    Feature& Serve(const std::string& method, const std::string& path, Page page);

private:
    std::string m_name;
};

/// Everything that the features have declared.
struct FeatureRegistry {
    struct Endpoint {
        Feature::Handler handler;
        bool needsPlayer = true;
    };
    struct Hook {
        int order = NORMAL;
        std::string feature;
        Feature::Handler run;
    };
    struct Route {
        std::string method;
        std::string path;
        Feature::Page page;
    };

    static FeatureRegistry& Instance();

    std::map<std::string, Endpoint> endpoints;
    std::map<std::string, Feature::Handler> socketEvents;
    std::vector<Hook> newAccountHooks;  ///< Hooks are kept in running order.
    std::vector<Hook> loginHooks;
    std::vector<Hook> everyRequestHooks;
    std::map<std::string, std::function<void(Dictionary, const std::string&)>> gameDataEdits;
    std::map<std::string, std::function<bool(Request&, const std::string&)>> roomGuards;
    std::vector<Route> routes;
};

}  // namespace Brim::LocalServer
