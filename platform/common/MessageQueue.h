// The thread's message queue both implementations of the layer post to and
// read from (MessageQueue.cpp); each one turns its own events into the
// messages. Nothing outside platform/ includes this.
#pragma once

#include "platform/Win32.h"

namespace layer {

// Appends a message to the queue.
void Post(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops every queued message addressed to the window.
void DiscardMessages(PlatformWindow* window);

// Posts a key message: WM_KEYDOWN or WM_KEYUP, their WM_SYS forms while Alt
// is held with another key. lParam: repeat count 1, the scan code, the Alt
// context bit, and the previous-state and transition bits.
void PostKey(PlatformWindow* window, WPARAM key, bool down, bool repeat, bool alt, int scanCode);

// The first waiting message, taken off the queue when remove is set. WM_QUIT
// comes only once nothing else is waiting. False when nothing waits.
bool TakeMessage(MSG* message, bool remove);

}  // namespace layer
