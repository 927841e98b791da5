// The two shapes the scenes draw as meshes. Each returns a new heap Mesh that
// the caller releases with DeleteMesh, or null when the arguments are rejected.
#pragma once

#include "geometry/Mesh.h"

#include <cstdint>

// A flat grid in the XZ plane centred on the origin, width along x and depth
// along z, with rows cells along x and columns cells along z, as a triangle
// list. Null for a negative extent, fewer than one cell either way, or a grid
// of more than 65,536 vertices (beyond what 16-bit indices can address).
Mesh* CreatePlane(float width, float depth, std::int32_t columns, std::int32_t rows);

// A width x height rectangle in the XY plane with its lower-left corner at the
// origin, as a four-vertex fan with one colour per corner. Null for a
// negative extent.
Mesh* CreateQuad(float width, float height);
