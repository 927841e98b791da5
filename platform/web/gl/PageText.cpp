// The overlay's lines as the page's text: the page's script (site/page.js)
// shows them in a live region beside the canvas when it has one
// (window.velkorPageText); a page without it, a test's, ignores them.
#include "platform/PageText.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, SendPageText, (const char* const* lines, int count, int shown), {
    if (typeof window === "undefined" || typeof window.velkorPageText !== "function") return;
    var text = [];
    for (var n = 0; n < count; ++n) text.push(UTF8ToString(HEAPU32[(lines >> 2) + n]));
    window.velkorPageText(text, !!shown);
});

}  // namespace

void ShowPageText(const char* const* lines, int count, bool shown)
{
    SendPageText(lines, count, shown ? 1 : 0);
}
