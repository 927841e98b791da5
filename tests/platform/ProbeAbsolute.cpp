// The probe scene under absolute routing: left-button positions only.
#include "shell/Shell.h"
#include "tests/platform/ProbeScene.h"
#include "tests/platform/Probes.h"

namespace {
using ProbeAbsoluteShell = Shell<ProbeScene, AbsoluteRouting<ProbeScene, &ProbeScene::PaintAt>>;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return ProbeAbsoluteShell::WinMain(instance, kAbsoluteProbeLine);
}
