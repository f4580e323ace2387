#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

/// The game's way into the log. A context is the object that an entry concerns.
namespace KW::Debug {

void Log(std::string_view message, const Engine::Object* context = nullptr);
void LogWarning(std::string_view message, const Engine::Object* context = nullptr);
void LogError(std::string_view message, const Engine::Object* context = nullptr);
void LogException(const std::exception& exception, const Engine::Object* context = nullptr);
inline void LogInfo(std::string_view message, const Engine::Object* context = nullptr) { Log(message, context); }

/// True in a development build, where debug screens and logs are switched on.
bool IsDebugBuild();

// The facade's assertions are switched off: they do nothing, and a format is never applied. KW::Assert reports.
inline void Assert(bool) {}
inline void Assert(bool, std::string_view) {}
template <class... Args>
void Assert(bool, std::string_view, const Args&...) {}

/// Stops in a native debugger when one is attached; otherwise logs that there was none and goes on.
void Break();
/// The same native break.
void DebugBreak();

/// Empties the on-screen developer console, which keeps the log's latest lines.
void ClearDeveloperConsole();
bool DeveloperConsoleVisible();
void SetDeveloperConsoleVisible(bool visible);

/// A line in the main camera's view for `duration` seconds of game time, or this frame only when it is 0. Hidden by
/// what lies nearer unless `depthTest` is false.
void DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color = Engine::Color::White(),
              float duration = 0, bool depthTest = true);
/// The line from `start` to `start + dir`.
void DrawRay(Engine::Vector3 start, Engine::Vector3 dir, Engine::Color color = Engine::Color::White(),
             float duration = 0, bool depthTest = true);

template <class... Args>
void LogFormat(std::string_view format, const Args&... args) {
    Log(Engine::Format(format, args...));
}
template <class... Args>
void LogFormat(const Engine::Object* context, std::string_view format, const Args&... args) {
    Log(Engine::Format(format, args...), context);
}
template <class... Args>
void LogWarningFormat(std::string_view format, const Args&... args) {
    LogWarning(Engine::Format(format, args...));
}
template <class... Args>
void LogWarningFormat(const Engine::Object* context, std::string_view format, const Args&... args) {
    LogWarning(Engine::Format(format, args...), context);
}
template <class... Args>
void LogErrorFormat(std::string_view format, const Args&... args) {
    LogError(Engine::Format(format, args...));
}
template <class... Args>
void LogErrorFormat(const Engine::Object* context, std::string_view format, const Args&... args) {
    LogError(Engine::Format(format, args...), context);
}

/// The texts of the arguments, with nothing between them.
template <class... Args>
std::string Cat(const Args&... args) {
    return (std::string() + ... + Engine::Value::From(args).ToString());
}
template <class... Args>
void LogCat(const Args&... args) {
    Log(Cat(args...));
}
template <class... Args>
void LogInfoCat(const Args&... args) {
    LogInfo(Cat(args...));
}
template <class... Args>
void LogWarningCat(const Args&... args) {
    LogWarning(Cat(args...));
}
template <class... Args>
void LogErrorCat(const Args&... args) {
    LogError(Cat(args...));
}

}  // namespace KW::Debug

/// Numbers for the log, with three decimals.
namespace KW::DebugUtils {

std::string Print(float value);
std::string Print(double value);
std::string Print(Engine::Vector2 vector);
std::string Print(Engine::Vector3 vector);

}  // namespace KW::DebugUtils
