// Message boxes as real dialogs. Return picks Yes (or OK) and Escape picks No.
#include "platform/sdl/Backend.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// SDL draws its X11 boxes in a child process, so the reason a box failed is
// set there and never reaches this process; it then tries other ways whose
// own failures hide it. With error logging on for the call, every error SDL
// sets, in this process or the child, goes through ErrorToPipe into a pipe
// both share, and the first one is the reason.
class ErrorCapture {
public:
    ErrorCapture()
    {
        if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
            pipe_[0] = pipe_[1] = -1;
            return;
        }
        SDL_LogGetOutputFunction(&previousOutput_, &previousData_);
        previousPriority_ = SDL_LogGetPriority(SDL_LOG_CATEGORY_ERROR);
        SDL_LogSetOutputFunction(ErrorToPipe, this);
        SDL_LogSetPriority(SDL_LOG_CATEGORY_ERROR, SDL_LOG_PRIORITY_DEBUG);
    }
    ~ErrorCapture()
    {
        Stop();
        if (pipe_[0] >= 0) {
            close(pipe_[0]);
        }
    }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // The first error set since the capture began, or SDL's last one.
    std::string FirstError()
    {
        Stop();
        std::string text;
        char chunk[256];
        ssize_t got = 0;
        while (pipe_[0] >= 0 && (got = read(pipe_[0], chunk, sizeof chunk)) > 0) {
            text.append(chunk, static_cast<std::size_t>(got));
        }
        const std::size_t end = text.find('\n');
        if (end == 0 || text.empty()) {
            return SDL_GetError();
        }
        return text.substr(0, end);
    }

private:
    void Stop()
    {
        if (pipe_[1] < 0) {
            return;
        }
        SDL_LogSetPriority(SDL_LOG_CATEGORY_ERROR, previousPriority_);
        SDL_LogSetOutputFunction(previousOutput_, previousData_);
        close(pipe_[1]);
        pipe_[1] = -1;
    }

    static void SDLCALL ErrorToPipe(void* data, int category, SDL_LogPriority priority, const char* message)
    {
        auto* capture = static_cast<ErrorCapture*>(data);
        if (category != SDL_LOG_CATEGORY_ERROR) {
            if (capture->previousOutput_ != nullptr) {
                capture->previousOutput_(capture->previousData_, category, priority, message);
            }
            return;
        }
        if (capture->pipe_[1] < 0) {
            return;
        }
        const std::string line = std::string(message) + "\n";
        const ssize_t written = write(capture->pipe_[1], line.data(), line.size());
        static_cast<void>(written);  // a full pipe loses only later reasons
    }

    int pipe_[2] = {-1, -1};
    SDL_LogOutputFunction previousOutput_ = nullptr;
    void* previousData_ = nullptr;
    SDL_LogPriority previousPriority_ = SDL_LOG_PRIORITY_CRITICAL;
};

// SDL_ShowMessageBox with the standard error of whatever shows the box (SDL
// runs zenity where its own box cannot be drawn) kept out of the program's:
// GTK's warnings are not the program's lines, and the program says itself
// why a box could not be shown.
int ShowQuietly(const SDL_MessageBoxData& box, int* answer)
{
    std::fflush(stderr);
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && quiet >= 0) {
        dup2(quiet, STDERR_FILENO);
    }
    const int result = SDL_ShowMessageBox(&box, answer);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (quiet >= 0) {
        close(quiet);
    }
    return result;
}

}  // namespace

int MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type)
{
    // With no display at all nothing can be shown, and the window's creation
    // that follows names the display that could not be reached.
    if (!sdlplatform::EnsureVideo()) {
        return 0;
    }

    SDL_MessageBoxButtonData buttons[2];
    int buttonCount = 0;
    int escapeAnswer = IDOK;
    if ((type & 0x0F) == MB_YESNO) {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
        buttonCount = 2;
        escapeAnswer = IDNO;
    } else {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        buttonCount = 1;
    }

    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    switch (type & 0xF0) {
    case MB_ICONERROR: flags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONWARNING: flags = SDL_MESSAGEBOX_WARNING; break;
    default: break;
    }

    SDL_MessageBoxData box{};
    box.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = caption != nullptr ? caption : "Error";  // the platform's default caption
    box.message = text != nullptr ? text : "";
    box.numbuttons = buttonCount;
    box.buttons = buttons;

    int answer = 0;
    ErrorCapture errors;
    const int shown = ShowQuietly(box, &answer);
    if (shown != 0) {
        // A box that failed because the display went away: that is the one
        // thing to say, and the program ends here.
        sdlplatform::NoticeLostDisplay();
        // The program goes on as if no button had been chosen; the user, who
        // saw no question, learns why from this line.
        std::fprintf(stderr, "%s: the message box \"%s\" could not be shown: %s\n", program_invocation_short_name,
                     box.message, errors.FirstError().c_str());
        return 0;
    }
    // Closing the box without a button is the Escape answer.
    return answer < 0 ? escapeAnswer : answer;
}
