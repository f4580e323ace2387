#pragma once

#include <list>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace KW::Shared {

/// The debug menu's log: the last hundred lines, with a pop-up that shows each error as it comes until it is cleared,
/// blocked or the pop-ups are switched off.
class DebugMenuLog final : public Engine::Component {
public:
    ENGINE_ENUM(eLogType, Error, Assert, Warning, Log, Exception);

    /// One line of the log.
    struct Entry {
        float m_time = 0;  ///< Seconds since start.
        int m_frame = 0;
        std::string m_cachedText;
        std::string m_text;
        std::string m_stackTrace;  ///< Where the message came from, when known.
        eLogType m_type = eLogType::Log;
    };

    static constexpr std::size_t MaxLogs = 100;

    void LogCallback(const std::string& condition, const std::string& stackTrace, eLogType type);
    const std::list<Entry>& Logs() const { return m_logs; }
    const std::vector<Entry>& WaitingErrors() const { return m_errors; }

private:
    void Start() override;
    void OnDestroy() override;
    void OnMessage(const Engine::LogMessage& message);
    void UpdateCachedText(Entry& log) const;
    void OnDebugGUI();
    void OnDebugGUIOverlay();
    /// Makes the pop-up an overlay of the menu while there is an error for it, and takes it away after.
    void ShowPopUpWhileDue();
    static bool IsSame(const Entry& a, const Entry& b) {
        return a.m_text == b.m_text && a.m_stackTrace == b.m_stackTrace;
    }

    std::list<Entry> m_logs;
    const Entry* m_selected = nullptr;
    bool m_showErrors = true;
    bool m_popUpShown = false;
    std::vector<Entry> m_errors;
    std::vector<Entry> m_blockedErrors;
    bool m_showFrame = false;
    bool m_showTime = false;
};

}  // namespace KW::Shared
