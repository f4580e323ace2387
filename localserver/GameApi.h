#pragma once

#include "localserver/web/Http.h"

namespace Brim::LocalServer {

struct Backend;

/// Rejects a request that lacks the developer token, or is not signed with the app's secret.
void CheckSignature(const Backend& backend, const HttpRequest& http);

}  // namespace Brim::LocalServer
