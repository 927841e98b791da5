// The SDL layer's failures, recorded for GetLastError and FormatMessageA
// (LastError.cpp).
#include "platform/LastError.h"
#include "platform/SdlPlatform.h"

namespace sdlplatform {

void Fail(DWORD code, const std::string& text)
{
    RecordLastError(code, text);
}

}  // namespace sdlplatform
