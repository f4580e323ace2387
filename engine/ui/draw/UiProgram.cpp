/*
 * Compiles the UI shader in variants, one for each mix of texture, shape and mask that is asked
 * for, and keeps them for later draws. The switches go in front of the fragment source, so a part
 * that is off costs nothing per pixel. The vertex stage and the vertex layout are the same for
 * every variant.
 */
#include "engine/ui/draw/UiProgram.h"

#include <fmt/format.h>

#include <map>

#include "engine/core/Global.h"

namespace Engine {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec4 a_borderColor;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_points;
layout(location = 5) in vec4 a_halfSizes;
layout(location = 6) in vec4 a_parameters;
out vec4 v_color;
out vec2 v_uv;
out vec4 v_points;
flat out vec4 v_borderColor;
flat out vec4 v_halfSizes;
flat out vec4 v_parameters;

void main() {
    gl_Position = a_position;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_borderColor = vec4(a_borderColor.rgb * a_borderColor.a, a_borderColor.a);
    v_uv = a_uv;
    v_points = a_points;
    v_halfSizes = a_halfSizes;
    v_parameters = a_parameters;
}
)";

// Colours are premultiplied throughout, so scaling all four channels fades a pixel. A uv.x below
// -1000 means white, which lets untextured quads share a textured draw. The edge distance is
// negative inside, and a w of -1 swaps the sides. With a border width of 3, the fill turns into
// border between -3.5 and -2.5, and coverage falls from 1 to 0 between -0.5 and 0.5.
constexpr const char* kFragmentShader = R"(
uniform sampler2D u_texture;
uniform float u_premultiplied;
in vec4 v_color;
in vec2 v_uv;
in vec4 v_points;
flat in vec4 v_borderColor;
flat in vec4 v_halfSizes;
flat in vec4 v_parameters;
out vec4 o_color;

float DistanceToBox(vec2 point, vec2 halfSize, float radius) {
    vec2 corner = abs(point) - halfSize + radius;
    return length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
}

void main() {
    vec4 color = v_color;
#if TEXTURE
    vec4 texel = texture(u_texture, v_uv);
    texel.rgb *= max(texel.a, u_premultiplied);
    color *= v_uv.x < -1000.0 ? vec4(1.0) : texel;
#endif
#if SHAPE
    float edge = DistanceToBox(v_points.xy, v_halfSizes.xy, v_parameters.x) * v_parameters.w;
    color = mix(color, v_borderColor, clamp(edge + v_parameters.z + 0.5, 0.0, 1.0));
    color *= smoothstep(-0.5, 0.5, -edge);
#endif
#if MASK
    color *= clamp(0.5 - DistanceToBox(v_points.zw, v_halfSizes.zw, v_parameters.y), 0.0, 1.0);
#endif
    o_color = color;
}
)";

// References into a std::map outlive later insertions, so a program handed out stays valid when
// another variant is added.
Global<std::map<int, Gpu::Program>> g_programs;

}  // namespace

std::vector<Gpu::Attribute> UiGpuVertex::Layout() {
    using enum Gpu::Attribute::eType;
    // The order matches locations 0 to 6 of the vertex shader; change both together.
    return {{Float, 4, offsetof(UiGpuVertex, position)},
            {NormalizedByte, 4, offsetof(UiGpuVertex, color)},
            {NormalizedByte, 4, offsetof(UiGpuVertex, borderColor)},
            {Float, 2, offsetof(UiGpuVertex, uv)},
            {Float, 4, offsetof(UiGpuVertex, points)},
            {Float, 4, offsetof(UiGpuVertex, halfSizes)},
            {Float, 4, offsetof(UiGpuVertex, parameters)}};
}

Gpu::Program& UiProgram(UiFeatures features) {
    auto& programs = *g_programs;
    // One bit for each feature, so no two mixes share a key: texture with mask gives 5.
    const int key = features.texture + 2 * features.shape + 4 * features.mask;
    if (!programs.contains(key)) {
        const std::string switches = fmt::format("#define TEXTURE {:d}\n#define SHAPE {:d}\n#define MASK {:d}\n",
                                                 features.texture, features.shape, features.mask);
        programs.try_emplace(key, "UI", kVertexShader, switches + kFragmentShader);
    }
    return programs.at(key);
}

}  // namespace Engine
