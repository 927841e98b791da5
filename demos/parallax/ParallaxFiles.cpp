/*
 * Defines the scene's four input file names, const pointers that get external linkage only through
 * the included header's extern declarations.
 */
#include "demos/parallax/ParallaxFiles.h"

const char* const ParallaxColorTextureFile = "parallax_color_texture.tga";
const char* const ParallaxNormBumpTextureFile = "parallax_normbump_texture.tga";
const char* const ParallaxVertexShaderFile = "parallax_vert_shad.txt";
const char* const ParallaxFragmentShaderFile = "parallax_frag_shad.txt";
