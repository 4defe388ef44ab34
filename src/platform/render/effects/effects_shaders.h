#pragma once
// The effects' one shader: coloured quads whose shape is a soft round spot (particles,
// glows, minimap markers), a strip soft at its long edges (skid marks) or a solid fill.
namespace platform::fx::shaders {

inline const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in float shape;
uniform mat4 viewProjection;
out vec2 texCoord;
out vec4 tint;
flat out int form;
void main() {
    texCoord = uv;
    tint = color;
    form = int(shape + 0.5);
    gl_Position = viewProjection * vec4(position, 1.0);
})";

inline const char* kEffectFragment = R"(#version 330 core
in vec2 texCoord;
in vec4 tint;
flat in int form;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (form == 0) {
        float d = length(texCoord * 2.0 - 1.0);
        a = clamp(1.0 - d, 0.0, 1.0);
        a *= a;
    } else if (form == 1) {
        float d = abs(texCoord.x * 2.0 - 1.0);
        a = clamp(1.0 - d * d * d, 0.0, 1.0);
    } else if (form == 3) {
        // A disc with a hard edge (the minimap's markers).
        a = length(texCoord * 2.0 - 1.0) <= 1.0 ? 1.0 : 0.0;
    }
    if (a <= 0.0) discard;
    fragColor = vec4(tint.rgb, tint.a * a);
})";

}  // namespace platform::fx::shaders
