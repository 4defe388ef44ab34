#pragma once
// The 3D view's shader sources: lit, textured and fogged surfaces; the sky; blob shadows.
namespace platform::render::shaders {

// A worn car's paint: the light, the sky's sheen and the haze per corner as below, the wear's
// blotches per pixel.
inline const char* kWornSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform bool hasUvs;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 eye;
uniform vec2 fogRange;  // start, end; no fog when end <= start
out vec3 worldPosition;
out vec2 texCoord;
out vec3 light;
out float sheen;
out float haze;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    vec3 n = normalize(normalMatrix * normal);
    // Faces are lit from the side the camera sees, whichever way their points run.
    if (dot(n, eye - world.xyz) < 0.0) n = -n;
    light = 0.38 + 0.62 * max(dot(n, -sunDirection), 0.0) * sunColor;
    // A little sheen from the sky on faces turned up.
    sheen = 0.06 * max(n.y, 0.0);
    haze = 0.0;
    if (fogRange.y > fogRange.x) {
        float fog = clamp((distance(eye, world.xyz) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
        haze = fog * fog;
    }
    if (hasUvs) {
        texCoord = uv;
    } else {
        // Laid over the world in 10 m tiles, on the plane the face is closest to.
        vec3 a = abs(n);
        texCoord = (a.y > 0.7 ? world.xz : (a.x > a.z ? world.zy : world.xy)) / 10.0;
    }
    gl_Position = viewProjection * world;
})";

inline const char* kWornSurfaceFragment = R"(#version 330 core
in vec3 worldPosition;
in vec2 texCoord;
in vec3 light;
in float sheen;
in float haze;
uniform vec4 color;
uniform bool textured;
uniform sampler2D surface;
uniform vec2 textureScale;
uniform vec2 textureOffset;
uniform float emission;
uniform float wear;
uniform vec3 fogColor;
out vec4 outColor;
void main() {
    vec3 base = color.rgb;
    if (textured) base *= texture(surface, texCoord * textureScale + textureOffset).rgb * 1.25;
    if (wear > 0.0) {
        // Wear dulls the paint towards a dirty grey, in blotches that grow with it.
        vec2 p = worldPosition.xz * 1.7 + worldPosition.y * 2.3;
        float blotch = fract(sin(dot(floor(p), vec2(12.9898, 78.233))) * 43758.5453);
        float grime = clamp(wear * (0.7 + 0.6 * blotch), 0.0, 1.0);
        base = mix(base, vec3(0.23, 0.2, 0.17), grime * 0.8);
    }
    vec3 lit = base * light + sheen + color.rgb * emission;
    outColor = vec4(mix(lit, fogColor, haze), color.a);
})";

// Every other surface. The light, the sky's sheen, the material's glow and the haze are
// worked out per corner and folded into two colours: every face is flat, so its light is the
// same all over it, and the haze changes slowly across a face. A pixel is its picture times
// `tint` plus `glow`: one look-up and one multiply-add, which is what a software renderer pays for.
inline const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform bool hasUvs;
uniform bool textured;
uniform vec4 color;
uniform float emission;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 eye;
uniform vec3 fogColor;
uniform vec2 fogRange;
out vec2 texCoord;
out vec3 tint;
out vec3 glow;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vec3 n = normalize(normalMatrix * normal);
    if (dot(n, eye - world.xyz) < 0.0) n = -n;
    vec3 light = 0.38 + 0.62 * max(dot(n, -sunDirection), 0.0) * sunColor;
    float sheen = 0.06 * max(n.y, 0.0);
    float haze = 0.0;
    if (fogRange.y > fogRange.x) {
        float fog = clamp((distance(eye, world.xyz) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
        haze = fog * fog;
    }
    tint = color.rgb * light * (1.0 - haze) * (textured ? 1.25 : 1.0);
    glow = (sheen + color.rgb * emission) * (1.0 - haze) + fogColor * haze;
    if (hasUvs) {
        texCoord = uv;
    } else {
        vec3 a = abs(n);
        texCoord = (a.y > 0.7 ? world.xz : (a.x > a.z ? world.zy : world.xy)) / 10.0;
    }
    gl_Position = viewProjection * world;
})";

inline const char* kSurfaceFragment = R"(#version 330 core
in vec2 texCoord;
in vec3 tint;
in vec3 glow;
uniform vec4 color;
uniform bool textured;
uniform sampler2D surface;
uniform vec2 textureScale;
uniform vec2 textureOffset;
out vec4 outColor;
void main() {
    vec3 picture = textured ? texture(surface, texCoord * textureScale + textureOffset).rgb : vec3(1.0);
    outColor = vec4(picture * tint + glow, color.a);
})";

// One triangle over the whole screen; each pixel looks along its ray. The ray from the eye
// through a point of the screen changes linearly across it, so it is found at the corners.
inline const char* kSkyVertex = R"(#version 330 core
uniform mat4 inverseViewProjection;
out vec3 ray;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec4 near = inverseViewProjection * vec4(ndc, -1.0, 1.0);
    ray = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
})";

inline const char* kSkyFragment = R"(#version 330 core
in vec3 ray;
uniform vec3 horizon;
uniform vec3 zenith;
uniform vec3 sunDirection;
uniform bool cloudy;
uniform sampler2D clouds;
out vec4 outColor;
void main() {
    vec3 look = normalize(ray);
    float up = max(look.y, 0.0);
    vec3 sky = mix(horizon, zenith, pow(up, 0.55));
    // Clouds on a high flat layer, thinning towards the horizon.
    if (cloudy && look.y > 0.02) {
        vec2 at = look.xz / look.y * 0.12;
        float cover = texture(clouds, at).r;
        // Clouds take the light of their sky: white by day, grey at night, warm at dusk.
        vec3 cloud = min(horizon * 1.25 + 0.18 * length(horizon), vec3(1.0));
        sky = mix(sky, cloud, cover * 0.7 * smoothstep(0.02, 0.25, look.y));
    }
    // Below the horizon the haze of the distance.
    if (look.y < 0.0) sky = horizon * 0.92;
    float sun = log2(max(dot(look, -sunDirection), 1e-6));
    sky += vec3(1.0, 0.92, 0.75) * (exp2(sun * 400.0) * 1.2 + exp2(sun * 12.0) * 0.12);
    outColor = vec4(sky, 1.0);
})";

// A soft dark ellipse on the ground under a car: the quad's corners run from -1 to 1.
inline const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 corner;
uniform mat4 model;
uniform mat4 viewProjection;
out vec2 along;
void main() {
    along = corner;
    gl_Position = viewProjection * model * vec4(corner.x, 0.0, corner.y, 1.0);
})";

inline const char* kShadowFragment = R"(#version 330 core
in vec2 along;
uniform float strength;
out vec4 outColor;
void main() {
    float d = length(along);
    outColor = vec4(0.0, 0.0, 0.0, strength * (1.0 - smoothstep(0.55, 1.0, d)));
})";

}  // namespace platform::render::shaders
