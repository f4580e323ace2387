#include "framework/frontend/binding/TextListener.h"

#include "engine/ui/Text.h"

namespace KW::Frontend {

void TextListener::SetText(std::string text) {
    if (const auto processor = GetComponent<ITextProcessor>()) text = processor->Process(text);
    m_label->SetText(std::move(text));
}

void TextListener::Initialise() { m_label = GetComponent<Engine::Text>(); }

}  // namespace KW::Frontend
