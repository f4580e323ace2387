/*
 * Holds a shader, values for its properties and the state to draw with, and sends them to the GPU.
 * What is not set on the material falls back to the shader, or follows from the blend. Use picks a
 * program variant from the current values and the pose, sends the uniforms and sets the state,
 * after which the caller draws. Prepare picks the variant in the same way but sends nothing more.
 * A shared list of handles lets Loaded find the materials that still exist.
 */
#include "engine/render/Material.h"

#include <fmt/format.h>

#include <filesystem>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

Vector4 ToVector(const Color& color) { return {color.r, color.g, color.b, color.a}; }

// The kind that the shader declares decides how the text is read, so the material must have its
// shader by now.
void ReadProperty(Material& material, const XmlAttribute& attribute) {
    const Shader::Property* property = material.GetShader()->FindProperty(attribute.name);
    if (!property) attribute.Fail(fmt::format("the shader has no property '{}'", attribute.name));
    if (property->kind == Shader::eKind::Texture) {
        material.SetTexture(attribute.name, FieldReader().As<Ref<Texture>>(attribute));
    } else {
        material.SetVector(attribute.name, property->Parse(attribute));
    }
}

// A switch is on when its texture is set or its number is not zero, so changing a property's value
// can change which program is used.
Shader::Variant VariantOf(const Material& material, const MeshPose& pose) {
    Shader::Variant variant{.skinned = !pose.bones.empty(), .opaque = material.State().blend == Gpu::eBlend::Opaque};
    std::uint32_t bit = 1;
    for (const Shader::Property& property : material.GetShader()->Properties()) {
        const bool isTexture = property.kind == Shader::eKind::Texture;
        if (property.isSwitch &&
            (isTexture ? material.GetTexture(property.name) != nullptr : material.GetFloat(property.name) != 0))
            variant.switches |= bit;
        // Shifts for properties that are no switch too, so a bit's place is the property's index:
        // with only the third one on, switches is 4.
        bit <<= 1;
    }
    return variant;
}

void SendProperties(Gpu::Program& program, const Material& material, const Color& tint) {
    int unit = 0;
    for (const Shader::Property& property : material.GetShader()->Properties()) {
        if (property.kind == Shader::eKind::Texture) {
            // The unit advances even for a texture that is not set, so the numbering depends on
            // the shader's properties alone.
            program.SetTexture(property.name, unit++, material.GetTexture(property.name).Get());
        } else if (property.kind == Shader::eKind::Float) {
            program.Set(property.name, material.GetFloat(property.name));
        } else if (property.name == Material::MainColorName) {
            program.Set(property.name, ToVector(material.MainColor() * tint));
        } else {
            program.Set(property.name, material.GetVector(property.name));
        }
    }
}

void SendView(Gpu::Program& program, const View& view) {
    program.Set("u_time", Time::Now());
    program.Set("u_viewportSize", Vector2(view.viewport.width, view.viewport.height));
    program.Set("u_viewProjection", view.viewProjection);
    program.Set("u_eye", view.position);
    program.Set("u_toSun", view.lighting.toSun);
    program.Set("u_sun", view.lighting.sun);
    program.Set("u_sky", view.lighting.sky);
    program.Set("u_ground", view.lighting.ground);
    program.Set("u_rim", view.lighting.rim);
}

void SendPose(Gpu::Program& program, const MeshPose& pose) {
    // With bones, neither the model matrix nor the normal matrix is sent.
    if (!pose.bones.empty()) return program.Set("u_bones", pose.bones);

    // The cofactors turn normals as the inverse transpose would, and exist for a flattened object too.
    const glm::mat3 axes(pose.model);
    // Scaled by (2, 1, 1), this gives (1, 2, 2), which is the inverse transpose (0.5, 1, 1) times
    // the determinant 2. Flattened by (1, 1, 0), it gives (0, 0, 1), where no inverse exists.
    const glm::mat3 cofactors(glm::cross(axes[1], axes[2]), glm::cross(axes[2], axes[0]), glm::cross(axes[0], axes[1]));
    program.Set("u_model", pose.model);
    // Mirroring makes the determinant negative and turns the cofactors about; its sign turns them
    // back. Scaled by (-1, 1, 1), the cofactors (1, -1, -1) become (-1, 1, 1).
    program.Set("u_normalMatrix", Matrix4(cofactors * Sign(glm::determinant(axes))));
}

/// A mirrored object shows the other side of each triangle.
Gpu::eCull Mirrored(Gpu::eCull cull) {
    if (cull == Gpu::eCull::None) return cull;
    return cull == Gpu::eCull::Back ? Gpu::eCull::Front : Gpu::eCull::Back;
}

const XmlAssetLoader<Material> g_loader("Material", [](const XmlNode& element) { return Make<Material>(element); });

/// Every material made so far; those that have gone are dropped as the list is read, or as it doubles.
struct MaterialList {
    std::vector<Handle<Material>> all;
    std::size_t liveAtLastCount = 0;
};

Global<MaterialList> g_materials;

void DropGone(MaterialList& list) {
    std::erase_if(list.all, [](const Handle<Material>& material) { return !material; });
    list.liveAtLastCount = list.all.size();
}

}  // namespace

std::vector<Handle<Material>> Material::Loaded() {
    DropGone(*g_materials);
    return g_materials->all;
}

void Material::OnCreated() {
    MaterialList& list = *g_materials;
    // Sweeping only once the list has doubled spreads the cost over the materials made: after a
    // sweep that leaves 100, the next comes at 264. The 64 keeps a short list from being swept at
    // every creation.
    if (list.all.size() >= 2 * list.liveAtLastCount + 64) DropGone(list);
    list.all.emplace_back(this);
}

Material::Material(Ref<Shader> shader) : m_shader(std::move(shader)) {}

// The file's name without folder or extension names the material.
Material::Material(const XmlNode& element) : name(std::filesystem::path(*element.location.file).stem()) {
    // Read ahead of the loop, since ReadProperty looks names up in the shader; the attributes can
    // then come in any order.
    const XmlAttribute& shader = element.Require("shader");
    m_shader = Shader::Find(shader.value);
    if (!m_shader) shader.Fail(fmt::format("there is no shader '{}'", shader.value));

    const FieldReader reader;
    for (const XmlAttribute& attribute : element.attributes) {
        if (attribute.name == "blend") {
            blend = reader.As<Gpu::eBlend>(attribute);
        } else if (attribute.name == "cull") {
            cull = reader.As<Gpu::eCull>(attribute);
        } else if (attribute.name == "depthWrite") {
            depthWrite = reader.As<bool>(attribute);
        } else if (attribute.name == "depthTest") {
            depthTest = reader.As<bool>(attribute);
        } else if (attribute.name == "queue") {
            queue = reader.As<int>(attribute);
        } else if (attribute.name != "shader") {
            ReadProperty(*this, attribute);
        }
    }
}

// Null leaves the present shader in place. Values already set are kept by name and apply wherever
// the new shader has a property of that name.
void Material::SetShader(Ref<Shader> shader) {
    if (shader) m_shader = std::move(shader);
}

float Material::GetFloat(std::string_view property) const { return GetVector(property).x; }

// A value set here wins over the shader's default; a name that neither knows gives zero.
Vector4 Material::GetVector(std::string_view property) const {
    if (const auto found = m_numbers.find(property); found != m_numbers.end()) return found->second;
    const Shader::Property* declared = m_shader->FindProperty(property);
    return declared ? declared->defaultValue : Vector4(0);
}

Color Material::GetColor(std::string_view property) const {
    const Vector4 value = GetVector(property);
    return {value.r, value.g, value.b, value.a};
}

// Null when none was set, as textures have no default to fall back on here.
Ref<Texture> Material::GetTexture(std::string_view property) const {
    const auto found = m_textures.find(property);
    return found == m_textures.end() ? nullptr : found->second;
}

void Material::SetFloat(std::string_view property, float value) { SetVector(property, {value, 0, 0, 0}); }

void Material::SetVector(std::string_view property, Vector4 value) { m_numbers[std::string(property)] = value; }

void Material::SetColor(std::string_view property, const Color& color) { SetVector(property, ToVector(color)); }

void Material::SetTexture(std::string_view property, Ref<Texture> texture) {
    m_textures[std::string(property)] = std::move(texture);
}

Gpu::State Material::State() const {
    // Settled first because depth writing follows it: unless depthWrite is set, an opaque material
    // writes depth and a blended one does not.
    const Gpu::eBlend usedBlend = blend.value_or(m_shader->Blend());
    return {usedBlend, cull.value_or(m_shader->Cull()), depthTest,
            depthWrite.value_or(usedBlend == Gpu::eBlend::Opaque)};
}

int Material::Queue() const {
    return queue.value_or(State().blend == Gpu::eBlend::Opaque ? RenderQueue::Opaque : RenderQueue::Transparent);
}

// When this returns false, no uniform was sent and the state is unchanged, so the caller must not
// draw.
bool Material::Use(const View& view, const MeshPose& pose) const {
    Gpu::Program& program = m_shader->GetProgram(VariantOf(*this, pose));
    if (!program.Use()) return false;
    SendProperties(program, *this, pose.tint);
    SendView(program, view);
    SendPose(program, pose);

    Gpu::State state = State();
    // A negative determinant means that the model matrix mirrors, which reverses the winding of
    // the triangles.
    if (glm::determinant(glm::mat3(pose.model)) < 0) state.cull = Mirrored(state.cull);
    Gpu::SetState(state);
    return true;
}

// Of the pose, only whether it has bones matters, so a skinned mesh needs a call of its own with
// some bones given.
bool Material::Prepare(const MeshPose& pose) const { return m_shader->GetProgram(VariantOf(*this, pose)).Use(); }

std::string Material::DebugName() const { return fmt::format("material '{}'", name); }

}  // namespace Engine
