/*
 * Passes text through the optional processor before it reaches the label; Initialise must have
 * found the label first.
 */
#include "framework/frontend/binding/TextListener.h"

#include "engine/ui/Text.h"

namespace KW::Frontend {

void TextListener::SetText(std::string text) {
    if (m_processor) text = m_processor->Process(text);
    m_label->SetText(std::move(text));
}

void TextListener::Initialise() {
    m_label = GetComponent<Engine::Text>();
    m_processor = GetComponent<ITextProcessor>();
}

}  // namespace KW::Frontend
