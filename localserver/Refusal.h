#pragma once

#include <stdexcept>
#include <string>

#include "localserver/web/Http.h"

// The two ways out of a handler. Either undoes everything that the request has changed, sent or queued.
namespace Brim::LocalServer {

struct Declined : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Rejected : std::runtime_error {
    Rejected(const std::string& reason, eHttpStatus httpStatus) : std::runtime_error(reason), status(httpStatus) {}
    eHttpStatus status;
};

/// For an outcome that the client has a screen for: the reply is {"status": status} and nothing else.
[[noreturn]] inline void Decline(const std::string& status) { throw Declined(status); }

/// For a request that a sound client never sends: the answer is an HTTP error, on which the client restarts.
[[noreturn]] inline void Reject(const std::string& reason, eHttpStatus status = BAD_REQUEST) {
    throw Rejected(reason, status);
}

/// The answer that `Reject` leads to, logged as it is, for a page that refuses often enough to answer without
/// throwing. `what` names the request in the log.
HttpResponse Refusal(const std::string& what, const std::string& reason, eHttpStatus status);

}  // namespace Brim::LocalServer
