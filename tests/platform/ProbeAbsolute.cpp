// The probe scene under absolute routing: left-button positions only.
#include "shell/Shell.h"
#include "tests/platform/ProbeScene.h"

namespace {
const Program kProbeAbsolute{"ProbeAbsolute", "VELKOR \xe2\x80\x93 Probe (absolute)", 1024, 768, nullptr};
using ProbeAbsoluteShell = Shell<ProbeScene, AbsoluteRouting<ProbeScene, &ProbeScene::PaintAt>>;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return ProbeAbsoluteShell::WinMain(instance, kProbeAbsolute);
}
