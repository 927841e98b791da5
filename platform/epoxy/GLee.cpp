#include "platform/GLee.h"

// On Windows the WGL functions are opengl32's own, from <windows.h>, not
// libepoxy's wrappers of them (<epoxy/wgl.h>): a static libepoxy never gets
// the per-thread set-up that its wrappers rely on.
#ifndef _WIN32
#include <epoxy/egl.h>
#include <epoxy/glx.h>
#endif

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

#ifdef _WIN32
using ContextHandle = HGLRC;
#else
using ContextHandle = void*;  // a GLXContext or an EGLContext
#endif

// The extensions of the context they were read from. Scenes ask for an
// extension on every texture upload, so the list is read once per context
// rather than searched in the GL's string each time.
struct ExtensionList {
    ContextHandle context = nullptr;
    std::unordered_set<std::string> names;
};

ExtensionList Known;

// Asked of WGL, or of GLX and then EGL (SDL makes EGL contexts on Wayland),
// directly, so it holds whoever made the context current.
ContextHandle CurrentContext()
{
#ifdef _WIN32
    return wglGetCurrentContext();
#else
    if (GLXContext glx = glXGetCurrentContext()) {
        return glx;
    }
    const EGLContext egl = eglGetCurrentContext();
    return egl != EGL_NO_CONTEXT ? egl : nullptr;
#endif
}

// Both the single extension string of compatibility contexts and the
// indexed strings of newer ones count.
void ReadExtensions(ContextHandle context)
{
    Known.context = context;
    Known.names.clear();
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all != nullptr) {
        const std::string text(all);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            if (end > start) {
                Known.names.insert(text.substr(start, end - start));
            }
            start = end + 1;
        }
        return;
    }
    if (epoxy_gl_version() >= 30) {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const GLubyte* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
            if (name != nullptr) {
                Known.names.insert(reinterpret_cast<const char*>(name));
            }
        }
    }
}

const std::unordered_set<std::string>* ExtensionsOfCurrentContext()
{
    ContextHandle context = CurrentContext();
    if (context == nullptr) {
        return nullptr;
    }
    if (context != Known.context) {
        ReadExtensions(context);
    }
    return &Known.names;
}

// "GL_VERSION_M_N" names a core version rather than an extension: offered
// when the current context's version is at least M.N. False, with *offered
// untouched, for any other name.
bool IsVersionName(const char* name, bool* offered)
{
    const char prefix[] = "GL_VERSION_";
    if (std::strncmp(name, prefix, sizeof prefix - 1) != 0) {
        return false;
    }
    const char* digits = name + sizeof prefix - 1;
    if (!std::isdigit(static_cast<unsigned char>(digits[0])) || digits[1] != '_' ||
        !std::isdigit(static_cast<unsigned char>(digits[2])) || digits[3] != '\0') {
        return false;
    }
    const int wanted = (digits[0] - '0') * 10 + (digits[2] - '0');
    *offered = CurrentContext() != nullptr && epoxy_gl_version() >= wanted;
    return true;
}

}  // namespace

bool GLeeInit()
{
    ContextHandle context = CurrentContext();
    if (context == nullptr) {
        return false;
    }
    // A new start reads the list afresh, whatever was read before.
    ReadExtensions(context);
    return !Known.names.empty();
}

bool GLeeEnabled(const char* extensionName)
{
    if (extensionName == nullptr || extensionName[0] == '\0') {
        return false;
    }
    bool offered = false;
    if (IsVersionName(extensionName, &offered)) {
        return offered;
    }
    const std::unordered_set<std::string>* names = ExtensionsOfCurrentContext();
    return names != nullptr && names->count(extensionName) != 0;
}

const char* GLeeRenderer()
{
    if (CurrentContext() == nullptr) {
        return "";
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr ? renderer : "";
}
