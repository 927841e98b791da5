// The contract between the shell and a scene. Every scene class derives from
// Demo, so it begins with these three fields, and adds its own operations:
//   bool Init();                 first GLeeInit, then clock = 0, then resources
//   bool Shutdown();             releases GL objects and heap memory
//   void Resize(int w, int h);   stores the client size, a height of 0 as 1
//   void Advance(double s);      clock += s
//   void Render();               draws one frame into the back buffer
// plus its input hooks. The shell is built against the concrete class and
// calls those directly; only deletion goes through the virtual destructor.
#pragma once

#include <cstdint>

class Demo {
public:
    virtual ~Demo() = default;

    double clock;          // scene time in seconds, set to 0 by Init
    std::int32_t width;    // client width as last given to Resize
    std::int32_t height;   // client height, never 0

protected:
    Demo() {}  // leaves the fields to Resize and Init
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;
};
