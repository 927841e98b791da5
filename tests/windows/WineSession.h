// The Windows programs under Wine, for end-to-end tests on a private Xvfb:
// a Wine prefix of the test's own, and a ProgramSession whose steps know
// the few ways Wine's windows differ from the Linux layer's.
//
//   WineSession s;
//   s.StartWine();                                  // server, client, prefix
//   s.LaunchWindows("Stampfield.exe", folder);      // from ProgramDir()
//   s.AnswerWineBox(program.title, XK_n);           // Wine's Yes/No box
//   s.WaitForWineWindow(program);                   // top and its client area
//   s.TapKeyInWindow(XK_Escape);  s.ExitCode();
//
// The build compiles in where the wine loader, the wineserver and the
// template prefix (made once by tools/windows-test, copied for every test)
// are; ProgramDir() is the Windows programs' folder.
#pragma once

#include "testkit/TempFolder.h"
#include "tests/support/ProgramSession.h"

#include <memory>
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
    const std::string& Log() const { return log_; }

private:
    bool Tool(const std::vector<std::string>& command, int timeoutMs);
    std::string Path() const { return folder_ ? folder_->Path() + "/prefix" : std::string(); }

    std::unique_ptr<TempFolder> folder_;  // the prefix and Mesa's cache beside it
    std::string display_;
    std::string log_;
};

class WineSession : public ProgramSession {
public:
    // A private 1280 x 1024 server with what the options add, a client, and
    // a prefix of the session's own, with a virtual desktop of that size
    // when one is given.
    bool StartWine(const std::string& desktopSize = "", const ServerOptions& options = {});

    // Starts a Windows program from ProgramDir() (or, for a path with a
    // folder in it, that one) in workingDir through Wine, with the prefix's
    // variables and the extra ones given.
    bool LaunchWindows(const std::string& exe, const std::string& workingDir,
                       const std::vector<std::string>& env = {});

    // Wine draws a message box as a plain top-level window named after its
    // caption (not typed as a dialog), smaller than any program window, and
    // answers Escape on a Yes/No box with Cancel: the box is answered with
    // the key of its button (XK_n, XK_y, XK_Return for OK).
    bool AnswerWineBox(const std::string& caption, XKeySym key);

    // Wine's top-level window holds its own frame and caption; the client
    // area, where the GL draws, is a child X window of exactly the client
    // size. Waits for both: `top` is the frame, `window` the client area,
    // where captures and input go.
    bool WaitForWineWindow(const std::string& title, int width, int height);

    // The start of one program, answered No: the window at the screen's
    // origin, its client area at the program's size, focused as a window
    // manager would focus it, and its first frame.
    bool StartAnsweredNo(const ProgramInfo& program, const std::string& workingDir);

    // Keys reach only Wine's foreground window, and a window shown while the
    // prefix's foreground is elsewhere does not become it by itself: the
    // frame is given the focus, with the pointer over the client area.
    bool FocusWindow();
    bool TapKeyInWindow(XKeySym key);

    WinePrefix prefix;
    XWindow top = 0;
};

// The top-level window whose title is the given one, among the root's
// children (Wine's virtual desktop is one of them), else 0.
XWindow FindTopLevel(const XClient& client, const std::string& title);
