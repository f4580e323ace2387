/*
 * Forwards log entries, native breaks, console switches and debug lines to the engine and keeps no
 * state of its own, with the wider vector prints built from the narrower ones.
 */
#include "framework/core/Debug.h"

#include "engine/core/DeveloperConsole.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Debugger.h"
#include "engine/render/effects/DebugLines.h"

namespace KW::Debug {

void Log(std::string_view message, const Engine::Object* context) { Engine::Log::Info(message, context); }
void LogWarning(std::string_view message, const Engine::Object* context) { Engine::Log::Warning(message, context); }
void LogError(std::string_view message, const Engine::Object* context) { Engine::Log::Error(message, context); }

// Only the text of what() reaches the log: the entry comes from a new std::runtime_error, so the
// original exception's type is lost.
void LogException(const std::exception& exception, const Engine::Object* context) {
    // The log marks an entry as an exception only while one is being handled.
    Engine::Guarded(context, [&] { throw std::runtime_error(exception.what()); });
}

bool IsDebugBuild() { return Engine::BuildInfo::Get().isDebugBuild; }

void Break() {
    if (!Engine::Debugger::Break()) LogWarning("Debug break: no debugger is attached, so the game goes on");
}

void DebugBreak() { Break(); }

void ClearDeveloperConsole() { Engine::DeveloperConsole::Clear(); }
bool DeveloperConsoleVisible() { return Engine::DeveloperConsole::IsVisible(); }
void SetDeveloperConsoleVisible(bool visible) { Engine::DeveloperConsole::SetVisible(visible); }

void DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color, float duration, bool depthTest) {
    Engine::DebugLines::Add(start, end, color, duration, depthTest);
}

// The length of `dir` counts, since it is added as it stands: start (1, 0, 0) with dir (0, 2, 0)
// draws to (1, 2, 0).
void DrawRay(Engine::Vector3 start, Engine::Vector3 dir, Engine::Color color, float duration, bool depthTest) {
    DrawLine(start, start + dir, color, duration, depthTest);
}

}  // namespace KW::Debug

namespace KW::DebugUtils {

std::string Print(float value) { return Engine::FormatValue(value, "0.000"); }
std::string Print(double value) { return Engine::FormatValue(value, "0.000"); }
std::string Print(Engine::Vector2 vector) { return Print(vector.x) + ", " + Print(vector.y); }
// Narrowing to Vector2 prints x and y, then z follows: (1, 2.5, 0) gives "1.000, 2.500, 0.000".
std::string Print(Engine::Vector3 vector) { return Print(Engine::Vector2(vector)) + ", " + Print(vector.z); }

}  // namespace KW::DebugUtils
