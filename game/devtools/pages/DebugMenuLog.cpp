/*
 * Turns each engine log message into an entry, keeps the newest hundred for the menu's "Log" page
 * and queues errors for a pop-up over the game. OnMessage picks the type and hands over to
 * LogCallback, which fills both lists and trims the older one. ShowPopUpWhileDue compares what
 * should be on screen with m_popUpShown, so it has to run after every change to the queue or to
 * m_showErrors.
 */
#include "game/devtools/pages/DebugMenuLog.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Clipboard.h"
#include "game/devtools/menu/DebugMenu.h"

namespace KW::Shared {

using namespace Engine;

namespace {

// Exceptions share the errors' red; Assert and Log both fall through to white.
ImVec4 TintOf(DebugMenuLog::eLogType type) {
    using eLogType = DebugMenuLog::eLogType;
    if (type == eLogType::Error || type == eLogType::Exception) return {1, 0, 0, 1};
    if (type == eLogType::Warning) return {1, 0.92156863f, 0.015686275f, 1};
    return {1, 1, 1, 1};
}

}  // namespace

ENGINE_REGISTER(DebugMenuLog);

void DebugMenuLog::Start() {
    Engine::Log::OnMessage().Add(this, &DebugMenuLog::OnMessage);
    DebugMenu::Instance()->Register("Log", {this, &DebugMenuLog::OnDebugGUI});
    // LogCallback is public, so errors may already have queued while there was no menu to show
    // them.
    ShowPopUpWhileDue();
}

void DebugMenuLog::OnDestroy() {
    const auto menu = DebugMenu::Instance();
    if (!menu) return;
    menu->Unregister("Log", {this, &DebugMenuLog::OnDebugGUI});
    menu->UnregisterOverlay({this, &DebugMenuLog::OnDebugGUIOverlay});
    m_popUpShown = false;
}

void DebugMenuLog::ShowPopUpWhileDue() {
    // An overlay costs a pass of the menu's interface in every frame, so the pop-up is one only while it has an error.
    const auto menu = DebugMenu::Instance();
    // Without a menu nothing is due, so the flag stays false and a later call registers the
    // overlay once a menu exists.
    const bool due = !m_errors.empty() && m_showErrors && menu;
    if (due == m_popUpShown) return;
    m_popUpShown = due;
    if (due) {
        menu->RegisterOverlay({this, &DebugMenuLog::OnDebugGUIOverlay});
    } else if (menu) {
        menu->UnregisterOverlay({this, &DebugMenuLog::OnDebugGUIOverlay});
    }
}

void DebugMenuLog::OnMessage(const LogMessage& message) {
    // Indexed by the message's level, so the order here must match the numbering of the levels.
    static constexpr eLogType kTypes[] = {eLogType::Log, eLogType::Warning, eLogType::Error};
    const eLogType type = message.isException ? eLogType::Exception : kTypes[static_cast<int>(message.level)];
    LogCallback(message.text, message.context, type);
}

void DebugMenuLog::LogCallback(const std::string& condition, const std::string& stackTrace, eLogType type) {
    // The list never moves its entries, so this reference and m_selected stay valid while others
    // are added or removed.
    Entry& log = m_logs.emplace_back(Entry{.m_time = static_cast<float>(Time::RealtimeSinceStartup()),
                                           .m_frame = Time::FrameCount(),
                                           .m_text = condition,
                                           .m_stackTrace = Trim(stackTrace),
                                           .m_type = type});
    const bool isError = type == eLogType::Error || type == eLogType::Exception;
    // A blocked error still appears on the page; it is kept out of the pop-up's queue only.
    if (isError && std::ranges::none_of(m_blockedErrors, [&](const Entry& blocked) { return IsSame(blocked, log); }))
        m_errors.push_back(log);
    ShowPopUpWhileDue();
    UpdateCachedText(log);
    if (m_logs.size() <= MaxLogs) return;
    // The selection points into the list, so it is dropped before its entry goes. With the 101st
    // line the first one leaves.
    if (m_selected == &m_logs.front()) m_selected = nullptr;
    m_logs.pop_front();
}

// With both switches on, frame 120 at 3.5 seconds gives "[120] [3.50] " before the text.
void DebugMenuLog::UpdateCachedText(Entry& log) const {
    log.m_cachedText.clear();
    if (m_showFrame) log.m_cachedText += fmt::format("[{}] ", log.m_frame);
    if (m_showTime) log.m_cachedText += fmt::format("[{:.2f}] ", log.m_time);
    log.m_cachedText += log.m_text;
}

void DebugMenuLog::OnDebugGUI() {
    // The toggles work on copies, so that a change can be told below and the cached texts rebuilt
    // only then.
    bool showFrame = m_showFrame;
    bool showTime = m_showTime;
    DebugMenu::Toggle("Frame", showFrame);
    ImGui::SameLine();
    DebugMenu::Toggle("Time", showTime);
    ImGui::SameLine();
    if (DebugMenu::Toggle("Popup Errors", m_showErrors)) ShowPopUpWhileDue();
    DebugMenu::SameLineIfRoom("Copy All");
    if (DebugMenu::Button("Copy All")) {
        std::string all;
        for (const Entry& log : m_logs) all += log.m_cachedText;
        Clipboard::SetText(all);
    }
    if (showFrame != m_showFrame || showTime != m_showTime) {
        m_showFrame = showFrame;
        m_showTime = showTime;
        for (Entry& log : m_logs) UpdateCachedText(log);
    }

    int index = 0;
    for (const Entry& log : m_logs) {
        // Lines may have equal text, so the position in the list tells their buttons apart.
        ImGui::PushID(index++);
        ImGui::PushStyleColor(ImGuiCol_Text, &log == m_selected ? ImVec4(0, 1, 0, 1) : TintOf(log.m_type));
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, {0, 0.5f});
        // A second press on the selected line closes it again.
        if (DebugMenu::Button(log.m_cachedText)) m_selected = &log == m_selected ? nullptr : &log;
        ImGui::PopStyleVar();
        ImGui::PopStyleColor(2);
        if (&log == m_selected) {
            ImGui::Indent(10);
            DebugMenu::Label(log.m_stackTrace);
            if (DebugMenu::Button("Copy")) Clipboard::SetText(log.m_cachedText + "\n" + log.m_stackTrace);
            ImGui::Unindent(10);
            ImGui::Dummy({0, 10});
        }
        ImGui::PopID();
    }
}

void DebugMenuLog::OnDebugGUIOverlay() {
    // An overlay call with nothing queued must stop here, since front() needs an element.
    if (m_errors.empty() || !m_showErrors) return;
    constexpr float ButtonSide = 60;
    const Rect area = DebugMenu::GenerateSafeRectWithMargin();
    ImGui::SetNextWindowPos({area.x, area.y});
    ImGui::SetNextWindowSize({area.width, 0});
    ImGui::Begin("Error", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_AlwaysAutoResize);
    const Entry& first = m_errors.front();
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0, 0, 1));
    ImGui::PushTextWrapPos(area.width - ButtonSide - 30);
    DebugMenu::Label(first.m_text + "\n" + first.m_stackTrace);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::SameLine(area.width - ButtonSide - 16);
    ImGui::BeginGroup();
    // Errors are shown oldest first, and "Next" drops the one on show.
    if (DebugMenu::Button(m_errors.size() > 1 ? "Next" : "Clear", {}, ButtonSide)) {
        m_errors.erase(m_errors.begin());
    } else if (DebugMenu::Button("Block", {}, ButtonSide)) {
        // A copy, because erase_if shifts the queue's elements and the reference would then name
        // another error.
        const Entry blocked = first;
        m_blockedErrors.push_back(blocked);
        std::erase_if(m_errors, [&](const Entry& error) { return IsSame(error, blocked); });
    } else if (DebugMenu::Button("Disable", {}, ButtonSide)) {
        // The queue is kept, so turning "Popup Errors" on again resumes with the oldest waiting
        // error.
        m_showErrors = false;
    }
    ImGui::EndGroup();
    ImGui::End();
    ShowPopUpWhileDue();
}

}  // namespace KW::Shared
