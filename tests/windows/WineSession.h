// The Windows programs under Wine, for end-to-end tests on a private Xvfb:
// a Wine prefix of the test's own, and the few ways Wine's windows differ
// from the Linux layer's.
//
//   WinePrefix wine;  wine.Create(server.Display());
//   run.Start(wine.Loader(), dir, server.Display(), wine.Environment(), {exe});
//   XWindow box = WaitForWineBox(client, title, 15000);   // answer with XK_n
//
// The build compiles in where the wine loader, the wineserver and the
// template prefix (made once by tools/windows-test, copied for every test)
// are.
#pragma once

#include "tests/support/XSession.h"

#include <string>
#include <vector>

class WinePrefix {
public:
    WinePrefix() = default;
    ~WinePrefix() { Remove(); }
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    // Copies the template into a fresh folder and starts the prefix's
    // wineserver and services against the display, so that they exist before
    // the program does and none of them holds the test's output open. With a
    // desktop size the prefix runs its programs in a virtual desktop of that
    // size. False, with the reason in Log(), when any step fails.
    bool Create(const std::string& display, const std::string& desktopSize = "");

    // Ends every process of the prefix, then deletes it.
    void Remove();

    // The variables a program of this prefix runs with.
    std::vector<std::string> Environment() const;
    static std::string Loader() { return VELKOR_WINE; }
    const std::string& Path() const { return path_; }
    const std::string& Log() const { return log_; }

private:
    bool Tool(const std::vector<std::string>& command, int timeoutMs);

    std::string path_;
    std::string display_;
    std::string log_;
};

// Wine draws a message box as a plain top-level window named after its
// caption (not typed as a dialog), smaller than any program window. Waits
// for one with this caption; 0 on timeout.
XWindow WaitForWineBox(const XClient& client, const std::string& caption, int timeoutMs);

// Wine's top-level window holds its own frame and caption; the client area,
// where the GL draws, is a child X window of exactly the client size.
// Waits for it; 0 on timeout.
XWindow WaitForClientArea(const XClient& client, XWindow topLevel, int width, int height, int timeoutMs);

// The top-level window whose title is the given one, among the root's
// children (Wine's virtual desktop is one of them), else 0.
XWindow FindTopLevel(const XClient& client, const std::string& title);
