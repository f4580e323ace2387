/*
 * Filters game events by stream before they reach CoreAnalytics. SetEnabledStreams fills a set of
 * lower-case names, and Log drops whatever is not in it, so nothing is logged until streams have
 * been enabled. A button's OnClick parses its text fields into a dictionary and goes through the
 * same filter.
 */
#include "framework/server/analytics/trackers/GameEventTracker.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/server/analytics/CoreAnalytics.h"

namespace KW {

ENGINE_REGISTER(GameEventTracker);
ENGINE_REGISTER(LogGameEventOnClick);

void GameEventTracker::SetEnabledStreams(std::string_view streams) {
    const auto tracker = Instance();
    // Without an instance the list is dropped, not kept for later. Text of only commas or blanks
    // does pass, and switches every stream off.
    if (!tracker || streams.empty()) return;
    tracker->m_streams.clear();
    for (const std::string& stream : Engine::Split(streams, ','))
        if (!Engine::IsBlank(stream)) tracker->m_streams.insert(Engine::ToLower(Engine::Trim(stream)));
}

void GameEventTracker::Log(const std::string& stream, const Engine::Dictionary& data) {
    if (!Instance() || !Instance()->m_streams.contains(Engine::ToLower(stream))) return;
    const Engine::Dictionary params{{"area", stream}};
    for (const auto& [key, value] : data) params.Set(key, value);
    CoreAnalytics::Log("game_events", params);
}

void LogGameEventOnClick::Describe(Engine::Type<LogGameEventOnClick>& type) {
    type.Field("m_stream", &LogGameEventOnClick::m_stream)
        .Field("m_action", &LogGameEventOnClick::m_action)
        .Field("m_data", &LogGameEventOnClick::m_data)
        .Handler("OnClick", &LogGameEventOnClick::OnClick);
}

void LogGameEventOnClick::OnClick() {
    const Engine::Dictionary params{{"action", m_action}};
    for (const std::string& pair : Engine::Split(m_data, ',')) {
        const std::vector<std::string> pieces = Engine::Split(pair, '=');
        // A pair needs exactly one "=": both "a" and "a=1=2" are skipped, while the rest of the
        // list still counts.
        if (pieces.size() == 2) params.Set(pieces[0], pieces[1]);
    }
    GameEventTracker::Log(m_stream, params);
}

}  // namespace KW
