// Components that each adjust one visual property. Only assets name them.

#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"

namespace KW::Frontend {

using namespace Engine;

/// Skews its graphic as if the screen narrowed towards the bottom.
class ScreenSkewEffect final : public MeshEffect {
public:
    static void Describe(Type<ScreenSkewEffect>& type) { type.Field("m_angle", &ScreenSkewEffect::m_angle); }

    /// The corners go to the screen and back through the transform: the canvas's units are seldom pixels.
    void ModifyMesh(UiMesh& mesh) const override {
        const Vector2 screen = Screen::Size();
        const Transform& own = *GetTransform();
        // How far each side has moved in at the bottom of the screen. The angle is in degrees, and
        // is that between a side and the vertical; at 0 the mesh stays as it is.
        const float bottomInset = std::tan(m_angle * DegToRad) * screen.y;
        for (UiQuad& quad : mesh) {
            for (UiVertex& vertex : quad.corners) {
                // An overlay canvas's world is the screen, in pixels.
                const Vector3 onScreen = own.TransformPoint({vertex.position, 0});
                // The inset falls from its full size at the bottom to none at the top. With a
                // bottom inset of 108 on a screen of 1920 by 1080, a point at x 480 on the bottom
                // edge goes to 108 + 0.25 * 1704 = 534, and halfway up the inset is 54.
                const float inset = bottomInset * (1 - InverseLerp(0, screen.y, onScreen.y));
                const float x = Lerp(inset, screen.x - inset, InverseLerp(0, screen.x, onScreen.x));
                vertex.position = Vector2(own.InverseTransformPoint({x, onScreen.y, onScreen.z}));
            }
        }
    }

private:
    float m_angle = 0;
};

// Sets the alpha again at each enable, whatever it was changed to in between.
class SetAlphaOnEnable final : public Component {
public:
    static void Describe(Type<SetAlphaOnEnable>& type) { type.Field("m_alpha", &SetAlphaOnEnable::m_alpha); }

private:
    void OnEnable() override {
        // A canvas group is preferred, and the graphic is then left alone. Without a group, only
        // the alpha of the graphic's tint changes and its colour stays.
        if (const Handle<CanvasGroup> group = GetComponent<CanvasGroup>()) {
            group->alpha = m_alpha;
        } else if (const Handle<Graphic> graphic = GetComponent<Graphic>()) {
            graphic->SetTint(graphic->Tint().WithAlpha(m_alpha));
        } else {
            Assert::LogError("Found neither a canvas group nor a graphic to set the alpha on", this);
        }
    }

    float m_alpha = 0;
};

// Puts its object back at a fixed position at each enable, either relative to its parent or in the
// world.
class SetAbsolutePositionOnEnable final : public Component {
public:
    static void Describe(Type<SetAbsolutePositionOnEnable>& type) {
        type.Field("m_position", &SetAbsolutePositionOnEnable::m_position)
            .Field("m_local", &SetAbsolutePositionOnEnable::m_local);
    }

private:
    void OnEnable() override {
        m_local ? GetTransform()->SetLocalPosition(m_position) : GetTransform()->SetPosition(m_position);
    }

    Vector3 m_position{0};
    bool m_local = true;
};

/// Keeps its object at the edge of a filled image's fill.
class FilledSpriteThumb final : public Component {
public:
    static void Describe(Type<FilledSpriteThumb>& type) {
        type.Field("m_filledImage", &FilledSpriteThumb::m_filledImage)
            .Field("m_reverseFill", &FilledSpriteThumb::m_reverseFill)
            .Field("m_minFill", &FilledSpriteThumb::m_minFill)
            .Field("m_maxFill", &FilledSpriteThumb::m_maxFill);
    }

private:
    void Awake() override {
        // The search starts at the parent, so that an image on the thumb itself is not taken for
        // the filled one.
        if (!m_filledImage) m_filledImage = GetTransform()->Parent()->GetComponentInParent<Image>();
        if (m_filledImage->ImageType() != Image::eType::Filled) {
            Debug::LogError("TweenFill currently supports Images set to type Filled", this);
        }
        // Places the thumb at once, without waiting for the first Update.
        Update();
    }
    void Update() override {
        const float fill = m_reverseFill ? 1 - m_filledImage->FillAmount() : m_filledImage->FillAmount();
        // Stores the new fill and compares the old one, so the anchors are only touched when the
        // fill has changed.
        if (std::exchange(m_fill, fill) == fill) return;
        RectTransform& rect = *GetComponent<RectTransform>();
        // Both anchors go to one point, at the height of the upper one. A fill of 0.25, reversed,
        // is 0.75; with a maximum of 0.7 the thumb stops at 0.7.
        const Vector2 anchor(Clamp(fill, m_minFill, m_maxFill), rect.AnchorMax().y);
        rect.SetAnchors(anchor, anchor);
    }

    Handle<Image> m_filledImage;  ///< By default, the nearest above.
    bool m_reverseFill = false;
    float m_minFill = 0;
    float m_maxFill = 1;
    // No fill from 0 to 1 equals this, so the first Update always places the thumb.
    float m_fill = -1;
};

ENGINE_REGISTER(ScreenSkewEffect);
ENGINE_REGISTER(SetAlphaOnEnable);
ENGINE_REGISTER(SetAbsolutePositionOnEnable);
ENGINE_REGISTER(FilledSpriteThumb);

}  // namespace KW::Frontend
