#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Format.h"

/// Checks of what should always hold. A failed one is reported to analytics, not to the log, and the caller goes on.
/// Main thread only.
namespace KW::Assert {

struct Failure {
    std::string message;
    std::string context;  ///< The name of the object concerned, or "null".
};

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Raised for every report, so that tests and tools can see what a player never would.
Engine::Event<Failure>& OnFailed();

/// Reports unconditionally.
void LogError(std::string_view message, const Engine::Object* context = nullptr);

inline void Test(bool comparison, const Engine::Object* context = nullptr) {
    if (!comparison) LogError("", context);
}
inline void Test(bool comparison, std::string_view message, const Engine::Object* context = nullptr) {
    if (!comparison) LogError(message, context);
}

/// The message is built only when the check fails.
template <class... Args>
void TestFormat(bool comparison, const Engine::Object* context, std::string_view format, const Args&... args) {
    if (!comparison) LogError(Engine::Format(format, args...), context);
}
template <class... Args>
void TestFormat(bool comparison, std::string_view format, const Args&... args) {
    if (!comparison) LogError(Engine::Format(format, args...));
}

/// Warnings state an expectation where it is written, and are never reported.
inline void Warn(bool, const Engine::Object* = nullptr) {}
inline void Warn(bool, std::string_view, const Engine::Object* = nullptr) {}
inline void LogWarning(std::string_view, const Engine::Object* = nullptr) {}

/// Stops the caller with a std::runtime_error when the condition is false.
void Throw(bool condition, std::string_view message);
/// Stops the caller with a FormatError when the condition is false: for input that is malformed.
void ThrowFormatException(bool condition, std::string_view message);

}  // namespace KW::Assert
