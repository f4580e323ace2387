// The debug menu's page of analytics events: their schemas, the parameters that each was last logged with, a first
// draft of a schema for an event that has none, and an event that the server has the client log.

#include <imgui.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Type.h"
#include "engine/platform/Clipboard.h"
#include "framework/core/StringExtensions.h"
#include "framework/core/values/ConversionUtils.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace KW::Shared {

namespace {

/// Enough of a parameter to tell one log from another; a stack trace is far longer.
constexpr int kShownValueLength = 240;

/// Compact JSON laid out two spaces a level, so that a draft reads as it would be written.
std::string Indented(const std::string& json) {
    std::string text;
    int depth = 0;
    bool inString = false;
    const auto newLine = [&] { text += '\n' + std::string(2 * depth, ' '); };
    for (size_t at = 0; at < json.size(); ++at) {
        const char c = json[at];
        if (inString) {
            text += c;
            if (c == '\\' && at + 1 < json.size()) text += json[++at];
            inString = c != '"';
            continue;
        }
        switch (c) {
            case '{':
            case '[':
                text += c;
                if (at + 1 < json.size() && json[at + 1] == (c == '{' ? '}' : ']')) {
                    text += json[++at];
                } else {
                    ++depth;
                    newLine();
                }
                break;
            case '}':
            case ']':
                --depth;
                newLine();
                text += c;
                break;
            case ',': text += c, newLine(); break;
            case ':': text += ": "; break;
            case '"': inString = true, text += c; break;
            default: text += c;
        }
    }
    return text;
}

}  // namespace

/// Keeps the parameters that each event was last logged with, which the draft of its schema describes.
class DebugMenuAnalytics final : public DebugMenuPage {
public:
    DebugMenuAnalytics() : DebugMenuPage("Analytics") {}

private:
    void Awake() override;
    void OnDestroy() override;
    void OnDebugGUI() override;
    void ListEvent(const std::string& eventId, const std::string& note);
    void DrawServerLog();

    std::map<std::string, Engine::Dictionary> m_lastLogged;
    std::string m_picked;
    bool m_scrollToDraft = false;
    bool m_showParameters = false;
    std::string m_serverEvent = "server_probe";
    bool m_serverEventToCollector = false;
};

ENGINE_REGISTER(DebugMenuAnalytics);

void DebugMenuAnalytics::Awake() {
    CoreAnalytics::OnLog().Add(this, [this](const std::string& eventId, const Engine::Dictionary& eventDict) {
        m_lastLogged[eventId] = eventDict.Copy();
    });
}

void DebugMenuAnalytics::OnDestroy() {
    CoreAnalytics::OnLog().Remove(this);
    DebugMenuPage::OnDestroy();
}

void DebugMenuAnalytics::OnDebugGUI() {
    if (!m_picked.empty()) {
        const auto logged = m_lastLogged.find(m_picked);
        const std::string schema = CoreAnalytics::GetSchema(m_picked);
        const std::string draft = Indented(AnalyticsUtils::GenerateSchema(
            m_picked, logged == m_lastLogged.end() ? Engine::Dictionary() : logged->second));
        // The event was picked further down the list.
        if (std::exchange(m_scrollToDraft, false)) ImGui::SetScrollHereY(0);
        DebugMenu::BoldLabel("Draft schema of " + m_picked);
        DebugMenu::Label(schema.empty() ? "It has no schema, so it reaches the log collector only."
                                        : "Its schema: " + schema);
        DebugMenu::Label(logged == m_lastLogged.end() ? "Not logged in this run: the draft has no properties."
                                                      : "The properties are those of its last log in this run.");
        if (DebugMenu::Button("Copy draft")) Engine::Clipboard::SetText(draft);
        ImGui::SameLine();
        if (DebugMenu::Button("Close draft")) m_picked.clear();
        if (logged != m_lastLogged.end()) {
            DebugMenu::Toggle("Show its last parameters", m_showParameters);
            if (m_showParameters) {
                for (const auto& [key, text] : ConversionUtils::ConvertDict(logged->second))
                    DebugMenu::Label(key + ": " + StringExtensions::Truncate(text, kShownValueLength));
            }
        }
        DebugMenu::Label(draft);
        ImGui::Separator();
    }

    const std::vector<std::string> registered = CoreAnalytics::RegisteredEventIds();
    DebugMenu::BoldLabel("Logged in this run without a schema");
    bool any = false;
    for (const auto& [eventId, eventDict] : m_lastLogged) {
        if (CoreAnalytics::GetSchema(eventId).empty()) {
            ListEvent(eventId, fmt::format("{} parameters", eventDict.Count()));
            any = true;
        }
    }
    if (!any) DebugMenu::Label("None");
    DrawServerLog();
    DebugMenu::BoldLabel("Events with a schema");
    for (const std::string& eventId : registered) ListEvent(eventId, CoreAnalytics::GetSchema(eventId));
}

/// The server sends the event back as the game server sends those that only it sees; without the collector, it goes to
/// the event stream alone.
void DebugMenuAnalytics::DrawServerLog() {
    DebugMenu::BoldLabel("Logged by the server");
    DebugMenu::TextField(m_serverEvent, "Event");
    DebugMenu::Toggle("To the log collector too", m_serverEventToCollector);
    if (DebugMenu::Button("Have the server log it"))
        Brim::DevelopmentRequests::Hack(
            "analytics_command", {{"command", "sendSnowplowLog"},
                                  {"data", Engine::Dictionary{{"event_id", m_serverEvent},
                                                              {"event_dict", Engine::Dictionary{{"source", "server"}}},
                                                              {"send_to_es", m_serverEventToCollector}}}});
    Brim::DevelopmentRequests::DrawOutcome();
}

void DebugMenuAnalytics::ListEvent(const std::string& eventId, const std::string& note) {
    if (DebugMenu::Button(eventId)) {
        m_picked = eventId;
        m_scrollToDraft = true;
    }
    ImGui::SameLine();
    ImGui::PushTextWrapPos(0);
    ImGui::TextDisabled("%s", note.c_str());
    ImGui::PopTextWrapPos();
}

}  // namespace KW::Shared
