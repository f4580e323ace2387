// Components that change how the label on their object is shown, or follow one. Only assets name them.

#include "framework/frontend/effects/TextEffects.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/Culture.h"
#include "engine/ui/Effects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace KW::Frontend {

using namespace Engine;

/// Cuts a text that is too long, and marks the cut.
class ClampTextLength final : public Component {
public:
    static void Describe(Type<ClampTextLength>& type) {
        type.Field("m_maxLength", &ClampTextLength::m_maxLength)
            .Field("m_postfix", &ClampTextLength::m_postfix)
            .Field("m_preserveTags", &ClampTextLength::m_preserveTags);
    }

private:
    void Awake() override { m_text = GetComponent<Text>(); }
    void LateUpdate() override {
        // The label still shows the last result, so nothing needs cutting. Any other text came
        // from elsewhere and is cut afresh.
        if (m_text->GetText() == m_convertedString) return;
        m_convertedString = Clamped(m_text->GetText());
        m_text->SetText(m_convertedString);
    }

    /// Tags that are kept cost nothing, and stay even past the cut so that they remain paired.
    std::string Clamped(std::string_view text) const {
        // Each turn takes the plain text up to the next tag, then the tag itself. With a limit of
        // 3, "ab<b>cd</b>" first gives "ab<b>" and leaves a budget of 1, then gives "c</b>", and
        // the result is "ab<b>c</b>...".
        std::string kept;
        std::size_t budget = std::max(m_maxLength, 0);
        bool truncated = false;
        while (!text.empty()) {
            const std::size_t open = m_preserveTags ? text.find('<') : std::string_view::npos;
            // When tags are not kept, or no '<' is left, the search starts at npos and finds
            // nothing, so the whole rest is plain. A '<' that is never closed ends up the same
            // way.
            const std::size_t close = text.find('>', open);
            const std::string_view plain = close == std::string_view::npos ? text : text.substr(0, open);
            const std::string_view tag = plain.size() == text.size() ? "" : text.substr(open, close + 1 - open);
            // Tested before the budget shrinks; a text that fits exactly is not marked as cut.
            truncated |= CountCharacters(plain) > budget;
            kept += FirstCharacters(plain, budget) + std::string(tag);
            // The budget is unsigned, so taking off more than is left would wrap to a huge number.
            budget -= std::min(budget, CountCharacters(plain));
            text.remove_prefix(plain.size() + tag.size());
        }
        // The postfix comes on top of the limit: ten letters and "..." make thirteen.
        return truncated ? kept + m_postfix : kept;
    }

    int m_maxLength = 10;
    std::string m_postfix = "...";
    bool m_preserveTags = true;
    Handle<Text> m_text;
    std::string m_convertedString;
};

std::string UppercaseText::Process(const std::string& text) {
    if (!IsEnabled()) return text;
    // Kept so that LateUpdate can tell a text that has been through here from a new one.
    return m_upperString = Culture::Current().ToUpper(text);
}

void UppercaseText::Awake() { m_text = GetComponent<Text>(); }

void UppercaseText::LateUpdate() {
    if (m_text->GetText() != m_upperString) m_text->SetText(Process(m_text->GetText()));
}

/// Keeps a shadow falling the same way on screen while its object turns.
class UnrotatedShadow final : public Component {
    void Awake() override {
        m_shadow = GetComponent<Shadow>();
        m_sourceOffset = m_shadow->EffectDistance();
    }
    void Update() override {
        constexpr float SameRotation = 0.999999f;
        const Quaternion rotation = GetTransform()->Rotation();
        // For unit quaternions this is the cosine of half the angle between them, so turns under
        // about 0.16 degrees are ignored. The comparison is with the rotation last applied, so a
        // slow turn still adds up. The initial zero quaternion gives 0, which lets the first
        // Update through.
        if (glm::dot(rotation, m_lastRotation) > SameRotation) return;
        m_lastRotation = rotation;
        // Turning the offset backwards cancels the object's turn. After a quarter turn about z, an
        // offset of (1, -1) is stored as (-1, -1), which the object turns back to (1, -1).
        m_shadow->SetEffectDistance(glm::conjugate(rotation) * Vector3(m_sourceOffset, 0));
    }

    Handle<Shadow> m_shadow;
    Vector2 m_sourceOffset{0};
    Quaternion m_lastRotation{0, 0, 0, 0};
};

/// Keeps its object just before or just after the visible letters of a sibling's one-line text.
class AlignToText final : public Component {
public:
    ENGINE_ENUM(eAlignment, Left, Right);

    static void Describe(Type<AlignToText>& type) {
        type.Field("m_text", &AlignToText::m_text).Field("m_alignment", &AlignToText::m_alignment);
    }

private:
    void Update() override {
        if (!m_text) return;
        const RectTransform& label = m_text->GetRectTransform();
        const bool after = m_alignment == eAlignment::Right;
        const float edge = m_text->CaretRect(after ? m_text->GetText().size() : 0).x;
        // The caret is in the label's own space; this takes it to the parent's, which both objects
        // must share.
        const float anchor = label.LocalPosition().x + edge * label.LocalScale().x;

        RectTransform& own = *GetComponent<RectTransform>();
        // The distance from the text's edge to the pivot. An object 20 wide with its pivot at 0.5
        // moves 10 right of the end, or 10 left of the start, so that it touches the text without
        // covering it.
        const float fromEdge = (own.Pivot().x - (after ? 0 : 1)) * own.GetRect().width * own.LocalScale().x;
        own.SetLocalPosition({anchor + fromEdge, own.LocalPosition().y, 0});
    }

    Handle<Text> m_text;
    eAlignment m_alignment = eAlignment::Left;
};

ENGINE_REGISTER(ClampTextLength);
ENGINE_REGISTER(UppercaseText);
ENGINE_REGISTER(UnrotatedShadow);
ENGINE_REGISTER(AlignToText);

}  // namespace KW::Frontend
