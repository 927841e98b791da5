// The platform's words for an error code, as a sentence fragment that can
// follow other words: FormatMessageA's text without the full stop and line
// end Windows ends it with.
#pragma once

#include "platform/Win32.h"

#include <cstring>

// The text in `text` (of `size` bytes), or null when the platform has none
// for the code.
inline const char* ErrorText(DWORD code, char* text, DWORD size)
{
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, size,
                       nullptr) == 0) {
        return nullptr;
    }
    std::size_t length = std::strlen(text);
    while (length > 0 && std::strchr("\r\n. ", text[length - 1]) != nullptr) {
        text[--length] = '\0';
    }
    return length > 0 ? text : nullptr;
}
