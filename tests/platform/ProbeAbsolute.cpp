// The probe scene under absolute routing: left-button positions only, and
// the keys the shell passes on.
#include "shell/Shell.h"
#include "tests/platform/ProbeScene.h"
#include "tests/platform/Probes.h"

namespace {
using ProbeAbsoluteShell = Shell<ProbeKeyScene, AbsoluteRouting<ProbeKeyScene, &ProbeKeyScene::PaintAt>>;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return ProbeAbsoluteShell::WinMain(instance, kAbsoluteProbeLine);
}
