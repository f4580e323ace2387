#pragma once

#include <tsl/ordered_map.h>

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// Card definitions as a table with one column for each key of a card. Every row goes to the definition library.
class BrimPlayerDatabaseParams : public KW::ServerGameParamsEntry {
public:
    static void Describe(Engine::Type<BrimPlayerDatabaseParams>& type);

    std::string GetGameDataId() const override { return m_paramsId; }
    /// Reading a card takes the tweaks, the upgrade tables and the morphs.
    bool IsReadLast() const override { return true; }
    /// A row copies what its cells hold.
    bool ReadsSharedData() const override { return true; }
    void ReadGameData(const Engine::Dictionary& data) override;
    /// The table cannot be written: this logs an error.
    Engine::Dictionary WriteGameData() override;

    /// The rows by their first value. A row that comes again is merged into the earlier one.
    const tsl::ordered_map<std::string, Engine::Dictionary>& Definitions() const { return m_definitions; }

private:
    void Awake() override;

    std::string m_paramsId = "playerdb_";
    std::vector<std::string> m_variableNames;
    tsl::ordered_map<std::string, Engine::Dictionary> m_definitions;
};

}  // namespace Brim
