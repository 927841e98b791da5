#include "demos/parallax/ParallaxDemo.h"
#include "shell/Shell.h"

namespace {

const Program kBrightfold{"Brightfold", "VELKOR - Chapter 5 - Parallax Mapping", 1024, 768, nullptr};
using BrightfoldShell = Shell<ParallaxDemo, DeltaRouting<ParallaxDemo, &ParallaxDemo::RotateCamera, &ParallaxDemo::MoveLight>>;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return BrightfoldShell::WinMain(instance, kBrightfold);
}
