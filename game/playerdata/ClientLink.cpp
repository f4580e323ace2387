/*
 * Reaches the one shared link and puts the model's questions to the client's callbacks and store,
 * with a default for when no answer comes.
 */
#include "game/playerdata/ClientLink.h"

#include "engine/core/Global.h"
#include "engine/core/Value.h"

namespace Brim {
namespace {

Engine::Global<ClientLink> g_link;

}  // namespace

ClientLink& ClientLink::Get() { return *g_link; }

bool ClientLink::IsLessonActive() {
    // Stays false when no handler writes to it.
    bool active = false;
    Get().askIsLessonActive(active);
    return active;
}

std::optional<ProductDefinition> ClientLink::FindProduct(const std::string& productId) {
    return Get().store ? Get().store->GetProductDefinition(productId) : std::nullopt;
}

Engine::Dictionary ClientLink::AttributionParams() {
    const Engine::Dictionary params;
    Get().fillAttributionParams(params);
    return params;
}

}  // namespace Brim
