// The thread's message queue: what both implementations post, read back
// through their PeekMessageA and GetMessageA, and dispatch.
#include "platform/common/MessageQueue.h"
#include "platform/common/WindowRecords.h"

#include <deque>

namespace {

std::deque<MSG> Queue;
// The quit request is a flag beside the queue, not an entry in it, so TakeMessage can hold it back
// until Queue is empty and DiscardMessages cannot drop it.
bool QuitPosted = false;
WPARAM QuitCode = 0;

}  // namespace

namespace layer {

void Post(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG entry{};
    entry.hwnd = window;
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    entry.time = timeGetTime();
    Queue.push_back(entry);
}

void DiscardMessages(PlatformWindow* window)
{
    for (auto it = Queue.begin(); it != Queue.end();) {
        // erase returns the entry after the removed one, so the iterator advances by hand only
        // past entries that stay.
        it = it->hwnd == window ? Queue.erase(it) : it + 1;
    }
}

void PostKey(PlatformWindow* window, WPARAM key, bool down, bool repeat, bool alt, int scanCode)
{
    LPARAM lParam = 1 | (static_cast<LPARAM>(scanCode & 0xFF) << 16);
    if (alt) {
        lParam |= LPARAM{1} << 29;
    }
    // A release also sets bit 30, since the key was down before it: releasing scan code 0x1E
    // without Alt gives 0xC01E0001.
    if (repeat || !down) {
        lParam |= LPARAM{1} << 30;
    }
    if (!down) {
        lParam |= LPARAM{1} << 31;
    }
    // Alt's own key keeps the plain messages, even when alt is set.
    const bool system = alt && key != VK_MENU;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(window, message, key, lParam);
}

bool TakeMessage(MSG* message, bool remove)
{
    if (!Queue.empty()) {
        *message = Queue.front();
        if (remove) {
            Queue.pop_front();
        }
        return true;
    }
    if (QuitPosted) {
        *message = MSG{};
        message->message = WM_QUIT;
        message->wParam = QuitCode;
        message->time = timeGetTime();
        // A peek that does not remove leaves the flag set, so the same quit is reported again next
        // time.
        if (remove) {
            QuitPosted = false;
        }
        return true;
    }
    return false;
}

}  // namespace layer

BOOL TranslateMessage(const MSG* /*message*/)
{
    return FALSE;  // no character messages are made
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (message == nullptr || message->hwnd == nullptr) {
        return 0;
    }
    return layer::Send(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode)
{
    // A second call before the quit is taken replaces the exit code; still only one WM_QUIT comes
    // out.
    QuitPosted = true;
    QuitCode = static_cast<WPARAM>(exitCode);
}
