/*
 * Gives tutorial highlight targets the names that lessons look up, and picks the image to
 * highlight. A name stands as set in the layout, gets a suffix from the list item above it, or is
 * rewritten whenever a UI variable changes.
 */
#include "game/tutorial/TutorialMaskTarget.h"

#include "engine/core/Type.h"
#include "engine/ui/Image.h"

namespace Brim {

ENGINE_REGISTER(TutorialMaskTarget);
ENGINE_REGISTER(DD_SetTutorialMaskTargetName);

void TutorialMaskTarget::Describe(Engine::Type<TutorialMaskTarget>& type) {
    type.Field("m_name", &TutorialMaskTarget::m_name).Field("m_overrideImage", &TutorialMaskTarget::m_overrideImage);
}

void TutorialMaskTarget::NameUnder(const Engine::Component& item, const std::string& suffix) {
    for (const auto& target : item.GetComponentsInChildren<TutorialMaskTarget>(true)) {
        // The layout name is saved before the first suffix, so a reused item starts from it again:
        // "slot_" becomes "slot_0", later "slot_3", not "slot_03".
        if (target->m_layoutName.empty() && target->m_name.ends_with('_')) target->m_layoutName = target->m_name;
        if (!target->m_layoutName.empty()) target->m_name = target->m_layoutName + suffix;
    }
}

Engine::Handle<Engine::Image> TutorialMaskTarget::Image() const {
    return m_overrideImage ? m_overrideImage : GetComponent<Engine::Image>();
}

void DD_SetTutorialMaskTargetName::Describe(Engine::Type<DD_SetTutorialMaskTargetName>& type) {
    type.Base<UIDataDictionaryListener>().Field("m_prefix", &DD_SetTutorialMaskTargetName::m_prefix);
}

void DD_SetTutorialMaskTargetName::OnVariableUpdated(const Engine::Value& val) {
    if (!m_target) m_target = GetComponent<TutorialMaskTarget>();
    if (m_target) m_target->m_name = m_prefix + ConvertValueToString(val);
}

}  // namespace Brim
