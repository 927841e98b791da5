// The probe scene under delta routing: left and right drags as movements.
#include "shell/Shell.h"
#include "tests/platform/ProbeScene.h"
#include "tests/platform/Probes.h"

namespace {
const Program kProbeDelta{kDeltaProbeLine.name, kDeltaProbeLine.title, kDeltaProbeLine.width, kDeltaProbeLine.height,
                          nullptr};
using ProbeDeltaShell = Shell<ProbeScene, DeltaRouting<ProbeScene, &ProbeScene::LeftDrag, &ProbeScene::RightDrag>>;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return ProbeDeltaShell::WinMain(instance, kProbeDelta);
}
