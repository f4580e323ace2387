/*
 * Loads the built-in entries as packed envelopes, and finds which of them a client lacks by
 * comparing versions. The constructor reads them and applies the features' edits; later
 * replacements come through Override. Both end in Pack, which replaces the envelope and its
 * unpacked form together and draws a new generation. Apart from the entries, a player's own
 * segment is kept in his documents, and goes to the client at log-in and when it is set.
 */
#include "localserver/GameData.h"

#include <atomic>
#include <stdexcept>

#include "engine/assets/AssetFolders.h"
#include "engine/core/Json.h"
#include "engine/platform/Files.h"
#include "framework/core/encoding/Encryption.h"
#include "localserver/Feature.h"
#include "localserver/Request.h"
#include "localserver/store/Documents.h"

namespace Brim::LocalServer {
namespace {

constexpr int kSegment = 0;
constexpr const char* kSegmentDocument = "game_data";  ///< "segment": the player's, once one is given

/// After the log-in's game data, which does not know the player yet.
void SendSegment(Request& request) {
    const Value& segment = request.Player().Document(kSegmentDocument).Get("segment");
    if (segment.IsInteger()) request.Command("setGameDataSegment", {{"segment", segment}});
}

const Feature kGameDataSegment = Feature("game data segment").OnLogin(SendSegment);

Value ReadBuiltIn(const std::string& name) {
    const std::filesystem::path path = Engine::GeneratedAssetFolder() / "Params" / (name + ".json");
    const std::optional<Value> parsed = Engine::Json::Parse(Engine::ReadFile(path).value_or(""));
    if (!parsed) throw std::runtime_error("Cannot read " + path.string());
    return *parsed;
}

}  // namespace

GameData::GameData(const std::string& url) {
    const Value versions = ReadBuiltIn("versions");
    for (const auto& [id, version] : versions.AsDictionary())
        m_entries[id].envelope = ReadBuiltIn(id).AsList().At(kSegment).AsDictionary();

    for (const auto& [id, edit] : FeatureRegistry::Instance().gameDataEdits) {
        if (!Has(id)) continue;
        // Entry hands out the cached dictionary itself, not a copy, so the second call below gives
        // Pack what the edit changed.
        edit(Entry(id), url);
        // The next run has another port. A version below the built-in one makes the client drop its cached copy then.
        Pack(id, Entry(id), Version(id) - 1);
    }
}

Dictionary GameData::Entry(const std::string& id) const {
    if (!Has(id)) throw std::out_of_range("There is no game data \"" + id + "\"");
    const Packed& entry = m_entries.at(id);
    // Unpacked at the first use and kept until Pack replaces the entry.
    if (!entry.unpacked) {
        const std::string json = KW::Encryption::Decompress(entry.envelope.At("data").AsText());
        const std::optional<Value> parsed = Engine::Json::Parse(json);
        if (!parsed) throw std::runtime_error("The game data \"" + id + "\" is not JSON");
        entry.unpacked = parsed->AsDictionary();
    }
    return *entry.unpacked;
}

std::optional<Dictionary> GameData::UpdateFor(const Dictionary& clientVersions) const {
    const Dictionary envelopes;
    // Any difference counts, not just a lower number: a client with version 7 is sent an entry
    // adjusted to 6. Ids that the client does not list are not sent.
    for (const auto& [id, version] : clientVersions)
        if (Has(id) && version != Value(Version(id))) envelopes.Set(id, m_entries.at(id).envelope);
    if (envelopes.IsEmpty()) return std::nullopt;
    return Dictionary{{"segment", kSegment}, {"data", envelopes}};
}

// With a built-in version of 7, adjusted to 6, the first override is 8 and the next 10.
void GameData::Override(const std::string& id, const Dictionary& data) {
    // Two up, because an adjusted entry lies one below the built-in version that the client may hold.
    Pack(id, data, Has(id) ? Version(id) + 2 : 1);
}

uint64_t GameData::NextGeneration() {
    // One counter for all objects, so that no two share a generation; it begins at 1.
    static std::atomic<uint64_t> last = 0;
    return ++last;
}

void GameData::Pack(const std::string& id, const Dictionary& data, int version) {
    m_generation = NextGeneration();
    const Dictionary inner{{"segment", kSegment}, {"cohort", ""}};
    // The data's own "segment" and "cohort" replace the defaults, which also keeps a repacked
    // entry's values.
    for (const auto& [key, value] : data) inner.Set(key, value);
    const std::string packed = KW::Encryption::Compress(Engine::Json::Write(inner));
    m_entries[id] = {{{"version", version}, {"format", 0}, {"data", packed}}, inner};
}

int GameDataSegment(Documents& player) {
    const Value& segment = player.Document(kSegmentDocument).Get("segment");
    return segment.IsInteger() ? segment.ToInt() : kSegment;
}

void SetGameDataSegment(Request& request, int segment) {
    // Checked first, so that a refused segment is neither stored nor sent.
    if (segment < 0 || segment > 999) Reject("A game-data segment runs from 0 to 999");
    request.Player().Document(kSegmentDocument).Set("segment", segment);
    request.Command("setGameDataSegment", {{"segment", segment}});
}

}  // namespace Brim::LocalServer
