#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Gpu.h"

namespace Engine {

class Shader;
class Texture;
struct View;
struct XmlNode;

/// Where a mesh is drawn.
struct MeshPose {
    Matrix4 model{1};
    /// For a skinned mesh, in place of `model`: the top three rows of each bone's matrix.
    std::span<const Vector4> bones;
    /// Multiplies the material's main colour.
    Color tint = Color::White();
};

/// A shader with values for its properties. One that was loaded is shared: copy it before changing it, with
/// `Make<Material>(*loaded)` or Renderer::OwnMaterial.
class Material : public Object {
public:
    static constexpr std::string_view MainColorName = "_Color";
    static constexpr std::string_view MainTextureName = "_MainTexture";

    explicit Material(Ref<Shader> shader);
    explicit Material(const XmlNode& element);

    /// Those in memory now, loaded or copied, in the order that they were made.
    static std::vector<Handle<Material>> Loaded();

    const Ref<Shader>& GetShader() const { return m_shader; }
    /// The values that were set are kept. An empty shader changes nothing.
    void SetShader(Ref<Shader> shader);

    // A property that was never set has the shader's default; one that the shader lacks is kept, but not drawn.
    float GetFloat(std::string_view property) const;
    Vector4 GetVector(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    Ref<Texture> GetTexture(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    void SetVector(std::string_view property, Vector4 value);
    void SetColor(std::string_view property, const Color& color);
    void SetTexture(std::string_view property, Ref<Texture> texture);

    Color MainColor() const { return GetColor(MainColorName); }
    void SetMainColor(const Color& color) { SetColor(MainColorName, color); }
    Ref<Texture> MainTexture() const { return GetTexture(MainTextureName); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(MainTextureName, std::move(texture)); }

    Gpu::State State() const;
    int Queue() const;
    /// Sets the program, the properties and the state for the next draw. False when the shader does not compile.
    bool Use(const View& view, const MeshPose& pose) const;
    /// Builds the program that Use would need for such a pose, without sending it anything, so that no texture is
    /// made ready for it. False when the shader does not compile.
    bool Prepare(const MeshPose& pose) const;

    std::string DebugName() const override;

    std::string name;
    // Where these are left unset, the shader decides. Only opaque materials write depth unless told to.
    std::optional<Gpu::eBlend> blend;
    std::optional<Gpu::eCull> cull;
    std::optional<bool> depthWrite;
    std::optional<int> queue;
    bool depthTest = true;

protected:
    void OnCreated() override;

private:
    Ref<Shader> m_shader;
    std::map<std::string, Vector4, std::less<>> m_numbers;
    std::map<std::string, Ref<Texture>, std::less<>> m_textures;
};

}  // namespace Engine
