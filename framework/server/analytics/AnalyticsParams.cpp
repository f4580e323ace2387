/*
 * Reads the analytics settings from the game data and hands the event filters to CoreAnalytics,
 * which keeps its own copy as lists. The schema overrides and the base parameter list stay here
 * and are looked up for each event.
 */
#include "framework/server/analytics/AnalyticsParams.h"

#include "framework/server/analytics/CoreAnalytics.h"

namespace KW {

KW_REGISTER_PARAMS(AnalyticsParams);

void AnalyticsParams::SchemaOverride::Serialise(DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("schema", m_schema);
}

void AnalyticsParams::EnvSettings::Serialise(DictSerialiser& s) {
    s.Serialise("end", m_env);
    s.Serialise("whitelist", m_whitelist);
}

void AnalyticsParams::Serialise(DictSerialiser& s) {
    s.Serialise("schema_overrides", m_schemaOverrides);
    s.Serialise("es_client_log_url", m_esClientLogUrl);
    s.Serialise("exclude_filter", m_excludeFilter);
    s.Serialise("env_settings", m_envSettings);
    s.Serialise("log_socket_stats", m_logSocketStats);
    s.Serialise("inc_base_params", m_includeBaseParams);
}

void AnalyticsParams::ReadGameData(const Engine::Dictionary& data) {
    // Comes first, because the filters below are taken from the members that this call reads in.
    GameParams::ReadGameData(data);
    CoreAnalytics::SetupExclusionFilter(m_excludeFilter);
    // Environment turns STAGING and RC into QA, so those servers use the QA entry. Without a match
    // the whitelist stays as it was.
    const auto settings = std::ranges::find(m_envSettings, CoreAnalytics::Environment(), &EnvSettings::m_env);
    if (settings != m_envSettings.end()) CoreAnalytics::SetWhitelist(settings->m_whitelist);
}

std::string AnalyticsParams::GetSchemaOverride(const std::string& eventId) {
    if (!Instance()) return {};
    const auto& overrides = Instance()->m_schemaOverrides;
    // With duplicate ids the first entry wins.
    const auto found = std::ranges::find(overrides, eventId, &SchemaOverride::m_id);
    return found == overrides.end() ? "" : found->m_schema;
}

bool AnalyticsParams::ShouldIncludeBaseParams(const std::string& eventId) {
    return Instance() && std::ranges::count(Instance()->m_includeBaseParams, eventId) > 0;
}

}  // namespace KW
