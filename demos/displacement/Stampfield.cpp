// Stampfield: paint a height map in the lower-left panel and watch the grid rise.
#include "demos/displacement/DisplacementDemo.h"
#include "shell/Shell.h"

namespace {
const Program kStampfield{"Stampfield", "VELKOR - Chapter 5 - Displacement Mapping", 1024, 768, nullptr};
using StampfieldShell = Shell<DisplacementDemo, AbsoluteRouting<DisplacementDemo, &DisplacementDemo::PaintAt>>;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return StampfieldShell::WinMain(instance, kStampfield);
}
