// Window classes, and the one icon and cursor of each kind the layer has.
#include "platform/common/LastError.h"
#include "platform/common/WindowRecords.h"

#include <string>
#include <vector>

struct PlatformIcon {};
struct PlatformCursor {};

namespace {

struct WindowClass {
    std::string name;
    WNDPROC procedure;
};

std::vector<WindowClass> Classes;

const WindowClass* FindClass(LPCSTR name)
{
    for (const WindowClass& windowClass : Classes) {
        if (windowClass.name == name) {
            return &windowClass;
        }
    }
    return nullptr;
}

}  // namespace

namespace layer {

WNDPROC ClassProcedure(LPCSTR className)
{
    const WindowClass* windowClass = className != nullptr ? FindClass(className) : nullptr;
    if (windowClass == nullptr) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS, "");
        return nullptr;
    }
    return windowClass->procedure;
}

}  // namespace layer

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    static PlatformIcon application;
    static PlatformIcon logo;
    if (instance != nullptr) {
        return nullptr;  // the layer has no resources of its own modules
    }
    if (name == IDI_APPLICATION) {
        return &application;
    }
    if (name == IDI_WINLOGO) {
        return &logo;
    }
    return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    static PlatformCursor arrow;  // SDL's default cursor is the arrow, and so is the page's
    if (instance == nullptr && name == IDC_ARROW) {
        return &arrow;
    }
    return nullptr;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || windowClass->lpszClassName[0] == '\0' ||
        FindClass(windowClass->lpszClassName) != nullptr) {
        return 0;
    }
    Classes.push_back(WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc});
    return static_cast<ATOM>(0xC000 + Classes.size());
}
