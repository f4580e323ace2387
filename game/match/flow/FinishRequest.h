#pragma once

#include "engine/core/Handle.h"

namespace KW::Server {
class GenericServerTransactionLogic;
}

namespace Brim {

class InGameModeSetup;

/// The request that ends a match of the setup's mode, holding the fields that say which match it was. Empty for a mode
/// that has none.
Engine::Ref<KW::Server::GenericServerTransactionLogic> MakeFinishRequest(const InGameModeSetup& setup);

}  // namespace Brim
