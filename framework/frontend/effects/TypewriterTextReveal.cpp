/*
 * Types a text into the label one code point at a time, in a routine that OnEnable restarts. The
 * writes go through SetText, which remembers them, so a label that holds anything else was changed
 * from outside. TypeOut then stops, and Reveal takes the new text as its target and starts over.
 */
#include "framework/frontend/effects/TypewriterTextReveal.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Text.h"
#include "framework/presentation/localisation/Localization.h"

namespace KW::Frontend {

using namespace Engine;

ENGINE_REGISTER(TypewriterTextReveal);

void TypewriterTextReveal::Describe(Type<TypewriterTextReveal>& type) {
    type.Field("m_key", &TypewriterTextReveal::m_key)
        .Names("text key")
        .Field("m_letterInterval", &TypewriterTextReveal::m_letterInterval);
}

const std::string& TypewriterTextReveal::GetText() const { return m_text->GetText(); }

void TypewriterTextReveal::SetText(const std::string& text) {
    m_lastSetText = text;
    m_text->SetText(text);
}

void TypewriterTextReveal::Awake() { m_text = GetComponent<Text>(); }

void TypewriterTextReveal::OnEnable() {
    if (!m_key.empty()) {
        m_targetString = Localization::Get(m_key);
    } else if (WasChangedFromOutside()) {
        // On the first enable nothing has been set yet, so the label's own text is taken. If
        // disabled at "Hel" of "Hello", the target stays "Hello".
        m_targetString = GetText();
    }
    // Two reveals at once would each take the other's writes for a change from outside.
    StopAllRoutines();
    StartRoutine(Reveal());
}

Routine TypewriterTextReveal::Reveal() {
    for (;;) {
        SetText("");
        co_await NextFrame();
        if (!WasChangedFromOutside()) co_await TypeOut(Wrapped(m_targetString));
        if (!WasChangedFromOutside()) co_return;
        m_targetString = GetText();
    }
}

Routine TypewriterTextReveal::TypeOut(std::string text) {
    std::string closingTag;
    double due = Time::RealtimeSinceStartup();
    for (std::size_t shown = 0; shown < text.size();) {
        // Due times add up from the start, not from the last frame: at 0.05 a letter, a frame of
        // 0.1 seconds shows two.
        due += m_letterInterval;
        if (text[shown] == '<') {
            // While "<color=red>Hi</color>" is half typed, the stretch is closed for it. A '<'
            // without '>' takes all the rest.
            closingTag = text.compare(shown, 2, "</") == 0 ? "" : "</color>";
            shown = std::min(text.find('>', shown), text.size() - 1) + 1;
        }
        SetText(text.substr(0, shown) + closingTag);
        while (Time::RealtimeSinceStartup() < due) {
            co_await NextFrame();
            // Must come before the next SetText, which would overwrite the new text.
            if (WasChangedFromOutside()) co_return;
        }
        // A tag that follows at once is taken whole by the next step.
        if (shown < text.size() && text[shown] != '<') NextCodePoint(text, shown);
    }
    // The loop ends once the last letter is counted, before it is shown.
    SetText(text);
}

std::string TypewriterTextReveal::Wrapped(const std::string& text) const {
    std::string wrapped;
    std::size_t lineStart = 0;
    for (const std::size_t next : m_text->LineStarts(text)) {
        // Skips the first line's start, 0. If "aaa bbb" wraps at 4, the result is "aaa \nbbb".
        if (next <= lineStart) continue;
        const std::string line = text.substr(lineStart, next - lineStart);
        wrapped += Contains(line, "\n") ? line : line + "\n";
        lineStart = next;
    }
    return wrapped + text.substr(lineStart);
}

}  // namespace KW::Frontend
