/*
 * Turns a pair of GLSL sources into a GL program and feeds it uniforms. Use links on its first
 * call and records the outcome, and the setters then write to whichever program is current, so
 * they must come after a successful Use of the same object. Each setter goes through Location,
 * which remembers where a name was found.
 */
#include "engine/render/Program.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Texture.h"

namespace Engine::Gpu {
namespace {

struct Fallback {
    Ref<Texture> white = Texture::FromBitmap(Bitmap::Filled(1, 1, Pixel(255)), false);
};

Global<Fallback> g_fallback;

template <class GetLog>
std::string InfoLog(GLuint object, GetLog getLog) {
    // Zeroed, so that the result is an empty string when GL writes nothing. A log longer than 2047
    // characters is cut short.
    std::array<char, 2048> text{};
    getLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

/// Returns what the compiler had to say.
std::string AttachStage(GLuint program, GLenum stage, const std::string& source) {
    // GLSL wants the version line before all else, so the shared opening goes in as a separate
    // string ahead of the source.
    const char* parts[] = {"#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n", source.c_str()};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    std::string log = InfoLog(shader, glGetShaderInfoLog);
    // While it is attached, the shader is only marked for deletion; it goes when the program does.
    // Its compile status is not asked for, as a stage that failed also makes the link fail.
    glDeleteShader(shader);
    return log;
}

}  // namespace

Program::Program(std::string name, std::string vertexSource, std::string fragmentSource)
    : m_name(std::move(name)), m_vertexSource(std::move(vertexSource)), m_fragmentSource(std::move(fragmentSource)) {}

bool Program::Use() {
    if (!m_program) Link();
    if (m_linked) glUseProgram(*m_program);
    return m_linked;
}

void Program::Set(std::string_view uniform, int value) { glUniform1i(Location(uniform), value); }

void Program::Set(std::string_view uniform, float value) { glUniform1f(Location(uniform), value); }

void Program::Set(std::string_view uniform, const glm::vec2& value) { glUniform2fv(Location(uniform), 1, &value.x); }

void Program::Set(std::string_view uniform, const glm::vec3& value) { glUniform3fv(Location(uniform), 1, &value.x); }

void Program::Set(std::string_view uniform, const glm::vec4& value) { glUniform4fv(Location(uniform), 1, &value.x); }

void Program::Set(std::string_view uniform, const glm::mat4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &value[0].x);
}

void Program::Set(std::string_view uniform, std::span<const glm::vec4> values) {
    // An empty span has no first element to take the address of.
    if (!values.empty()) glUniform4fv(Location(uniform), static_cast<GLsizei>(values.size()), &values[0].x);
}

void Program::SetTexture(std::string_view uniform, int unit, Texture* texture) {
    (texture && !texture->IsDestroyed() ? *texture : *g_fallback->white).Bind(unit);
    Set(uniform, unit);
}

void Program::Link() {
    // The name stays set even when linking fails, so Use does not compile and log again at each
    // draw.
    m_program = Name(Name::eKind::Program);
    m_locations.clear();
    std::string log = AttachStage(*m_program, GL_VERTEX_SHADER, m_vertexSource);
    log += AttachStage(*m_program, GL_FRAGMENT_SHADER, m_fragmentSource);
    glLinkProgram(*m_program);

    GLint linked = GL_FALSE;
    glGetProgramiv(*m_program, GL_LINK_STATUS, &linked);
    m_linked = linked == GL_TRUE;
    if (!m_linked)
        Log::Error(
            fmt::format("Shader {} does not compile: {}{}", m_name, log, InfoLog(*m_program, glGetProgramInfoLog)));
}

int Program::Location(std::string_view uniform) {
    // The transparent comparison finds a known name without building a string. A missing uniform
    // is remembered as -1, which glUniform calls ignore.
    if (const auto known = m_locations.find(uniform); known != m_locations.end()) return known->second;
    const std::string name(uniform);
    return m_locations[name] = glGetUniformLocation(*m_program, name.c_str());
}

}  // namespace Engine::Gpu
