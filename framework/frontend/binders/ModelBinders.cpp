// Binders for what is not drawn by a canvas: materials, particles and clips.

#include "engine/anim/ClipPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/effects/ParticleSystem.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/ValueListeners.h"

using namespace Engine;

namespace KW::Frontend {

// Carries dictionary values over to a renderer's materials, a particle system's start colour or
// the pose of a clip. A value is used in one of three ways: as the name of an entry in a
// configured list, as the end of an asset path, or as a time. RendererAssetListener handles the
// null check, the renderer lookup and the path for its two subclasses, which only load and assign.
// Elsewhere the class does its own lookup, or leaves the choice to SetValueByStateListener and
// says just where the result is written and read. What a null or unknown value does differs
// between the binders.
class DD_SetMaterialByState final : public UIDataDictionaryListener {
public:
    struct State {
        static void Describe(Type<State>& type) {
            type.Field("m_name", &State::m_name).Field("m_material", &State::m_material);
        }

        std::string m_name;
        Ref<Material> m_material;
    };

    static void Describe(Type<DD_SetMaterialByState>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_renderer", &DD_SetMaterialByState::m_renderer)
            .Field("m_states", &DD_SetMaterialByState::m_states)
            .Field("m_defaultState", &DD_SetMaterialByState::m_defaultState)
            .Field("m_materialIndex", &DD_SetMaterialByState::m_materialIndex);
    }

private:
    // Looks for the value's text among the state names, then for m_defaultState. With states "on"
    // and "off" and the default "off", the value "broken" gives the material of "off". If neither
    // name is listed, or the value is null, the renderer keeps the material it has. Of two states
    // with the same name, the first is used.
    void OnVariableUpdated(const Value& val) override {
        if (val.IsNull()) return;
        auto state = std::ranges::find(m_states, val.ToString(), &State::m_name);
        if (state == m_states.end()) state = std::ranges::find(m_states, m_defaultState, &State::m_name);
        if (state != m_states.end()) Use(state->m_material);
    }
    void Use(const Ref<Material>& material) {
        // A renderer set through the described field is kept; otherwise the object's own is looked
        // up on first use and remembered.
        if (!m_renderer) m_renderer = GetComponent<Renderer>();
        // Index 0 is let through without counting, so it also works on a renderer that lists no
        // materials yet. Any other index must name an existing slot: with two materials, 1 is
        // accepted, while 2 and -1 are logged and change nothing.
        if (m_materialIndex == 0 ||
            (m_materialIndex > 0 && m_materialIndex < std::ssize(m_renderer->SharedMaterials())))
            m_renderer->SetSharedMaterial(material, m_materialIndex);
        else
            Debug::LogErrorFormat("Invalid material index {0} on {1}", m_materialIndex, DebugName());
    }

    Handle<Renderer> m_renderer;
    std::vector<State> m_states;
    // The name of an entry in m_states, not a material of its own, so it has an effect only if
    // that entry exists.
    std::string m_defaultState;
    int m_materialIndex = 0;
};
ENGINE_REGISTER(DD_SetMaterialByState);

// The base listener picks the colour for the state; this class supplies only the place where that
// colour is written and read back.
class DD_SetMaterialColorByState final : public SetValueByStateListener<Color> {
public:
    ENGINE_ENUM(eColorType, Standard, Emission);

    static void Describe(Type<DD_SetMaterialColorByState>& type) {
        type.Base<SetValueByStateListener>()
            .Field("m_materialIndex", &DD_SetMaterialColorByState::m_materialIndex)
            .Field("m_colorType", &DD_SetMaterialColorByState::m_colorType);
    }

private:
    // Writes go through OwnMaterial and reads through SharedMaterial, both with the same index and
    // property, so that the value read is the counterpart of the one written.
    void Apply(const Color& color) override {
        GetComponent<Renderer>()->OwnMaterial(m_materialIndex)->SetColor(Property(), color);
    }
    Color GetCurrentValue() const override {
        return GetComponent<Renderer>()->SharedMaterial(m_materialIndex)->GetColor(Property());
    }
    // Shared by Apply and GetCurrentValue, which must agree on the property. Every type but
    // Emission falls to the main colour.
    std::string_view Property() const {
        return m_colorType == eColorType::Emission ? "_EmissionColor" : Material::MainColorName;
    }

    int m_materialIndex = 0;
    eColorType m_colorType = eColorType::Standard;
};
ENGINE_REGISTER(DD_SetMaterialColorByState);

/// Gives its object's renderer the built-in asset that the value names. A missing asset changes nothing.
class RendererAssetListener : public UIDataDictionaryListener {
public:
    static void Describe(Type<RendererAssetListener>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_pathPrefix", &RendererAssetListener::m_pathPrefix);
    }

private:
    // Called only with a renderer that was found and a value that was not null. The path is
    // complete, prefix included; the subclass decides what kind of asset to load from it.
    virtual void Apply(Renderer& renderer, const std::string& path) = 0;

    void OnVariableUpdated(const Value& val) override {
        if (val.IsNull()) return;
        if (const auto renderer = GetComponent<Renderer>())
            Apply(*renderer, m_pathPrefix + val.ToString());
        else
            Debug::LogErrorFormat(this, "{0} missing renderer", TypeInfo::Of(*this)->ShortName());
    }

    std::string m_pathPrefix;
};

class DD_SetMaterialFromResource final : public RendererAssetListener {
    void Apply(Renderer& renderer, const std::string& path) override {
        if (const auto material = Assets::Load<Material>(path)) renderer.SetSharedMaterial(material);
    }
};
ENGINE_REGISTER(DD_SetMaterialFromResource);

class DD_SetMaterialTexture final : public RendererAssetListener {
public:
    static void Describe(Type<DD_SetMaterialTexture>& type) {
        type.Base<RendererAssetListener>().Field("m_materialTextureName",
                                                 &DD_SetMaterialTexture::m_materialTextureName);
    }

private:
    // The texture is loaded before the material is asked for, so a path that leads nowhere never
    // touches the material.
    void Apply(Renderer& renderer, const std::string& path) override {
        if (const auto texture = Assets::Load<Texture>(path))
            renderer.OwnMaterial()->SetTexture(m_materialTextureName, texture);
    }

    // The name of the texture property to write, which is the material's main texture unless the
    // described field says otherwise.
    std::string m_materialTextureName{Material::MainTextureName};
};
ENGINE_REGISTER(DD_SetMaterialTexture);

class DD_SetParticlesColorByState final : public UIDataDictionaryListener {
public:
    struct StateAndColor {
        static void Describe(Type<StateAndColor>& type) {
            type.Field("m_state", &StateAndColor::m_state)
                .Field("m_startColorMin", &StateAndColor::m_startColorMin)
                .Field("m_startColorMax", &StateAndColor::m_startColorMax);
        }

        std::string m_state;
        Color m_startColorMin = Color::White();
        Color m_startColorMax = Color::White();
    };

    static void Describe(Type<DD_SetParticlesColorByState>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_states", &DD_SetParticlesColorByState::m_states)
            .Field("m_defaultColor", &DD_SetParticlesColorByState::m_defaultColor);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        const auto particles = GetComponent<ParticleSystem>();
        // A null value is not looked up but treated like an unknown state: both go back to the
        // default colour. This differs from DD_SetMaterialByState, where null keeps what is there.
        if (const StateAndColor* state = val.IsNull() ? nullptr : FindState(m_states, val.ToString()))
            particles->SetStartColor(state->m_startColorMin, state->m_startColorMax);
        else
            particles->SetStartColor(m_defaultColor, m_defaultColor);
    }

    std::vector<StateAndColor> m_states;
    Color m_defaultColor = Color::White();
};
ENGINE_REGISTER(DD_SetParticlesColorByState);

/// Holds its object in the pose that a clip has at the value's time. Without a name, the clip is the first.
class DD_SampleAnimation final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SampleAnimation>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_animName", &DD_SampleAnimation::m_animName)
            .Field("m_isNormalised", &DD_SampleAnimation::m_isNormalised);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        const auto player = GetComponent<ClipPlayer>();
        const Ref<AnimationClip> clip = m_animName.empty() ? player->clips.at(0) : player->FindClip(m_animName);
        // The clip's own name is passed, because m_animName may be empty when the first clip was
        // taken. For a clip of length 4, the value 0.25 samples at 1 when normalised and at 0.25
        // otherwise. The value is not clamped here, so 1.5 asks for 6.
        player->Sample(clip->name, val.ToFloat() * (m_isNormalised ? clip->length : 1));
    }

    std::string m_animName;
    // When true, the value is a share of the clip's length, so 1 is its end whatever the length;
    // when false, it is the time itself.
    bool m_isNormalised = true;
};
ENGINE_REGISTER(DD_SampleAnimation);

}  // namespace KW::Frontend
