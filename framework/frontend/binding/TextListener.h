#pragma once

#include <string>

#include "framework/frontend/binding/UIDataDictionaryListener.h"

namespace Engine {
class Text;
}

namespace KW::Frontend {

/// A component that rewrites every text that a binder gives to the label on its object.
class ITextProcessor {
public:
    virtual std::string Process(const std::string& text) = 0;

protected:
    ~ITextProcessor() = default;
};

/// The base of the binders that write the label on their object, through the processor there when it woke, if any.
class TextListener : public UIDataDictionaryListener {
public:
    void SetText(std::string text);

protected:
    void Initialise() override;

    Engine::Handle<Engine::Text> m_label;

private:
    Engine::Handle<ITextProcessor> m_processor;
};

}  // namespace KW::Frontend
