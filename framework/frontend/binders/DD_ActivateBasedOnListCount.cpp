/*
 * Switches the scene object on or off by the length of a bound list. The comparison is strict, so
 * with the default threshold of 0 an empty list hides the object and one element shows it.
 */
#include "framework/frontend/binders/DD_ActivateBasedOnListCount.h"

#include "engine/core/Type.h"

using namespace Engine;

namespace KW::Frontend {

ENGINE_REGISTER(DD_ActivateBasedOnListCount);

void DD_ActivateBasedOnListCount::Describe(Type<DD_ActivateBasedOnListCount>& type) {
    type.Base<UIDataDictionaryListener>().Field("m_greaterThan", &DD_ActivateBasedOnListCount::m_greaterThan);
}

void DD_ActivateBasedOnListCount::OnVariableUpdated(const Value& val) {
    if (val.IsList()) GetSceneObject()->SetActive(val.AsList().Count() > m_greaterThan);
}

}  // namespace KW::Frontend
