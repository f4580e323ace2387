#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"

namespace Engine {
class Image;
}

namespace Brim {

/// Marks an element that a lesson may highlight, under the name by which lessons look it up.
class TutorialMaskTarget : public Engine::Component {
public:
    static void Describe(Engine::Type<TutorialMaskTarget>& type);

    /// The override, else the element's own image, else none.
    Engine::Handle<Engine::Image> Image() const;
    void SetOverrideImage(const Engine::Handle<Engine::Image>& image) { m_overrideImage = image; }
    /// Names the targets under a list's item whose layout name ends in "_" after what the item shows: an index or an
    /// id, so that "training_slot_" becomes "training_slot_0". An item that shows another entry is named again.
    static void NameUnder(const Engine::Component& item, const std::string& suffix);

    std::string m_name;

private:
    Engine::Handle<Engine::Image> m_overrideImage;
    std::string m_layoutName;  ///< The name in the layout, of a target that an item names.
};

/// Names the mask target on its own object after a UI variable, behind a prefix: a list item so named can be pointed
/// out alone by a lesson.
class DD_SetTutorialMaskTargetName final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_SetTutorialMaskTargetName>& type);

    void OnVariableUpdated(const Engine::Value& val) override;

private:
    std::string m_prefix;
    Engine::Handle<TutorialMaskTarget> m_target;
};

}  // namespace Brim
