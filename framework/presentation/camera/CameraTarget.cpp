#include "framework/presentation/camera/CameraTarget.h"

#include "engine/core/Type.h"
#include "framework/presentation/camera/CameraManager.h"

namespace KW::CameraManager {

ENGINE_REGISTER(CameraTarget);

void CameraTarget::Describe(Engine::Type<CameraTarget>& type) { type.Field("m_id", &CameraTarget::m_id); }

void CameraTarget::Awake() { SetID(m_id); }

void CameraTarget::SetID(std::string id) {
    m_id = std::move(id);
    // A scene without cameras, as a test of the play builds, has nobody to look at its targets.
    if (const auto manager = CameraManager::Instance()) manager->AddTarget(m_id, GetTransform());
}

}  // namespace KW::CameraManager
