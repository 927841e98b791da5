// The probe scene under delta routing: left and right drags as movements.
#include "shell/Shell.h"
#include "tests/platform/ProbeScene.h"

namespace {
const Program kProbeDelta{"ProbeDelta", "VELKOR \xe2\x80\x93 Probe (delta)", 800, 600, nullptr};
using ProbeDeltaShell = Shell<ProbeScene, DeltaRouting<ProbeScene, &ProbeScene::LeftDrag, &ProbeScene::RightDrag>>;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return ProbeDeltaShell::WinMain(instance, kProbeDelta);
}
