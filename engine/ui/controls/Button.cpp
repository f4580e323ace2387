/*
 * Raises onClick for a pointer click, provided the button accepts input at that moment.
 */
#include "engine/ui/controls/Button.h"

#include "engine/core/Type.h"

namespace Engine {

ENGINE_REGISTER(Button);

void Button::Describe(Type<Button>& type) { type.Base<Selectable>().Field("onClick", &Button::onClick); }

void Button::OnPointerClick(PointerEventData&) {
    if (AcceptsInput()) onClick.Raise();
}

}  // namespace Engine
