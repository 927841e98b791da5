// Message boxes as real dialogs. Return picks Yes (or OK) and Escape picks No.
#include "platform/SdlPlatform.h"

int MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type)
{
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
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        return 0;  // no dialog could be shown
    }
    // Closing the box without a button is the Escape answer.
    return answer < 0 ? escapeAnswer : answer;
}
