#include "tests/windows/WineSession.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

std::vector<std::string> WinePrefix::Environment() const
{
    return {
        "WINEPREFIX=" + path_,
        "WINEDEBUG=-all",
        // No offer to install Mono or Gecko: the programs need neither.
        "WINEDLLOVERRIDES=mscoree,mshtml=",
        // Mesa's shader cache stays inside the prefix: no test shares it
        // with the user's or with another test.
        "XDG_CACHE_HOME=" + path_ + "/cache",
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
    if (!run.Start("/usr/bin/setsid", path_, display_, Environment(), args)) {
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
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        return false;
    }
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const std::filesystem::path candidate =
            base / ("velkor-wine-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate.string();
        }
    }
    if (path_.empty()) {
        log_ = "no folder for the prefix";
        return false;
    }
    std::filesystem::copy(prefixTemplate, path_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                          error);
    if (error) {
        log_ = "copying the template prefix: " + error.message();
        return false;
    }
    if (!desktopSize.empty()) {
        // Read by the desktop process when it starts: set before anything runs.
        const std::string regFile = path_ + "/desktop.reg";
        std::ofstream reg(regFile);
        reg << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n\"Desktop\"=\"Default\"\n\n"
            << "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n\"Default\"=\"" << desktopSize << "\"\n";
        reg.close();
        if (!Tool({wine, "regedit", "/S", regFile}, 60000) || !Tool({server, "-k"}, 20000) ||
            !Tool({server, "-w"}, 20000)) {
            return false;
        }
    }
    // A persistent server, then the services: both outlive this call and
    // belong to the prefix, not to the program the test starts next.
    return Tool({server, "-p"}, 20000) && Tool({wine, "wineboot", "-u"}, 120000);
}

void WinePrefix::Remove()
{
    if (path_.empty()) {
        return;
    }
    Tool({VELKOR_WINESERVER, "-k"}, 20000);
    Tool({VELKOR_WINESERVER, "-w"}, 20000);
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    path_.clear();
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

}  // namespace

XWindow WaitForWineBox(const XClient& client, const std::string& caption, int timeoutMs)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < deadline) {
        // The root's children, and in a virtual desktop the desktop's.
        std::vector<XWindow> candidates = client.TopLevelWindows();
        for (XWindow window : client.TopLevelWindows()) {
            for (XWindow child : Children(client, window)) {
                candidates.push_back(child);
            }
        }
        for (XWindow window : candidates) {
            WindowGeometry geometry;
            if (client.Viewable(window) && client.Title(window) == caption && client.Geometry(window, &geometry) &&
                geometry.width < 600 && geometry.height < 400) {
                return window;
            }
        }
        SleepMs(50);
    }
    return 0;
}

XWindow WaitForClientArea(const XClient& client, XWindow topLevel, int width, int height, int timeoutMs)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < deadline) {
        for (XWindow child : Children(client, topLevel)) {
            WindowGeometry geometry;
            if (client.Viewable(child) && client.Geometry(child, &geometry) && geometry.width == width &&
                geometry.height == height) {
                return child;
            }
        }
        SleepMs(50);
    }
    return 0;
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
