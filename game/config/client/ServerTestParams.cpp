/*
 * Registers the test entry, whose whole behaviour is in its header.
 */
#include "game/config/client/ServerTestParams.h"

namespace Brim {

KW_REGISTER_PARAMS(ServerTestParams);

}  // namespace Brim
