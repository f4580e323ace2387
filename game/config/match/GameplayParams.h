#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/match/GameplayConfiguration.h"

namespace Brim {

/// The tunings that a match can be played under.
class GameplayParams : public KW::GameParams<GameplayParams> {
public:
    using eStat = Brim::eStat;
    using Configuration = GameplayConfiguration;

    GameplayParams() : GameParams("gameplay") {}

    void Serialise(KW::DictSerialiser& serialiser) override;
    /// Its configurations hold numbers, texts, enums, curves and records of them, read out of the data.
    bool ReadsSharedData() const override { return true; }

    /// The first. Throws when there is none.
    Engine::Ref<Configuration> GetDefaultConfig() const { return m_configurations.at(0); }
    /// The default, with an error, for an unknown id.
    Engine::Ref<Configuration> GetConfig(std::string_view id) const;
    std::vector<std::string> GetConfigNames() const;

    std::vector<Engine::Ref<Configuration>> m_configurations;

private:
    void ReportDuplicateIds() const;
};

}  // namespace Brim
