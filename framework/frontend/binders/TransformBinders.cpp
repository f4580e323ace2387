// Binders that place, size, turn and scale their object.

#include "engine/ui/RectTransform.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/ValueListeners.h"
#include "framework/frontend/tweeners/TransformSpace.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

// Writes dictionary values to the position, rotation, scale or rectangle of the binder's own
// object. Four templates each tie one property to a typed listener by giving it an Apply to write
// and a GetCurrentValue to read; the listener given as parameter decides when and with what value
// they are called. Most of the binders are just such a pairing. The others take further kinds of
// value, limit the axes they write, or work out anchors and sizes themselves. RectOf gives the
// rectangle code its object's transform as a RectTransform.
Handle<RectTransform> RectOf(const Component& component) { return component.GetTransform().As<RectTransform>(); }

// Tells vectors from single numbers, which the binders that accept both treat differently.
bool IsPoint(const Value& value) { return value.ComponentCount() == 2 || value.ComponentCount() == 3; }

}  // namespace

// Each of these four makes any of the typed listeners drive one property.

template <template <class> class Listener>
class PositionListener : public Listener<Vector3> {
public:
    static void Describe(Type<PositionListener>& type) {
        // The word template is needed because the type depends on a parameter; without it the
        // compiler would read the angle bracket as a comparison.
        type.template Base<Listener<Vector3>>().Field("m_space", &PositionListener::m_space);
    }

private:
    // Both methods use the same m_space, so that a position read back is in the same terms as one
    // written. The explicit this-> is needed because GetTransform comes from a base that depends
    // on the template parameter.
    void Apply(const Vector3& position) override { SetPositionIn(m_space, *this->GetTransform(), position); }
    Vector3 GetCurrentValue() const override { return PositionIn(m_space, *this->GetTransform()); }

    eSpace m_space = eSpace::Auto;
};

template <template <class> class Listener>
class RotationListener : public Listener<Vector3> {
public:
    static void Describe(Type<RotationListener>& type) {
        type.template Base<Listener<Vector3>>().Field("m_isLocalRotation", &RotationListener::m_isLocalRotation);
    }

private:
    void Apply(const Vector3& angles) override { SetAnglesOf(*this->GetTransform(), m_isLocalRotation, angles); }
    Vector3 GetCurrentValue() const override { return AnglesOf(*this->GetTransform(), m_isLocalRotation); }

    // Chooses local or world angles for reading and writing alike; the two must not be mixed, or a
    // value read would not fit the one written.
    bool m_isLocalRotation = true;
};

template <template <class> class Listener>
class ScaleListener : public Listener<Vector3> {
    void Apply(const Vector3& scale) override { this->GetTransform()->SetLocalScale(scale); }
    Vector3 GetCurrentValue() const override { return this->GetTransform()->LocalScale(); }
};

template <template <class> class Listener>
class RectSizeListener : public Listener<Vector2> {
protected:
    // Protected rather than private, because DD_SetRectSizeByState calls this Apply from its own.
    void Apply(const Vector2& size) override { RectOf(*this)->SetSizeDelta(size); }
    Vector2 GetCurrentValue() const override { return RectOf(*this)->SizeDelta(); }
};

// The bodies are empty because the template brings the property and its argument the way of
// driving it. A new pairing needs a class here and a registration below.
class DD_LerpPosition final : public PositionListener<LerpListener> {};
class DD_LerpRotation final : public RotationListener<LerpListener> {};
class DD_LerpScale final : public ScaleListener<LerpListener> {};
class DD_LerpRectSize final : public RectSizeListener<LerpListener> {};
class DD_SetRotation final : public RotationListener<SetValueListener> {};
class DD_SetScale final : public ScaleListener<SetValueListener> {};
class DD_SetRectSize final : public RectSizeListener<SetValueListener> {};
class DD_SetPositionByState final : public PositionListener<SetValueByStateListener> {};
class DD_SetRotationByState final : public RotationListener<SetValueByStateListener> {};
class DD_SetScaleByState final : public ScaleListener<SetValueByStateListener> {};

ENGINE_REGISTER(DD_LerpPosition);
ENGINE_REGISTER(DD_LerpRotation);
ENGINE_REGISTER(DD_LerpScale);
ENGINE_REGISTER(DD_LerpRectSize);
ENGINE_REGISTER(DD_SetRotation);
ENGINE_REGISTER(DD_SetScale);
ENGINE_REGISTER(DD_SetRectSize);
ENGINE_REGISTER(DD_SetPositionByState);
ENGINE_REGISTER(DD_SetRotationByState);
ENGINE_REGISTER(DD_SetScaleByState);

/// Takes a vector as well as a number.
class DD_SetPosition final : public PositionListener<SetValueListener> {
public:
    // m_scale belongs to the base listener, so its starting value has to be set in a constructor
    // rather than beside a field.
    DD_SetPosition() { m_scale = Vector3(1); }

private:
    void OnVariableUpdated(const Value& val) override {
        // A single number goes to all three axes: 5 gives (5, 5, 5) before scaling. Both kinds of
        // value pass through ApplyScaled, so the configured scale applies to either.
        ApplyScaled(IsPoint(val) ? val.To<Vector3>() : Vector3(ConvertValueToFloat(val)));
    }
};
ENGINE_REGISTER(DD_SetPosition);

class DD_SetRectSizeByState final : public RectSizeListener<SetValueByStateListener> {
public:
    static void Describe(Type<DD_SetRectSizeByState>& type) {
        // RectSizeListener describes no fields of its own, so the description goes straight on to
        // the listener beneath it.
        type.Base<SetValueByStateListener>()
            .Field("m_controlX", &DD_SetRectSizeByState::m_controlX)
            .Field("m_controlY", &DD_SetRectSizeByState::m_controlY);
    }

private:
    void Apply(const Vector2& size) override {
        const Vector2 current = GetCurrentValue();
        // An axis that is not controlled is written back with its present size. With m_controlY
        // off, a state of (100, 40) on a rectangle of (80, 60) gives (100, 60). The qualified name
        // is needed, since a plain Apply would call this method again without end.
        RectSizeListener::Apply({m_controlX ? size.x : current.x, m_controlY ? size.y : current.y});
    }

    bool m_controlX = true;
    bool m_controlY = true;
};
ENGINE_REGISTER(DD_SetRectSizeByState);

/// Its values are the left and right insets.
class DD_SetRectLeftRightByState final : public SetValueByStateListener<Vector2> {
    void Apply(const Vector2& insets) override {
        const auto rect = RectOf(*this);
        // The right inset is stored negated, because the maximum offset points outwards: insets of
        // 10 and 20 become a minimum x of 10 and a maximum x of -20. SetOffsets takes both corners
        // whole, so the y parts are read first and passed back unchanged.
        rect->SetOffsets({insets.x, rect->OffsetMin().y}, {-insets.y, rect->OffsetMax().y});
    }
    // Undoes the negation in Apply, so that an inset read back has the sign it was given.
    Vector2 GetCurrentValue() const override { return {RectOf(*this)->OffsetMin().x, -RectOf(*this)->OffsetMax().x}; }
};
ENGINE_REGISTER(DD_SetRectLeftRightByState);

/// Pins its object at a share of the parent's rectangle.
class DD_SetNormalisedPosition final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetNormalisedPosition>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_capToBounds", &DD_SetNormalisedPosition::m_capToBounds)
            .Field("m_capMin", &DD_SetNormalisedPosition::m_capMin)
            .Field("m_capMax", &DD_SetNormalisedPosition::m_capMax);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        if (IsPoint(val))
            Pin(val.To<Vector2>());
        else if (val.Kind() == Value::eKind::Float)
            Pin(Vector2(val.ToFloat()));
        else
            Debug::LogError("Unknown type passed to DD_SetAnchoredPosition " + val.ToString(), this);
    }
    void Pin(Vector2 point) const {
        // Each axis is capped by itself: with the default caps, (1.2, 0.5) becomes (1, 0.5).
        // Giving an axis equal caps holds it at that share.
        if (m_capToBounds) point = {Clamp(point.x, m_capMin.x, m_capMax.x), Clamp(point.y, m_capMin.y, m_capMax.y)};
        // Both anchors get the same point, and the offset from it is cleared, so the object
        // follows that share of the parent when the parent is resized. (0.5, 1) is the middle of
        // the top edge. An offset left from before would shift the object off the point.
        RectOf(*this)->SetAnchors(point, point);
        RectOf(*this)->SetAnchoredPosition(Vector2(0));
    }

    bool m_capToBounds = false;
    Vector2 m_capMin{0};
    Vector2 m_capMax{1};
};
ENGINE_REGISTER(DD_SetNormalisedPosition);

/// Makes its object a square whose side is a share of another rectangle's height on screen.
class DD_SetRelativeRectSize final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetRelativeRectSize>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_relativeTo", &DD_SetRelativeRectSize::m_relativeTo);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        const float ownScale = GetTransform()->WorldScale().x;
        // An object scaled to zero has no size that could match, and the division below would give
        // infinity or NaN.
        if (ownScale == 0) return;
        // Converts the other rectangle's height into this object's own units. With a height of 200
        // at scale 2 and an own scale of 4, the result is 100; the value 0.5 then gives a side of
        // 50, which covers 200 on screen, half of the other's 400. The x scale stands for both
        // axes, so the sum holds for evenly scaled objects.
        const float height = m_relativeTo->GetRect().height * (m_relativeTo->WorldScale().x / ownScale);
        RectOf(*this)->SetSizeDelta(Vector2(val.ToFloat() * height));
    }

    // Measured only when a value arrives, so a later change in its size or scale shows with the
    // next value.
    Handle<RectTransform> m_relativeTo;
};
ENGINE_REGISTER(DD_SetRelativeRectSize);

}  // namespace KW::Frontend
