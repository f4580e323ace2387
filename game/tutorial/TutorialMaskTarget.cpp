#include "game/tutorial/TutorialMaskTarget.h"

#include "engine/core/Type.h"
#include "engine/ui/Image.h"

namespace Brim {

ENGINE_REGISTER(TutorialMaskTarget);

void TutorialMaskTarget::Describe(Engine::Type<TutorialMaskTarget>& type) {
    type.Field("m_name", &TutorialMaskTarget::m_name).Field("m_overrideImage", &TutorialMaskTarget::m_overrideImage);
}

Engine::Handle<Engine::Image> TutorialMaskTarget::Image() const {
    return m_overrideImage ? m_overrideImage : GetComponent<Engine::Image>();
}

}  // namespace Brim
