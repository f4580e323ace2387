#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace KW::CameraManager {

/// Lets camera behaviours find its object by an id, from its Start on.
class CameraTarget : public Engine::Component {
public:
    static void Describe(Engine::Type<CameraTarget>& type);

    const std::string& ID() const { return m_id; }
    /// The old id goes on leading here.
    void SetID(std::string id);

private:
    // The object may be hidden before it ever starts (the ball is, until its first play), so the id is given
    // as it wakes too, whenever the manager is already there.
    void Awake() override;
    void Start() override { SetID(m_id); }

    std::string m_id;
};

}  // namespace KW::CameraManager
