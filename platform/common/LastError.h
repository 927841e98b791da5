// The last error code of the layer's operations, and the words it gave with
// it, so a caller learns why an operation failed the way a Win32 program
// does: GetLastError, then FormatMessageA. Shared by the layer's
// implementations (SDL2, the browser); nothing outside platform/ includes it.
#pragma once

#include "platform/Win32.h"

#include <string>

namespace layer {

// Records a failure for GetLastError, with the text FormatMessageA gives for it.
void Fail(DWORD code, const std::string& text);

}  // namespace layer
