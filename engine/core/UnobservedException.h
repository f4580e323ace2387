#pragma once

#include <exception>
#include <string>

#include "engine/core/Event.h"

namespace Engine {

/// An exception that ran out of code which the engine ran on the main thread (an update, a routine, an event's
/// listener, a guarded action), where nothing of the code's own was there to catch it.
struct UnobservedException {
    /// Each exception of the chain that it nests, outermost first, as its type and its message.
    std::string text;
    /// The exception that it nests; itself when it nests none.
    std::exception_ptr inner;
    /// A listener that has dealt with it sets this, and the engine then logs nothing of it.
    bool observed = false;
};

/// Raised before such an exception is logged as an error. A listener's own throw is only logged.
Event<UnobservedException&>& OnUnobservedException();

namespace Log {
/// Raises OnUnobservedException for the exception being handled, then logs it as CurrentException does unless a
/// listener observed it. For the engine's runners, from their catch blocks; off the main thread it only logs.
void UnobservedException(const Object* context = nullptr);
}  // namespace Log

/// An exception's type, with its namespaces, and its message.
std::string DescribeException(const std::exception_ptr& exception);
/// An exception's message alone, as the log gives it.
std::string ExceptionMessage(const std::exception_ptr& exception);

}  // namespace Engine
