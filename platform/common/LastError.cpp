// GetLastError, SetLastError and FormatMessageA over the code and text the
// layer recorded last.
#include "platform/common/LastError.h"

#include <algorithm>
#include <cstring>

namespace {

DWORD LastError = ERROR_SUCCESS;
std::string LastText;  // the layer's own text for LastError, when it gave one

const char* StandardText(DWORD code)
{
    switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully";
    case ERROR_CANNOT_FIND_WND_CLASS: return "Cannot find window class";
    default: return nullptr;
    }
}

}  // namespace

namespace layer {

void Fail(DWORD code, const std::string& text)
{
    LastError = code;
    LastText = text;
}

}  // namespace layer

DWORD GetLastError()
{
    return LastError;
}

void SetLastError(DWORD code)
{
    LastError = code;
    LastText.clear();
}

DWORD FormatMessageA(DWORD flags, LPCVOID /*source*/, DWORD messageId, DWORD /*languageId*/, LPSTR buffer,
                     DWORD size, va_list* /*arguments*/)
{
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || buffer == nullptr || size == 0) {
        return 0;
    }
    const char* text = messageId == LastError && !LastText.empty() ? LastText.c_str() : StandardText(messageId);
    if (text == nullptr) {
        return 0;
    }
    const std::size_t length = std::min<std::size_t>(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}
