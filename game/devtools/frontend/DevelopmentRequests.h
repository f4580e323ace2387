#pragma once

#include <string>

#include "engine/core/Value.h"

namespace Brim::DevelopmentRequests {

/// Sends one of the developers' requests, which wait their turn. What the server changes comes back as its usual
/// commands; what it said of the request, the pages show with DrawOutcome.
void Send(const std::string& handlerId, const Engine::Dictionary& fields = {});
/// A "developmentHack" of that type.
void Hack(const std::string& hackType, const Engine::Dictionary& fields = {});

/// A line on the last answer, on the page that asked: a refusal says why, and what to do.
void DrawOutcome();

}  // namespace Brim::DevelopmentRequests
