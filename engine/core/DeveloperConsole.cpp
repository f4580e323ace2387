/*
 * Collects log messages in one shared console object, which the free functions read and change.
 */
#include "engine/core/DeveloperConsole.h"

#include "engine/core/Global.h"

namespace Engine::DeveloperConsole {
namespace {

class Console : public Object {
public:
    Console() { Log::OnMessage().Add(this, &Console::Hear); }

    std::deque<LogMessage> lines;
    bool visible = false;

private:
    void Hear(const LogMessage& message) {
        lines.push_back(message);
        // Messages arrive one by one, so dropping a single line is enough: the 61st pushes out the
        // first.
        if (lines.size() > MaxLines) lines.pop_front();
    }
};

Global<Console> g_console;

}  // namespace

const std::deque<LogMessage>& Lines() { return g_console->lines; }

void Clear() { g_console->lines.clear(); }

bool IsVisible() { return g_console->visible; }

void SetVisible(bool visible) { g_console->visible = visible; }

}  // namespace Engine::DeveloperConsole
