#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Brim {

class PackRevealItemParent;
class PlayerRevealItem;

/// The lineup that a reveal's new cards go into: a working copy, which reaches the server only when the reveal is over.
class PackRevealLineupUtility {
public:
    /// The lineup of the mode whose payload is on the flows, while that may be edited; otherwise the main one.
    static void SetWorkingLineup();
    static int GetLineupPower();
    /// Sends the main lineup if the reveal changed it. A mode's lineup is that mode's to send.
    static void SaveLineup(const std::string& reason, const std::string& context);

    /// The items of a reveal's row that show a card of the roster, in row order.
    static std::vector<Engine::Handle<PlayerRevealItem>> PlayerItemsWithRosterCards(
        const std::vector<Engine::Handle<PackRevealItemParent>>& slots);
    /// At a reveal's end, puts the strongest new cards first into the lineup's empty places in their roles.
    static void FillShadowSlots(const std::vector<Engine::Handle<PackRevealItemParent>>& slots);
};

/// Shakes its object about its resting place, less and less, for a while.
class SimpleShakeBehaviour final : public Engine::Component {
public:
    static void Describe(Engine::Type<SimpleShakeBehaviour>& type);

    /// Starts afresh from full strength.
    void StartShake();
    /// Puts the object back at rest.
    void StopShake();

    float m_shakeMagnitude = 1;
    float m_shakeDuration = 1;  ///< Seconds.
    float m_shakeDecay = 1;     ///< Magnitude lost per second.

private:
    void Awake() override;
    Engine::Routine Shake();

    Engine::Vector3 m_restPosition{0};
    Engine::RoutineHandle m_shake;
};

}  // namespace Brim
