// Message boxes as the page's own modal <dialog>: the caption, the text and
// the buttons. Return picks Yes (or OK) and Escape picks No; the program
// waits for the answer while the browser goes on.
#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>

namespace {

bool Open = false;

// A key held down repeats; only a fresh press answers, so a repeat of the key
// that answered one box never answers the next one unseen. While the box is
// open its keys go nowhere else.
EM_ASYNC_JS(int, ShowDialog, (const char* textUtf8, const char* captionUtf8, int yesNo, int error), {
    var text = UTF8ToString(textUtf8);
    var caption = UTF8ToString(captionUtf8);
    var IDOK = 1, IDYES = 6, IDNO = 7;
    var dialog = document.createElement("dialog");
    dialog.className = "message-box " + (error ? "error" : "question");
    var heading = document.createElement("h2");
    heading.textContent = caption;
    var body = document.createElement("p");
    body.textContent = text;
    var buttons = document.createElement("div");
    buttons.className = "buttons";
    function addButton(label, answer) {
        var button = document.createElement("button");
        button.type = "button";
        button.textContent = label;
        button.dataset.answer = String(answer);
        buttons.appendChild(button);
        return button;
    }
    var first = yesNo ? addButton("Yes", IDYES) : addButton("OK", IDOK);
    if (yesNo) addButton("No", IDNO);
    var returnAnswer = yesNo ? IDYES : IDOK;
    var escapeAnswer = yesNo ? IDNO : IDOK;
    dialog.append(heading, body, buttons);
    document.body.appendChild(dialog);

    return await new Promise(function(resolve) {
        var done = false;
        function finish(answer) {
            if (done) return;
            done = true;
            window.removeEventListener("keydown", onKey, true);
            window.removeEventListener("keyup", onKeyUp, true);
            dialog.close();
            dialog.remove();
            resolve(answer);
        }
        function onKey(event) {
            event.stopPropagation();
            if (event.key === "Tab") return;  // moving between the buttons
            event.preventDefault();
            if (event.repeat) return;
            if (event.key === "Enter") finish(returnAnswer);
            else if (event.key === "Escape") finish(escapeAnswer);
            else if (event.key === " " && document.activeElement && document.activeElement.dataset.answer)
                finish(Number(document.activeElement.dataset.answer));
        }
        function onKeyUp(event) { event.stopPropagation(); }
        buttons.addEventListener("click", function(event) {
            var answer = event.target && event.target.dataset ? event.target.dataset.answer : undefined;
            if (answer) finish(Number(answer));
        });
        // A close request from the browser itself (not a key) is the Escape answer.
        dialog.addEventListener("cancel", function(event) { event.preventDefault(); finish(escapeAnswer); });
        window.addEventListener("keydown", onKey, true);
        window.addEventListener("keyup", onKeyUp, true);
        dialog.showModal();
        first.focus();
    });
});

}  // namespace

namespace webplatform {

bool MessageBoxOpen()
{
    return Open;
}

}  // namespace webplatform

int MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type)
{
    const bool yesNo = (type & 0x0F) == MB_YESNO;
    const bool error = (type & 0xF0) == MB_ICONERROR || (type & 0xF0) == MB_ICONWARNING;
    Open = true;
    const int answer = ShowDialog(text != nullptr ? text : "", caption != nullptr ? caption : "Error",
                                  yesNo ? 1 : 0, error ? 1 : 0);
    Open = false;
    return answer;
}
