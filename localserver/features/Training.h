#pragma once

#include <string>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Ends the training of that slot now, so that its rewards are ready; declines "NOT_TRAINING" for a slot that is not
/// training.
void SkipTraining(Request& request, int slotId);

/// Whether a slot holds the card, training it, until its rewards are collected. Such a card may not be sold.
bool IsInTraining(Request& request, const std::string& cardId);

}  // namespace Brim::LocalServer
