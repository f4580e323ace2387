#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Program.h"

namespace Engine {

struct XmlAttribute;
struct XmlNode;

/// A way of drawing surfaces, with the named properties that materials set. It is an asset below Shaders/;
/// docs/rendering.md says how to write one.
class Shader : public Object {
public:
    ENGINE_ENUM(eKind, Float, Vector, Color, Texture);

    struct Property {
        /// For any kind but Texture.
        Vector4 Parse(const XmlAttribute& text) const;

        std::string name;
        eKind kind = eKind::Float;
        Vector4 defaultValue{0};
        /// Whether the source asks `#ifdef HAS<name>`, which holds for a texture that is set or a number that is not 0.
        bool isSwitch = false;
    };

    /// Each is compiled on its own, so that a surface pays only for what it uses.
    struct Variant {
        std::uint32_t switches = 0;  ///< A bit for each property, in order.
        bool skinned = false;
        bool opaque = false;

        auto operator<=>(const Variant&) const = default;
    };

    /// By its name below Shaders/; empty when there is none.
    static Ref<Shader> Find(std::string_view name);

    explicit Shader(const XmlNode& element);

    const std::vector<Property>& Properties() const { return m_properties; }
    const Property* FindProperty(std::string_view name) const;
    Gpu::eBlend Blend() const { return m_blend; }
    Gpu::eCull Cull() const { return m_cull; }

    Gpu::Program& GetProgram(const Variant& variant);

private:
    void AddProperty(const XmlNode& element, eKind kind);
    std::string Declarations(const Variant& variant, std::string_view varyingDirection) const;

    std::string m_name;
    Gpu::eBlend m_blend;
    Gpu::eCull m_cull;
    std::vector<Property> m_properties;
    std::string m_varyings;
    std::string m_vertex;
    std::string m_fragment;
    std::map<Variant, Gpu::Program> m_programs;
};

}  // namespace Engine
