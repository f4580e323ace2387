#pragma once

#include "engine/core/Type.h"
#include "framework/frontend/tweeners/BaseTweener.h"

namespace KW::Frontend {

/// A tweener along the straight line between two values, which it never overshoots.
template <class T>
class GenericTweener : public BaseTweener {
public:
    static void Describe(Engine::Type<GenericTweener>& type) {
        type.template Base<BaseTweener>()
            .Field("m_from", &GenericTweener::m_from)
            .Field("m_to", &GenericTweener::m_to)
            .Handler("AssignValueToFrom", &GenericTweener::AssignValueToFrom)
            .Handler("AssignValueToTo", &GenericTweener::AssignValueToTo)
            .Handler("ApplyFromValue", &GenericTweener::ApplyFromValue)
            .Handler("ApplyToValue", &GenericTweener::ApplyToValue);
    }

    virtual T GetCurrentValue() const = 0;
    virtual void Apply(const T& value) = 0;

    void AssignValueToFrom() { m_from = Recached().GetCurrentValue(); }
    void AssignValueToTo() { m_to = Recached().GetCurrentValue(); }
    void ApplyFromValue() { Recached().Apply(m_from); }
    void ApplyToValue() { Recached().Apply(m_to); }

    T m_from;
    T m_to;

protected:
    /// `rest` is what an end is when the asset leaves it out.
    explicit GenericTweener(const T& rest) : m_from(rest), m_to(rest) {}

private:
    void Show(float fraction) override { Apply(Engine::Lerp(m_from, m_to, fraction)); }

    GenericTweener& Recached() {
        Cache(true);
        return *this;
    }
};

}  // namespace KW::Frontend
