// The four files the parallax scene reads from the working directory: its
// two images and its two shader sources.
#pragma once

extern const char* const ParallaxColorTextureFile;    // "parallax_color_texture.tga"
extern const char* const ParallaxNormBumpTextureFile; // "parallax_normbump_texture.tga"
extern const char* const ParallaxVertexShaderFile;    // "parallax_vert_shad.txt"
extern const char* const ParallaxFragmentShaderFile;  // "parallax_frag_shad.txt"
