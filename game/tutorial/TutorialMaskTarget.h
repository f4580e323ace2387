#pragma once

#include <string>

#include "engine/scene/Component.h"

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

    std::string m_name;

private:
    Engine::Handle<Engine::Image> m_overrideImage;
};

}  // namespace Brim
