/*
 * Holds the list of match tunings and finds one by id, falling back to the first entry, so the
 * order of the list matters.
 */
#include "game/config/match/GameplayParams.h"

#include "framework/core/Debug.h"

namespace Brim {

KW_REGISTER_PARAMS(GameplayParams);

void GameplayParams::Serialise(KW::DictSerialiser& serialiser) {
    // Duplicates are reported but still written. GetConfig stops at the first match, so it never
    // returns a later one with the same id.
    if (serialiser.IsWriting()) ReportDuplicateIds();
    serialiser.Serialise("configurations", m_configurations);
}

Engine::Ref<GameplayConfiguration> GameplayParams::GetConfig(std::string_view id) const {
    for (const Engine::Ref<Configuration>& configuration : m_configurations) {
        if (configuration->m_id == id) return configuration;
    }
    KW::Debug::LogErrorCat("Failed to find gameplay config ", id);
    return GetDefaultConfig();
}

std::vector<std::string> GameplayParams::GetConfigNames() const {
    std::vector<std::string> names;
    for (const Engine::Ref<Configuration>& configuration : m_configurations) names.push_back(configuration->m_id);
    return names;
}

void GameplayParams::ReportDuplicateIds() const {
    const std::vector<std::string> ids = GetConfigNames();
    for (size_t i = 0; i < ids.size(); ++i) {
        // Starting after `i` compares each pair once; three equal ids still give three errors.
        for (size_t j = i + 1; j < ids.size(); ++j) {
            if (ids[i] == ids[j]) KW::Debug::LogError("Duplicate gameplay configs with id " + ids[i]);
        }
    }
}

}  // namespace Brim
