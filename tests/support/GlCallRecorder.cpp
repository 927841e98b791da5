#include "tests/support/GlCallRecorder.h"

#include "platform/GLee.h"

#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace glrecord {
namespace {

bool Recording = false;
std::vector<std::string> Log;

template <class... A>
void Record(const char* name, A... args)
{
    if (Recording) {
        Log.push_back(Call(name, args...));
    }
}

// A pointer argument of any type as a plain pointer, const float arrays
// (Argument reads those where it knows their length) and names excepted.
template <class T>
auto Plain(T value)
{
    if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, const GLfloat*> && !std::is_same_v<T, const GLchar*>) {
        return static_cast<const void*>(value);
    } else {
        return value;
    }
}

// The recorder of one epoxy pointer: it records the call and passes it on
// through the pointer it replaced, put back for the call. That may be
// epoxy's first-call resolver, which resolves only while the pointer still
// holds it, writes the real entry point there and calls through the
// pointer; the recorder then takes the real one and puts itself back.
template <auto& Slot, class Fn = std::remove_reference_t<decltype(Slot)>>
struct Hook;

template <auto& Slot, class R, class... A>
struct Hook<Slot, R(GLAPIENTRY*)(A...)> {
    static inline R(GLAPIENTRY* original)(A...) = nullptr;
    static inline const char* name = "";

    static void Reinstall()
    {
        if (Slot != &Call) {
            original = Slot;
            Slot = &Call;
        }
    }

    static R GLAPIENTRY Call(A... args)
    {
        Record(name, Plain(args)...);
        const auto forward = original;
        Slot = original;
        if constexpr (std::is_void_v<R>) {
            forward(args...);
            Reinstall();
        } else {
            const R result = forward(args...);
            Reinstall();
            return result;
        }
    }

    static void Install(const char* name_)
    {
        name = name_;
        Reinstall();
    }
};

void InstallAll()
{
#define VELKOR_INSTALL(function) Hook<epoxy_##function>::Install(#function);
    VELKOR_RECORDED_GL(VELKOR_INSTALL)
#undef VELKOR_INSTALL
}

std::string Text(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

std::string Text(const char* format, ...)
{
    char text[64];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// The shortest decimal text that reads back as the same number; whole
// numbers as integers.
template <class T>
std::string Exact(T value, int maxDigits)
{
    if (value == static_cast<T>(static_cast<long long>(value)) && value > -1e15 && value < 1e15) {
        return Text("%lld", static_cast<long long>(value));
    }
    for (int digits = 1; digits < maxDigits; ++digits) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        T back{};
        if constexpr (std::is_same_v<T, float>) {
            back = std::strtof(text, nullptr);
        } else {
            back = std::strtod(text, nullptr);
        }
        if (back == value) {
            return text;
        }
    }
    return Text("%.*g", maxDigits, static_cast<double>(value));
}

}  // namespace

void Start()
{
    InstallAll();
    Log.clear();
    Recording = true;
}

void Stop()
{
    Recording = false;
}

const std::vector<std::string>& Calls()
{
    return Log;
}

std::string FirstDifference(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    std::size_t n = 0;
    while (n < actual.size() && n < expected.size() && actual[n] == expected[n]) {
        ++n;
    }
    if (n == actual.size() && n == expected.size()) {
        return std::string();
    }
    std::string text = "call " + std::to_string(n) + " of " + std::to_string(actual.size()) + " (expected " +
                       std::to_string(expected.size()) + ")\n";
    for (std::size_t k = n > 2 ? n - 2 : 0; k < n + 3 && (k < actual.size() || k < expected.size()); ++k) {
        text += "  made " + (k < actual.size() ? actual[k] : std::string("-")) + "   expected " +
                (k < expected.size() ? expected[k] : std::string("-")) + "\n";
    }
    return text;
}

std::vector<std::string> RecordedNames()
{
    std::vector<std::string> names;
#define VELKOR_NAME(function) names.push_back(#function);
    VELKOR_RECORDED_GL(VELKOR_NAME)
    VELKOR_RECORDED_GLU_GLUT(VELKOR_NAME)
#undef VELKOR_NAME
    return names;
}

std::string Argument(const char*, int value) { return Text("%d", value); }
std::string Argument(const char*, unsigned int value) { return Text("%u", value); }
std::string Argument(const char*, long value) { return Text("%ld", value); }
std::string Argument(const char*, unsigned long value) { return Text("%lu", value); }
std::string Argument(const char*, long long value) { return Text("%lld", value); }
std::string Argument(const char*, unsigned long long value) { return Text("%llu", value); }
std::string Argument(const char*, short value) { return Text("%d", value); }
std::string Argument(const char*, unsigned short value) { return Text("%u", value); }
std::string Argument(const char*, signed char value) { return Text("%d", value); }
std::string Argument(const char*, unsigned char value) { return Text("%u", value); }
std::string Argument(const char*, char value) { return Text("%d", value); }
std::string Argument(const char*, float value) { return Exact(value, 9); }
std::string Argument(const char*, double value) { return Exact(value, 17); }
std::string Argument(const char*, std::nullptr_t) { return "null"; }

std::string Argument(const char* function, const void* pointer)
{
    (void)function;
    return pointer == nullptr ? "null" : Text("%p", pointer);
}

std::string Argument(const char*, const char* text)
{
    return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
}

std::string Argument(const char* function, const float* values)
{
    const bool four = std::strcmp(function, "glMaterialfv") == 0 || std::strcmp(function, "glColor4fv") == 0 ||
                      std::strcmp(function, "glLightfv") == 0;
    if (!four || values == nullptr) {
        return Argument(function, static_cast<const void*>(values));
    }
    return "{" + Exact(values[0], 9) + ", " + Exact(values[1], 9) + ", " + Exact(values[2], 9) + ", " +
           Exact(values[3], 9) + "}";
}

}  // namespace glrecord

#ifndef _WIN32
// GLU's and GLUT's drawing calls, recorded and passed on to the libraries'
// own: a program's definition of a shared library's function is the one its
// calls reach, and the next definition is the library's.
namespace {

// The library's own definition. The linker may have left the library out
// of the program's needs, every call it had being to the definitions here;
// it is then opened by its name.
template <class Fn>
Fn Next(const char* name, const char* library)
{
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        void* handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
        found = handle != nullptr ? dlsym(handle, name) : nullptr;
    }
    if (found == nullptr) {
        std::fprintf(stderr, "gl call recorder: no %s in %s\n", name, library);
        std::abort();
    }
    return reinterpret_cast<Fn>(found);
}

constexpr const char* kGlu = "libGLU.so.1";
constexpr const char* kGlut = "libglut.so.3";

}  // namespace

void GLAPIENTRY gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                          GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    glrecord::Record("gluLookAt", eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    static const auto next = Next<decltype(&gluLookAt)>("gluLookAt", kGlu);
    next(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    glrecord::Record("gluPerspective", fovy, aspect, zNear, zFar);
    static const auto next = Next<decltype(&gluPerspective)>("gluPerspective", kGlu);
    next(fovy, aspect, zNear, zFar);
}

void glutBitmapCharacter(void* font, int character)
{
    glrecord::Record("glutBitmapCharacter", static_cast<const void*>(font), character);
    static const auto next = Next<decltype(&glutBitmapCharacter)>("glutBitmapCharacter", kGlu);
    next(font, character);
}

void glutSolidDodecahedron()
{
    glrecord::Record("glutSolidDodecahedron");
    static const auto next = Next<decltype(&glutSolidDodecahedron)>("glutSolidDodecahedron", kGlu);
    next();
}

void glutSolidTeapot(double size)
{
    glrecord::Record("glutSolidTeapot", size);
    static const auto next = Next<decltype(&glutSolidTeapot)>("glutSolidTeapot", kGlu);
    next(size);
}

void glutInit(int* argc, char** argv)
{
    glrecord::Record("glutInit");
    static const auto next = Next<decltype(&glutInit)>("glutInit", kGlu);
    next(argc, argv);
}
#endif
