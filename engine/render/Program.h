#pragma once

#include <glm/glm.hpp>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Gpu.h"

namespace Engine {
class Texture;
}

namespace Engine::Gpu {

/// A GLSL ES 3.00 program. The sources leave out the version line and the default precision.
class Program {
public:
    Program(std::string name, std::string vertexSource, std::string fragmentSource);

    /// Makes this the program that draws, compiling it the first time. False when it does not
    /// compile, which is logged once.
    bool Use();

    /// These follow Use(). A uniform that the program lacks is ignored.
    void Set(std::string_view uniform, int value);
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, const glm::vec2& value);
    void Set(std::string_view uniform, const glm::vec3& value);
    void Set(std::string_view uniform, const glm::vec4& value);
    void Set(std::string_view uniform, const glm::mat4& value);
    void Set(std::string_view uniform, std::span<const glm::vec4> values);
    /// No texture samples as opaque white.
    void SetTexture(std::string_view uniform, int unit, Texture* texture);

private:
    void Link();
    int Location(std::string_view uniform);

    std::string m_name;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    Name m_program;
    bool m_linked = false;
    std::map<std::string, int, std::less<>> m_locations;
};

}  // namespace Engine::Gpu
