#include "tools/parallax-quality/WallFloor.h"

#include "tools/parallax-quality/DataFolder.h"

#include "demos/parallax/ParallaxFiles.h"

// The scene's Init needs rm_Tangent active (it enables and points it, and
// an inactive one is an error there), so the tangent reaches the fragment
// stage as the written alpha, which nothing shows; the uniforms the scene
// sets every frame are not declared, and setting them is then a no-op.
const char* const kWallFloorVertexShader = R"(#version 120
// The floor's vertex stage: the wall's position and texture coordinates.
attribute vec3 rm_Tangent;
varying vec2 texCoord;
varying float tangentLength;

void main()
{
    texCoord = gl_MultiTexCoord0.xy;
    tangentLength = length(rm_Tangent);
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

const char* const kWallFloorFragmentShader = R"(#version 120
// The floor's fragment stage: one fetch of the colour image, nothing else.
uniform sampler2D TextureColor;
varying vec2 texCoord;
varying float tangentLength;

void main()
{
    gl_FragColor = vec4(texture2D(TextureColor, texCoord).rgb, tangentLength);
}
)";

bool MakeWallFloorFolder(const TempFolder& target, const std::string& images, std::string& failure)
{
    if (!MakeDataFolder(target, images, images, 0, failure)) {
        return false;
    }
    if (!target.Write(ParallaxVertexShaderFile, kWallFloorVertexShader) ||
        !target.Write(ParallaxFragmentShaderFile, kWallFloorFragmentShader)) {
        failure = "cannot write the floor's shaders into " + target.Path();
        return false;
    }
    return true;
}
