#pragma once

#include <tsl/ordered_map.h>

#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "engine/scene/Component.h"

namespace KW {

class DictReader;
class DictWriter;
class ServerGameParamsEntry;

/// Owns the game-data entries: loads them from the cache or the built-in data when it starts, and again whenever the
/// server pushes new data. Its entries are those that the "GameParams" asset puts on or below its object, in that
/// order, and then one of every other class named by KW_REGISTER_PARAMS. So the asset only has to list an entry that
/// has settings, or that others need while they are being read.
class ServerGameParams : public Engine::Component {
public:
    static Engine::Handle<ServerGameParams> Instance();

    /// For programs and tests without a connection: instantiates the "GameParams" asset and reads the built-in data
    /// inside this call. No frame has to run, and the cache is neither read nor written.
    static Engine::Handle<ServerGameParams> LoadBuiltIn();

    /// Empty when no entry has that id.
    Engine::Handle<ServerGameParamsEntry> GetParams(const std::string& id) const;
    /// Whether the first load is over.
    bool IsInitialised() const { return m_isInitialised; }

    /// Tells the server, under `key`, which version of each entry the client holds.
    void SerialiseDataVersions(std::string_view key, DictWriter& writer) const;
    /// Empties the cache and forgets the versions. The entries keep their values.
    void Clear();

    /// An empty cohort is none.
    void SetCohort(const std::string& id, const std::string& cohort);
    /// Adds "cohort_" plus the id for each entry that has a cohort, and their summary "cohorts_all".
    static void AddCohortParams(const Engine::Dictionary& parameters);

    // The client commands.
    void SetGameData(const std::string& json);
    void SetGameDataSegment(const std::string& json);

    Engine::Event<> m_preReadEvent;
    /// Raised for each entry of a batch, even when its read failed.
    Engine::Event<Engine::Handle<ServerGameParamsEntry>> m_paramsUpdatedEvent;
    Engine::Event<> m_postReadEvent;

private:
    void Awake() override;
    void Start() override;

    void AddRegisteredEntries();
    void ReadEveryEntry(bool useCache);
    Engine::Routine RegisterClientCommands();
    void FinishFirstLoad();
    void ReadSegment(DictReader payload);

    tsl::ordered_map<std::string, Engine::Handle<ServerGameParamsEntry>> m_entries;
    std::map<std::string, std::string> m_cohorts;  ///< By id, for every entry that has been read.
    int m_segment = 0;
    bool m_isInitialised = false;
};

}  // namespace KW
