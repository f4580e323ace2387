#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Ends the training of that slot now, so that its rewards are ready; declines "NOT_TRAINING" for a slot that is not
/// training.
void SkipTraining(Request& request, int slotId);

}  // namespace Brim::LocalServer
