#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "localserver/Clock.h"
#include "localserver/GameData.h"
#include "localserver/RateBounds.h"
#include "localserver/SocketHub.h"
#include "localserver/store/AnswerLog.h"
#include "localserver/store/Credentials.h"
#include "localserver/store/Database.h"
#include "localserver/store/Documents.h"
#include "localserver/store/LineFiles.h"

namespace Brim::LocalServer {

class LiveSessions;

struct Settings {
    std::filesystem::path dataDir;
    std::string authority;  ///< The address and port that the server listens on.
    std::string appSecret;
    std::string devToken;
    std::string bucketKeyId;   ///< The storage service's one access key; with no secret, it serves nobody.
    std::string bucketSecret;  ///< Never logged.
    bool testControls = false;
    /// With the test controls only: the seed of the server's draws, in place of the one stored with its data.
    std::optional<std::uint64_t> randomSeed;
};

/// What the server tells clients about itself. Only the test controls change it.
struct ServiceStatus {
    bool maintenance = false;
    bool needsUpdate = false;
    Dictionary pingFields;                                              ///< Added to, or in place of, the usual ones.
    std::vector<std::pair<std::string, Dictionary>> nextReplyCommands;  ///< For whoever asks next.
};

/// How many new accounts the server makes: for each device, and for all of them together, which bounds what a program
/// that names a new device each time can make.
struct NewAccountBounds {
    RateBounds perDevice{10, 360};
    RateBounds overall{30, 30};
};

/// The parts of a running server, which all requests share.
struct Backend {
    explicit Backend(Settings given) : settings(std::move(given)) {}

    const Settings settings;
    const std::string url = "http://" + settings.authority + "/";
    Clock clock;
    Database database{settings.dataDir / "server.sqlite"};
    Credentials credentials{database};
    AnswerLog answers{database};
    Documents::Kept documents;
    LineFiles lineFiles;
    GameData gameData{url};
    SocketHub sockets;
    ServiceStatus status;
    NewAccountBounds newAccounts;
    /// The requests of each signed-in player that are answered and remembered: ten thousand at once, then ten a second,
    /// far above what the game sends, so that one player cannot fill the store with the requests that it remembers.
    RateBounds playerRequests{10000, 0.1};
    LiveSessions* liveSessions = nullptr;  ///< Owned by the server.
};

}  // namespace Brim::LocalServer
