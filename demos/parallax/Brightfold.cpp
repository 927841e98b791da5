#include "demos/Programs.h"
#include "demos/parallax/ParallaxDemo.h"
#include "platform/ShaderCache.h"
#include "shell/Shell.h"

namespace {

// The table line; a name missing from it does not compile.
constexpr const ProgramInfo& kLine = *FindProgram("Brightfold");
const Program kBrightfold{kLine.name, kLine.title, kLine.width, kLine.height, nullptr};
using BrightfoldShell = Shell<ParallaxDemo, DeltaRouting<ParallaxDemo, &ParallaxDemo::RotateCamera, &ParallaxDemo::MoveLight>>;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // A shader with warnings is refused, so every start needs the real log.
    CompileShadersAfresh();
    return BrightfoldShell::WinMain(instance, kBrightfold);
}
