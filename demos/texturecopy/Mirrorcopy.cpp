#include "demos/Programs.h"
#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#include "shell/Shell.h"

namespace {

void BeforeInit()
{
    StartGlut();
}

// The table line; a name missing from it does not compile.
constexpr const ProgramInfo& kMirrorcopy = *FindProgram("Mirrorcopy");
using MirrorcopyShell =
    Shell<TextureCopyDemo, DeltaRouting<TextureCopyDemo, &TextureCopyDemo::RotateTeapot, &TextureCopyDemo::RotateDodecahedron>>;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    return MirrorcopyShell::WinMain(instance, commandLine, kMirrorcopy, BeforeInit);
}
