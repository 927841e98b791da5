// A scene in a real GL window, started and ended the way the shell does it:
// constructed, sized with Resize to the client area, Init with its data
// folder as the working directory; at the end Shutdown (only after an Init
// that succeeded) and deletion through the virtual destructor. Scene tests,
// benchmarks and the frame timer all start their scenes through it.
#pragma once

#include "testkit/GlTestWindow.h"

#include <filesystem>
#include <string>
#include <system_error>

// Enters a folder for as long as the object lives.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& path)
    {
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        entered_ = !error && !path.empty() && (std::filesystem::current_path(path, error), !error);
    }
    ~ScopedWorkingDirectory()
    {
        if (entered_) {
            std::error_code ignored;
            std::filesystem::current_path(previous_, ignored);
        }
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    bool Entered() const { return entered_; }

private:
    std::filesystem::path previous_;
    bool entered_ = false;
};

template <class Scene>
class SceneWindow {
public:
    SceneWindow() = default;
    ~SceneWindow() { Stop(); }
    SceneWindow(const SceneWindow&) = delete;
    SceneWindow& operator=(const SceneWindow&) = delete;

    // The window the scene draws into, with its context current.
    bool Open(int width, int height) { return window.Open(width, height); }

    // The scene object alone, as it is before the window exists; Start uses
    // it when it is there, so a test can call hooks before Init.
    Scene* Create()
    {
        if (scene == nullptr) {
            scene = new Scene();
        }
        return scene;
    }

    // Resize with the window's client size, beforeInit when given (as a
    // program's own start-up step), then Init in dataDir, or in the current
    // folder when it is empty. A scene that was started before is ended
    // first and a new one made. The scene stays, also after a failed Init,
    // for the test to look at; Stop ends it.
    bool Start(const std::string& dataDir = std::string(), void (*beforeInit)() = nullptr)
    {
        if (started_) {
            Stop();
        }
        Create();
        started_ = true;
        scene->Resize(window.Width(), window.Height());
        if (beforeInit != nullptr) {
            beforeInit();
        }
        if (!dataDir.empty()) {
            ScopedWorkingDirectory inFolder(dataDir);
            if (!inFolder.Entered()) {
                return false;
            }
            running = scene->Init();
        } else {
            running = scene->Init();
        }
        return running;
    }

    // Shutdown after an Init that succeeded, then the destructor.
    void Stop()
    {
        if (scene != nullptr && running) {
            scene->Shutdown();
        }
        delete scene;
        scene = nullptr;
        running = false;
        started_ = false;
    }

    // One frame as the frame loop runs it, with the back buffer read before
    // it is presented.
    RgbImage Frame(double seconds = 0.0)
    {
        scene->Advance(seconds);
        scene->Render();
        RgbImage frame = window.ReadBack(0, 0, window.Width(), window.Height());
        window.Swap();
        return frame;
    }

    // A frame at a fixed scene time, the top row first as the screen shows it.
    RgbImage FrameAt(double clock)
    {
        scene->clock = clock;
        return Frame().Flipped();
    }

    GlTestWindow window;
    Scene* scene = nullptr;
    bool running = false;  // Init succeeded and Stop has not run

private:
    bool started_ = false;  // Init was called on the scene
};
