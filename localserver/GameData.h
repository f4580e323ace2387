#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "localserver/Values.h"

namespace Brim::LocalServer {

class Documents;
class Request;

/// The game data that the server works from and hands out: the client's own built-in entries.
class GameData {
public:
    /// Reads what the packer wrote, and lets the features fit it to the server's URL.
    explicit GameData(const std::string& url);

    bool Has(const std::string& id) const { return m_entries.contains(id); }
    /// Throws for an unknown id.
    Dictionary Entry(const std::string& id) const;
    int Version(const std::string& id) const { return m_entries.at(id).envelope.At("version").ToInt(); }

    /// The payload of "setGameData" for a client with these "data_versions"; nothing when it is up to date.
    std::optional<Dictionary> UpdateFor(const Dictionary& clientVersions) const;

    /// Serves other data under a higher version, until the server ends.
    void Override(const std::string& id, const Dictionary& data);

    /// Changes whenever an entry does, and is never the same for two objects: what was worked out from the game data
    /// holds for as long as this stays the same.
    uint64_t Generation() const { return m_generation; }

private:
    struct Packed {
        Dictionary envelope;
        mutable std::optional<Dictionary> unpacked;
    };

    void Pack(const std::string& id, const Dictionary& data, int version);

    static uint64_t NextGeneration();

    std::map<std::string, Packed> m_entries;
    uint64_t m_generation = NextGeneration();
};

/// The game-data segment of a player's devices: which of the built-in envelopes of an entry they read. 0 until
/// `SetGameDataSegment` gives another; every "setGameData" to a signed-in player carries it.
int GameDataSegment(Documents& player);
/// Keeps the segment and tells the client at once, and again with every log-in.
void SetGameDataSegment(Request& request, int segment);

}  // namespace Brim::LocalServer
