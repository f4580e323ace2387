/*
 * Turns a shader asset into GPU programs, one for each variant that is asked for. The constructor
 * reads the varyings, the sources and the properties from XML; GetProgram then puts generated
 * declarations and the shared GLSL around those sources, and keeps the result for the next
 * request. A property's place in the list is also its bit in Variant::switches, so the order in
 * which properties are read must not change afterwards.
 */
#include "engine/render/Shader.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Text.h"
#include "engine/render/mesh/Mesh.h"

namespace Engine {
namespace {

// Variant::switches has 32 bits, one for each property; one more property would have no bit, and
// Declarations would shift by the full width of the integer.
constexpr std::size_t MaxProperties = 32;

// The line break at the start matters: Declarations writes this straight after the number of
// MAX_BONES, and the break ends that #define.
constexpr std::string_view SharedUniforms = R"(
uniform float u_time;
uniform vec2 u_viewportSize;
)";

// A skinned vertex takes three rows of a matrix from each of four bones: bone 5 has its rows at
// u_bones[15] to u_bones[17]. Multiplying by a_weights blends the same row of all four. The normal
// has 0 as its fourth component, which leaves out the bones' translation. In Diffuse a surface
// facing the sun gets 1.0 of its light, one at right angles to it 0.2, and one with a dot product
// of -0.25 or less none.
constexpr std::string_view VertexLibrary = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_eye, u_toSun, u_sun, u_sky, u_ground, u_rim;

struct Surface { vec3 position; vec3 normal; };

#ifdef SKINNED
layout(location = 4) in vec4 a_bones;
layout(location = 5) in vec4 a_weights;
uniform vec4 u_bones[3 * MAX_BONES];

Surface WorldSurface() {
    ivec4 first = ivec4(a_bones) * 3;
    mat3x4 rows;
    for (int i = 0; i < 3; ++i)
        rows[i] = mat4(u_bones[first.x + i], u_bones[first.y + i], u_bones[first.z + i], u_bones[first.w + i]) * a_weights;
    return Surface(vec4(a_position, 1.0) * rows, normalize(vec4(a_normal, 0.0) * rows));
}
#else
uniform mat4 u_model, u_normalMatrix;

Surface WorldSurface() {
    return Surface((u_model * vec4(a_position, 1.0)).xyz, normalize(mat3(u_normalMatrix) * a_normal));
}
#endif

vec4 Project(vec3 position) { return u_viewProjection * vec4(position, 1.0); }

// The sunlight wraps a little way round, which keeps few polygons from looking harsh.
vec3 Diffuse(Surface surface) {
    float sunward = max(dot(surface.normal, u_toSun) * 0.8 + 0.2, 0.0);
    return u_sun * sunward + mix(u_ground, u_sky, surface.normal.y * 0.5 + 0.5);
}

vec3 Shine(Surface surface, float gloss, float rim) {
    vec3 toEye = normalize(u_eye - surface.position);
    float highlight = pow(max(dot(surface.normal, normalize(toEye + u_toSun)), 1e-4), 16.0);
    float edge = 1.0 - clamp(dot(surface.normal, toEye), 0.0, 1.0);
    return u_sun * highlight * gloss + u_rim * edge * edge * edge * rim;
}
)";

// Follows the asset's fragment source, which must therefore define Shade() with a result that fits
// a vec4.
constexpr std::string_view FragmentMain = R"(
out vec4 o_color;

void main() {
    o_color = Shade();
#ifdef OPAQUE
    o_color.a = 1.0;
#endif
}
)";

std::string_view GlslType(Shader::eKind kind) {
    if (kind == Shader::eKind::Texture) return "sampler2D";
    return kind == Shader::eKind::Float ? "float" : "vec4";
}

const XmlAssetLoader<Shader> g_loader("Shader", [](const XmlNode& element) { return Make<Shader>(element); });

}  // namespace

Vector4 Shader::Property::Parse(const XmlAttribute& text) const {
    const FieldReader reader;
    if (kind == eKind::Float) return {reader.As<float>(text), 0, 0, 0};
    if (kind == eKind::Vector) return reader.As<Vector4>(text);
    const auto color = reader.As<Color>(text);
    return {color.r, color.g, color.b, color.a};
}

Ref<Shader> Shader::Find(std::string_view name) { return Assets::Load<Shader>(fmt::format("Shaders/{}", name)); }

Shader::Shader(const XmlNode& element)
    : m_name(element.location.ToString()),
      m_blend(FieldReader().Get(element, "blend", Gpu::eBlend::Opaque)),
      m_cull(FieldReader().Get(element, "cull", Gpu::eCull::Back)) {
    element.AllowOnly({"blend", "cull"});
    for (const XmlNode& child : element.children) {
        if (child.name == "Varyings") {
            m_varyings = child.text;
        } else if (child.name == "Vertex") {
            m_vertex = child.text;
        } else if (child.name == "Fragment") {
            m_fragment = child.text;
        } else if (const std::optional<eKind> kind = ParseEnum<eKind>(child.name)) {
            AddProperty(child, *kind);
        } else {
            child.Fail(fmt::format("a shader has no <{}>", child.name));
        }
    }
    // Checked after the loop, as the elements may come in any order.
    if (m_vertex.empty() || m_fragment.empty()) element.Fail("a shader needs <Vertex> and <Fragment>");
    // This too waits for the whole source, since a property may stand before the code that asks
    // about it.
    for (Property& property : m_properties)
        property.isSwitch = (m_vertex + m_fragment).find("HAS" + property.name) != std::string::npos;
}

// The pointer leads into m_properties, which only the constructor fills, so it holds as long as
// the shader does.
const Shader::Property* Shader::FindProperty(std::string_view name) const {
    const auto found = std::ranges::find(m_properties, name, &Property::name);
    return found == m_properties.end() ? nullptr : &*found;
}

// Compiles a variant at its first request. The reference stays good when other variants are added,
// because a map does not move its elements.
Gpu::Program& Shader::GetProgram(const Variant& variant) {
    if (const auto known = m_programs.find(variant); known != m_programs.end()) return known->second;
    // The #line directive restarts the count, so that a compiler's message gives a line within the
    // asset's own text and not one behind the generated declarations.
    std::string vertex = fmt::format("{}{}#line 1\n{}", Declarations(variant, "out"), VertexLibrary, m_vertex);
    std::string fragment = fmt::format("{}#line 1\n{}{}", Declarations(variant, "in"), m_fragment, FragmentMain);
    return m_programs.try_emplace(variant, m_name, std::move(vertex), std::move(fragment)).first->second;
}

void Shader::AddProperty(const XmlNode& element, eKind kind) {
    element.AllowOnly({"name", "value"});
    if (m_properties.size() == MaxProperties) element.Fail("too many properties");
    Property property{element.Require("name").value, kind};
    // A texture has no default value here, and giving none is no error; any other kind must have
    // one.
    if (kind != eKind::Texture) property.defaultValue = property.Parse(element.Require("value"));
    m_properties.push_back(std::move(property));
}

std::string Shader::Declarations(const Variant& variant, std::string_view varyingDirection) const {
    std::string text = fmt::format("#define MAX_BONES {}{}", Mesh::MaxBones, SharedUniforms);
    if (variant.skinned) text += "#define SKINNED\n";
    if (variant.opaque) text += "#define OPAQUE\n";
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        text += fmt::format("uniform {} {};\n", GlslType(m_properties[i].kind), m_properties[i].name);
        // Switches of 5, which is binary 101, define HAS for the first and the third property.
        if (variant.switches >> i & 1u) text += fmt::format("#define HAS{}\n", m_properties[i].name);
    }
    // Both stages get the same list, as "out" in the vertex source and as "in" in the fragment
    // source, so their interfaces match. The blank piece behind the last semicolon is skipped.
    for (const std::string& varying : Split(m_varyings, ';'))
        if (!Trim(varying).empty()) text += fmt::format("{} {};\n", varyingDirection, varying);
    return text;
}

}  // namespace Engine
