#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Engine {

enum class eLogLevel { Info, Warning, Error };

struct LogMessage {
    eLogLevel level = eLogLevel::Info;
    std::string text;
    std::string context;  ///< The DebugName of the object concerned, if any.
    bool isException = false;
};

/// The program's log. Any thread may write; listeners hear other threads' messages at the start of the next frame.
namespace Log {

void Info(std::string_view text, const Object* context = nullptr);
void Warning(std::string_view text, const Object* context = nullptr);
void Error(std::string_view text, const Object* context = nullptr);
/// Logs the exception being handled as an error. Call it from a catch block.
void CurrentException(const Object* context = nullptr);

Event<LogMessage>& OnMessage();
/// Messages from this level up are also printed to standard error. Warning by default; a reset keeps it.
void SetPrintLevel(eLogLevel level);
/// Switches printing off altogether, for a listener that reports in its own way.
void SetPrinting(bool printing);
void DeliverFromOtherThreads();

}  // namespace Log

/// Runs an action and logs whatever it throws. Returns whether it ran to its end.
bool Guarded(const Object* context, FunctionRef<void()> action);

namespace Detail {
/// Called as an object's memory goes, so that an action under way on this thread no longer names it.
void ForgetGuarded(const Object* object);
}  // namespace Detail

}  // namespace Engine
