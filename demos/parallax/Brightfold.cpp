#include "demos/Programs.h"
#include "demos/parallax/ParallaxDemo.h"
#include "shell/Shell.h"

namespace {

// The table line; a name missing from it does not compile.
constexpr const ProgramInfo& kBrightfold = *FindProgram("Brightfold");
using BrightfoldShell = Shell<ParallaxDemo, DeltaRouting<ParallaxDemo, &ParallaxDemo::RotateCamera, &ParallaxDemo::MoveLight>>;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    return BrightfoldShell::WinMain(instance, commandLine, kBrightfold);
}
