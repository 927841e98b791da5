// Stampfield: paint a height map in the lower-left panel and watch the grid rise.
#include "demos/Programs.h"
#include "demos/displacement/DisplacementDemo.h"
#include "shell/Shell.h"

namespace {
// The table line; a name missing from it does not compile.
constexpr const ProgramInfo& kStampfield = *FindProgram("Stampfield");
using StampfieldShell = Shell<DisplacementDemo, AbsoluteRouting<DisplacementDemo, &DisplacementDemo::PaintAt>>;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    return StampfieldShell::WinMain(instance, commandLine, kStampfield);
}
