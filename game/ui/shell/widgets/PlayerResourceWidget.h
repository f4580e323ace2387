#pragma once

#include "engine/scene/Component.h"
#include "game/config/ResourceType.h"

namespace Brim {

/// Follows the player's balance of one resource while it is shown, as "type" and "value".
class PlayerResourceWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayerResourceWidget>& type);

    eResourceType ResourceType() const { return m_type; }
    void SetType(eResourceType type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnResourceUpdated();

    eResourceType m_type = eResourceType::NUM;  ///< NUM until it is given one.
};

}  // namespace Brim
