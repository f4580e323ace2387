/*
 * Declares a selectable control that turns a pointer click into an event for its listeners.
 */
#pragma once

#include "engine/ui/controls/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Type<Button>& type);

    void OnPointerClick(PointerEventData& event) override;

    Event<> onClick;
};

}  // namespace Engine
