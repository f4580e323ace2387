#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// For tests: an identity account with the "email" and "password" given, linked to no career.
void MakeIdentity(Request& request);

}  // namespace Brim::LocalServer
