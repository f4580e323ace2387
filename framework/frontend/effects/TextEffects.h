#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/binding/TextListener.h"

namespace Engine {
class Text;
}

namespace KW::Frontend {

/// Shows its text in capitals, in the current culture's way. Disabled, it leaves texts as they come.
class UppercaseText final : public Engine::Component, public ITextProcessor {
public:
    std::string Process(const std::string& text) override;

private:
    void Awake() override;
    void LateUpdate() override;

    Engine::Handle<Engine::Text> m_text;
    std::string m_upperString;
};

}  // namespace KW::Frontend
