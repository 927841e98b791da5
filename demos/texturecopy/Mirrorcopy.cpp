#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#include "shell/Shell.h"

namespace {

void BeforeInit()
{
    StartGlut();
}

const Program kMirrorcopy{"Mirrorcopy", "VELKOR - Chapter 5 - Render To Texture 1", 800, 600, BeforeInit};
using MirrorcopyShell =
    Shell<TextureCopyDemo, DeltaRouting<TextureCopyDemo, &TextureCopyDemo::RotateTeapot, &TextureCopyDemo::RotateDodecahedron>>;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return MirrorcopyShell::WinMain(instance, kMirrorcopy);
}
