#include "tests/windows/WineSession.h"

#include "testkit/Files.h"

#include <X11/Xlib.h>

#include <filesystem>
#include <system_error>

std::vector<std::string> WinePrefix::Environment() const
{
    return {
        "WINEPREFIX=" + Path(),
        "WINEDEBUG=-all",
        // No offer to install Mono or Gecko: the programs need neither.
        "WINEDLLOVERRIDES=mscoree,mshtml=",
        // Mesa's shader cache stays beside the prefix: no test shares it
        // with the user's or with another test.
        "XDG_CACHE_HOME=" + folder_->Path() + "/cache",
    };
}

// Runs a Wine tool to its end in a session of its own (setsid), so that what
// it leaves running for the prefix (the server, the services, the desktop)
// is not in the process group that the harness ends with a run.
bool WinePrefix::Tool(const std::vector<std::string>& command, int timeoutMs)
{
    ProgramRun run;
    std::vector<std::string> args{"-w"};
    args.insert(args.end(), command.begin(), command.end());
    if (!run.Start("/usr/bin/setsid", folder_->Path(), display_, Environment(), args)) {
        log_ += "cannot start " + command[0] + "\n";
        return false;
    }
    int code = -1;
    if (!run.WaitForExit(timeoutMs, &code) || code != 0) {
        log_ += command[0] + (command.size() > 1 ? " " + command[1] : "") + " failed (" + std::to_string(code) +
                "): " + run.Stderr() + "\n";
        return false;
    }
    return true;
}

bool WinePrefix::Create(const std::string& display, const std::string& desktopSize)
{
    Remove();
    log_.clear();
    display_ = display;
    const std::string wine = Loader();
    const std::string server = VELKOR_WINESERVER;
    const std::string prefixTemplate = VELKOR_WINE_TEMPLATE;
    if (!std::filesystem::is_directory(prefixTemplate)) {
        log_ = "no template prefix at '" + prefixTemplate + "' (tools/windows-test makes it)";
        return false;
    }
    // Where and how tools/windows-test finds what a killed test left.
    folder_ = std::make_unique<TempFolder>("velkor-wine", VELKOR_WINE_TMPDIR);
    if (folder_->Path().empty()) {
        log_ = "no folder for the prefix";
        return false;
    }
    std::error_code error;
    std::filesystem::copy(prefixTemplate, Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                          error);
    if (error) {
        log_ = "copying the template prefix: " + error.message();
        return false;
    }
    if (!desktopSize.empty()) {
        // Read by the desktop process when it starts: set before anything runs.
        const std::string reg = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n\"Desktop\"=\"Default\"\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n\"Default\"=\"" +
                                desktopSize + "\"\n";
        if (!folder_->Write("desktop.reg", reg) || !Tool({wine, "regedit", "/S", folder_->File("desktop.reg")}, 60000) ||
            !Tool({server, "-k"}, 20000) || !Tool({server, "-w"}, 20000)) {
            return false;
        }
    }
    // A persistent server, then the services (a plain boot: the template is
    // up to date): both outlive this call and belong to the prefix, not to
    // the program the test starts next.
    return Tool({server, "-p"}, 20000) && Tool({wine, "wineboot"}, 120000);
}

void WinePrefix::Remove()
{
    if (!folder_) {
        return;
    }
    Tool({VELKOR_WINESERVER, "-k"}, 20000);
    Tool({VELKOR_WINESERVER, "-w"}, 20000);
    folder_.reset();
}

namespace {

// The window's children, bottom to top.
std::vector<XWindow> Children(const XClient& client, XWindow window)
{
    std::vector<XWindow> found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(client.Raw(), window, &root, &parent, &children, &count) != 0) {
        found.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Polls for a window among the candidates until the test accepts one; 0 on timeout.
template <class Candidates, class Accept>
XWindow WaitFor(Candidates candidates, Accept accept, int timeoutMs)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < deadline) {
        for (XWindow candidate : candidates()) {
            if (accept(candidate)) {
                return candidate;
            }
        }
        SleepMs(50);
    }
    return 0;
}

}  // namespace

bool WineSession::StartWine(const std::string& desktopSize, const ServerOptions& options)
{
    if (!StartServer(ProgramOnServer::kScreenWidth, ProgramOnServer::kScreenHeight, options)) {
        return false;
    }
    return prefix.Create(server.Display(), desktopSize) || Failed("the Wine prefix: " + prefix.Log());
}

bool WineSession::LaunchWindows(const std::string& exe, const std::string& workingDir,
                                const std::vector<std::string>& env)
{
    const std::string path = exe.find('/') != std::string::npos ? exe : ProgramPath(exe);
    if (!std::filesystem::is_regular_file(path)) {
        return Failed("no " + path + " (tools/windows-build makes it)");
    }
    std::vector<std::string> environment = prefix.Environment();
    environment.insert(environment.end(), env.begin(), env.end());
    return Launch(WinePrefix::Loader(), workingDir, environment, {path});
}

bool WineSession::AnswerWineBox(const std::string& caption, XKeySym key)
{
    // The root's children, and in a virtual desktop the desktop's.
    const auto candidates = [this] {
        std::vector<XWindow> found = client.TopLevelWindows();
        for (XWindow topLevel : client.TopLevelWindows()) {
            for (XWindow child : Children(client, topLevel)) {
                found.push_back(child);
            }
        }
        return found;
    };
    const auto isBox = [this, &caption](XWindow candidate) {
        WindowGeometry geometry;
        return client.Viewable(candidate) && client.Title(candidate) == caption && client.Geometry(candidate, &geometry) &&
               geometry.width < 600 && geometry.height < 400;
    };
    const XWindow box = WaitFor(candidates, isBox, kWaitMs);
    if (box == 0) {
        std::string windows;
        for (XWindow topLevel : client.TopLevelWindows()) {
            windows += " '" + client.Title(topLevel) + "'";
        }
        return Failed("no message box \"" + caption + "\"; windows:" + windows);
    }
    return client.AnswerMessageBox(box, key) || Failed("the box \"" + caption + "\" could not be answered");
}

bool WineSession::WaitForWineWindow(const std::string& title, int width, int height)
{
    top = client.WaitForWindow(title, kWaitMs);
    if (top == 0) {
        return Failed("no window \"" + title + "\" appeared");
    }
    const auto isClientArea = [this, width, height](XWindow child) {
        WindowGeometry geometry;
        return client.Viewable(child) && client.Geometry(child, &geometry) && geometry.width == width &&
               geometry.height == height;
    };
    window = WaitFor([this] { return Children(client, top); }, isClientArea, kWaitMs);
    return window != 0 || Failed("no client area of " + std::to_string(width) + " x " + std::to_string(height));
}

bool WineSession::StartAnsweredNo(const ProgramInfo& program, const std::string& workingDir)
{
    if (!(StartWine() && LaunchWindows(std::string(program.name) + ".exe", workingDir) &&
          AnswerWineBox(program.title, XK_n) && WaitForWineWindow(program.title, program.width, program.height) &&
          FocusWindow())) {
        return false;
    }
    WindowGeometry outer;
    if (!client.Geometry(top, &outer) || outer.x != 0 || outer.y != 0 || outer.width <= program.width ||
        outer.height <= program.height) {
        return Failed("the framed window is " + std::to_string(outer.width) + " x " + std::to_string(outer.height) +
                      " at " + std::to_string(outer.x) + ", " + std::to_string(outer.y) +
                      ", not larger than its client area at the screen's origin");
    }
    return WaitForFirstFrame();
}

bool WineSession::FocusWindow()
{
    return (client.MovePointerTo(window, 20, 20) && client.Focus(top)) || Failed("the window could not be focused");
}

bool WineSession::TapKeyInWindow(XKeySym key)
{
    return FocusWindow() && client.TapKey(key);
}

XWindow FindTopLevel(const XClient& client, const std::string& title)
{
    for (XWindow window : client.TopLevelWindows()) {
        if (client.Title(window) == title) {
            return window;
        }
    }
    return 0;
}
