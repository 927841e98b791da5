// The probe scene under delta routing: left and right drags as movements.
#include "shell/Shell.h"
#include "tests/platform/ProbeScene.h"
#include "tests/platform/Probes.h"

namespace {
using ProbeDeltaShell = Shell<ProbeScene, DeltaRouting<ProbeScene, &ProbeScene::LeftDrag, &ProbeScene::RightDrag>>;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return ProbeDeltaShell::WinMain(instance, kDeltaProbeLine);
}
