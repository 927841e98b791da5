// Three packed 32-bit floats: positions, normals and tangents are arrays of it.
#pragma once

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must be tightly packed for vertex arrays");
