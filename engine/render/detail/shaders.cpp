#include "engine/render/detail/shaders.h"

namespace engine::gl {

// The casual look, lit per vertex (software rendering and phones both like a light fragment stage):
// a sunlit side with a soft wrap into the shade, hemisphere ambient, and a faint rim that keeps
// shapes apart from the background. The normal goes through the model matrix divided by its squared
// axis scales, which is the inverse transpose for any rotation and scale (shear aside).
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uUnlit;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    mat3 linear = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vec3 n = normalize(linear * (aNormal / scale2));
    float facing = dot(n, -uLightDirection);
    float diffuse = clamp(facing, 0.0, 1.0) * 0.8 + (facing * 0.5 + 0.5) * 0.2;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - world);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.10;
    vec3 light = uUnlit > 0.5 ? vec3(1.0) : ambient + uLightColor * diffuse;
    vColor = vec4(iColor.rgb * light + vec3(uUnlit > 0.5 ? 0.0 : rim), iColor.a);
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = min(texture(uTexture, vUv) * vColor, vec4(1.0));
}
)";

// Blob shadows are built on the CPU, four corners a disc, and drawn in one call: each disc is too
// small to be worth an instance. Their varyings are the mesh program's (a highp vec2 and a mediump
// colour, every component read, none of them uniform: the linker would make those uniforms of the
// fragment stage),
// so that Mesa's software renderer sets up both programs' triangles with one routine; the lift over
// the ground keeps the disc in front of it without a polygon offset, which would need a routine of
// its own.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;     // across the disc, -1..1
layout(location = 2) in vec4 aColor;  // the shadow's colour, the disc's opacity
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.3, 1.0, length(vUv)));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace engine::gl
