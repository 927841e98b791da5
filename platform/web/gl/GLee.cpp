// The extension-loader queries in a browser. The current context is
// emscripten's current WebGL context; its extensions are the browser's
// WebGL extensions, under their WebGL names (OES_texture_float), those
// the emulation itself stands for (GL_ARB_shader_objects, GL_ARB_multitexture,
// GL_EXT_framebuffer_object, which WebGL 1 has as core), and the desktop
// extensions that a WebGL extension of the browser's makes true through the
// web backend (platform/web/gl/GlFixes.js), each only where the browser offers it.
#include "platform/GLee.h"

#include <emscripten/html5.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// WebGL names itself ("WebKit WebGL"); the renderer under it, where the
// browser offers WEBGL_debug_renderer_info, in memory the caller frees.
EM_JS(char*, UnmaskedRenderer, (), {
    const gl = typeof GLctx !== "undefined" ? GLctx : null;
    if (!gl) {
        return 0;
    }
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
    return stringToNewUTF8(name);
});

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ReadFrom = 0;
std::set<std::string> Names;

// Desktop extensions, and the WebGL extension through which each is had.
struct Stands {
    const char* desktop;
    const char* webgl;
};
constexpr Stands kStandsFor[] = {
    // Float textures: the ATI formats become OES_texture_float's.
    {"GL_ATI_texture_float", "OES_texture_float"},
    // Query objects timing GL_TIME_ELAPSED.
    {"GL_ARB_timer_query", "EXT_disjoint_timer_query"},
};

void ReadExtensions(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context)
{
    ReadFrom = context;
    Names.clear();
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    for (const char* at = all; at != nullptr && *at != '\0';) {
        const char* end = std::strchr(at, ' ');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (length > 0) {
            Names.emplace(at, length);
        }
        at = end != nullptr ? end + 1 : at + length;
    }
    for (const Stands& stands : kStandsFor) {
        if (Names.count(stands.webgl) != 0) {
            Names.emplace(stands.desktop);
        }
    }
}

// The OpenGL version the context stands for, times ten: WebGL 1 is OpenGL
// ES 2.0 ("OpenGL ES 2.0 (WebGL 1.0 ...)"); 0 when it says nothing usable.
int ContextVersion()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        return 0;
    }
    const char* digits = std::strpbrk(version, "0123456789");
    if (digits == nullptr || digits[1] != '.' || !std::isdigit(static_cast<unsigned char>(digits[2]))) {
        return 0;
    }
    return (digits[0] - '0') * 10 + (digits[2] - '0');
}

}  // namespace

bool GLeeInit()
{
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context == 0) {
        return false;
    }
    ReadExtensions(context);
    return !Names.empty();
}

bool GLeeEnabled(const char* extensionName)
{
    if (extensionName == nullptr || extensionName[0] == '\0') {
        return false;
    }
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context == 0) {
        return false;
    }
    // "GL_VERSION_M_N": whether the context's version is at least M.N.
    const char prefix[] = "GL_VERSION_";
    if (std::strncmp(extensionName, prefix, sizeof prefix - 1) == 0) {
        const char* digits = extensionName + sizeof prefix - 1;
        if (std::isdigit(static_cast<unsigned char>(digits[0])) && digits[1] == '_' &&
            std::isdigit(static_cast<unsigned char>(digits[2])) && digits[3] == '\0') {
            return ContextVersion() >= (digits[0] - '0') * 10 + (digits[2] - '0');
        }
    }
    if (context != ReadFrom) {
        ReadExtensions(context);
    }
    return Names.count(extensionName) != 0;
}

const char* GLeeRenderer()
{
    static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE askedOf = 0;
    static std::string renderer;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context == 0) {
        return "";
    }
    if (context != askedOf) {
        askedOf = context;
        char* name = UnmaskedRenderer();
        renderer = name != nullptr ? name : "";
        std::free(name);
    }
    return renderer.c_str();
}
