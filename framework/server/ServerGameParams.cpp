/*
 * Loads the game-data entries at start-up and again when the server pushes data, and raises events
 * around each batch. Awake gathers the entries by id in reading order; Start reads them from the
 * cache or the built-in data; a routine then waits for the transaction controller, registers the
 * two client commands and ends the first load. The segment, which picks one built-in envelope, is
 * kept in the preferences, so a value pushed in one run steers the next. PrepareStartUp works out
 * the same choices ahead of time, so that decoding can run on a worker.
 */
#include "framework/server/ServerGameParams.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/net/Workers.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Debug.h"
#include "framework/server/GameDataAhead.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "framework/server/ServerTransactionController.h"

namespace KW {

using Server::ServerTransactionController;

ENGINE_REGISTER(ServerGameParams);

namespace {

constexpr std::string_view kSegmentKey = "GameDataSegment";

Engine::Global<Engine::Handle<ServerGameParams>> g_instance;

}  // namespace

Engine::Handle<ServerGameParams> ServerGameParams::Instance() { return *g_instance; }

Engine::Handle<ServerGameParams> ServerGameParams::LoadBuiltIn() {
    const auto owner = Engine::Instantiate<ServerGameParams>(Engine::Assets::Require<ServerGameParams>("GameParams"));
    // Instantiating must already have run Awake, which fills m_entries. The segment is still 0
    // here, so the first envelope of each file is read.
    owner->ReadEveryEntry(false);
    // Marks the load as done, so that a later Start does not read everything again from the cache.
    owner->FinishFirstLoad();
    return owner;
}

void GameDataAhead::PrepareStartUp() {
    const int segment = Engine::Preferences::GetInt(kSegmentKey);
    const Engine::Value versions =
        Engine::Json::Parse(Engine::Assets::LoadText("Params/versions").value_or("")).value_or(Engine::Value());
    if (!versions.IsDictionary()) return;
    std::vector<std::string> texts;
    for (const auto& [id, version] : versions.AsDictionary()) {
        // Key, default and segment must match those in ReadEveryEntry, or the worker decodes
        // envelopes that the read then does not ask for.
        const int builtIn = DictReader(version).Read("v", -1);
        if (std::optional<std::string> data = GameDataAhead::StartUpData(id, segment, builtIn))
            texts.push_back(std::move(*data));
    }
    // The largest first: the read may then have to decode a small one itself, but waits on no large one.
    std::ranges::sort(texts, std::ranges::greater(), &std::string::size);
    Engine::Workers::Post([texts = std::move(texts)] { GameDataAhead::Prepare(texts); });
}

Engine::Handle<ServerGameParamsEntry> ServerGameParams::GetParams(const std::string& id) const {
    const auto found = m_entries.find(id);
    return found != m_entries.end() ? found->second : nullptr;
}

void ServerGameParams::SerialiseDataVersions(std::string_view key, DictWriter& writer) const {
    const Engine::Dictionary versions = writer.GetHashtable(key);
    for (const auto& [id, entry] : m_entries) versions.Set(id, entry->GetGameDataVersion());
}

void ServerGameParams::Clear() {
    for (const auto& [id, entry] : m_entries) entry->ClearCache();
}

void ServerGameParams::SetCohort(const std::string& id, const std::string& cohort) { m_cohorts[id] = cohort; }

void ServerGameParams::AddCohortParams(const Engine::Dictionary& parameters) {
    const auto owner = Instance();
    if (!owner || owner->m_cohorts.empty()) return;

    std::vector<std::string> summary;
    // With shop in cohort "a" and ads in none, this adds cohort_shop = "a" and cohorts_all =
    // "shop=a". The map is sorted by id, so the order of the summary is stable.
    for (const auto& [id, cohort] : owner->m_cohorts) {
        if (cohort.empty()) continue;
        parameters.Set("cohort_" + id, cohort);
        summary.push_back(fmt::format("{}={}", id, cohort));
    }
    parameters.Set("cohorts_all", Engine::Join(summary, ","));
}

void ServerGameParams::SetGameData(const std::string& json) {
    DictReader payload(json);
    m_preReadEvent.Raise();
    ReadSegment(payload);
    for (const auto& [id, envelope] : payload.GetHashtable("data")) {
        const Engine::Handle<ServerGameParamsEntry> entry = GetParams(id);
        if (!entry) continue;
        entry->ReadEncryptedGameData(envelope, true);
        m_paramsUpdatedEvent.Raise(entry);
    }
    m_postReadEvent.Raise();
}

// Reads no entry again: the new segment counts when built-in data is next chosen. Segment 5 of a
// file with 3 envelopes gives 5 % 3 = 2, the third.
void ServerGameParams::SetGameDataSegment(const std::string& json) { ReadSegment(DictReader(json)); }

void ServerGameParams::Awake() {
    *g_instance = this;
    // Must come before the search below, which then finds the added entries as well.
    AddRegisteredEntries();
    auto entries = GetComponentsInChildren<ServerGameParamsEntry>();
    // Entries that use the values of others go last, and the rest keep their order. m_entries
    // iterates in insertion order, so this is also the order of reading.
    std::ranges::stable_partition(entries, [](const auto& entry) { return !entry->IsReadLast(); });
    for (const auto& entry : entries) {
        if (!entry->IsEnabled()) continue;
        const std::string id = entry->GetGameDataId();
        if (m_entries.contains(id)) Debug::LogError("Duplicate params for " + id);
        // For a duplicate the later entry wins, but takes the first one's place in the order.
        m_entries[id] = entry;
    }
}

void ServerGameParams::Start() {
    if (!m_isInitialised) ReadEveryEntry(true);
    StartRoutine(RegisterClientCommands());
}

void ServerGameParams::AddRegisteredEntries() {
    const auto authored = GetComponentsInChildren<ServerGameParamsEntry>(true);
    const auto holder = Engine::SceneObject::Create("Entries", GetTransform());
    for (const Engine::TypeInfo* type : ParamsRegistration::All()) {
        const auto isOfType = [type](const auto& entry) { return type->isInstance(*entry); };
        if (std::ranges::none_of(authored, isOfType)) holder->AddComponent(*type);
    }
}

void ServerGameParams::ReadEveryEntry(bool useCache) {
    m_preReadEvent.Raise();
    if (useCache) m_segment = Engine::Preferences::GetInt(kSegmentKey);
    DictReader versions(Engine::Assets::LoadText("Params/versions").value_or(""));

    for (const auto& [id, entry] : m_entries) {
        try {
            // An absent version gives -1: no built-in data is read then, though a cached envelope
            // may be. With 7 built in, a cached 7 is kept and a cached 6 gives way.
            const int version = DictReader(versions.GetValue(id)).Read("v", -1);
            if (useCache)
                entry->ReadFromCache(m_segment, version);
            else if (version >= 1)
                entry->ReadBuiltIn(m_segment, false);
            m_paramsUpdatedEvent.Raise(entry);
        } catch (const std::exception& error) {
            Debug::LogError(std::string("Caught error reading gameparams from cache ") + error.what());
        }
    }
}

Engine::Routine ServerGameParams::RegisterClientCommands() {
    while (!ServerTransactionController::Instance()) co_await Engine::NextFrame();
    const auto add = ServerTransactionController::RegisterClientCommand;
    add("setGameData", {this, &ServerGameParams::SetGameData});
    add("setGameDataSegment", {this, &ServerGameParams::SetGameDataSegment});
    FinishFirstLoad();
}

void ServerGameParams::FinishFirstLoad() {
    // Raised once: after LoadBuiltIn the routine's call finds the flag set and does nothing.
    if (!std::exchange(m_isInitialised, true)) m_postReadEvent.Raise();
}

void ServerGameParams::ReadSegment(DictReader payload) {
    payload.Serialise("segment", m_segment);
    Engine::Preferences::SetInt(kSegmentKey, m_segment);
}

}  // namespace KW
