#include "platform/GLee.h"

#include <epoxy/glx.h>

namespace {

// Both the single extension string of compatibility contexts and the
// indexed strings of newer ones count.
bool HasExtensionString()
{
    if (epoxy_gl_version() >= 30) {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        return count > 0;
    }
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    return extensions != nullptr && extensions[0] != '\0';
}

bool ContextIsCurrent()
{
    // Asked of GLX directly, so it holds whoever made the context current.
    return glXGetCurrentContext() != nullptr;
}

}  // namespace

bool GLeeInit()
{
    return ContextIsCurrent() && HasExtensionString();
}

bool GLeeEnabled(const char* extensionName)
{
    if (extensionName == nullptr || extensionName[0] == '\0' || !ContextIsCurrent()) {
        return false;
    }
    return epoxy_has_gl_extension(extensionName);
}
