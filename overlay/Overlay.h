// A few lines of light text on a dark band in the top-left corner of the
// window, drawn last in a frame: which technique is on, what it costs, and
// the keys. Hidden, it makes no OpenGL call at all, so a program whose
// overlay was never shown draws exactly what it drew without one. Its lines
// also go to the platform as text (in a browser, the page shows them).
#pragma once

#include "overlay/HelpPage.h"
#include "platform/GLee.h"
#include "shell/InputTable.h"

#include <string>
#include <vector>

class Overlay {
public:
    static constexpr int kLines = 8;  // Brightfold uses them all; the others fewer
    static constexpr int kLineChars = 42;
    static constexpr int kScale = 2;    // screen pixels per font pixel
    static constexpr int kPadding = 4;  // pixels around the text, inside the band
    static constexpr int kCharWidth = 6 * kScale;
    static constexpr int kLineHeight = 9 * kScale;
    // The band's greatest extent: 512 x 152 pixels.
    static constexpr int kMaxWidth = kLineChars * kCharWidth + 2 * kPadding;
    static constexpr int kMaxHeight = kLines * kLineHeight + 2 * kPadding;

    Overlay();
    ~Overlay() = default;  // the font texture goes in Release, with the context current
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    bool Shown() const { return shown_; }
    // Shows the lines, in place of the help page if it is up.
    void Show()
    {
        shown_ = true;
        help_ = false;
        Mirror();
    }
    void Toggle()
    {
        shown_ = !shown_;
        Mirror();
    }

    // The help page: every key of the table with its name, drawn in place
    // of the lines while it is on. ToggleHelp shows the overlay with the
    // page, or, when the page is up, goes back to the lines.
    void SetHelp(Rows<KeyInfo> keys) { helpKeys_ = keys; }
    void ToggleHelp();
    bool HelpShown() const { return shown_ && help_; }

    // Line 0 at the top. printf-style; cut to kLineChars characters. An
    // empty line keeps its place when a later line has text.
    void SetLine(int line, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    void ClearLine(int line);
    const char* Line(int line) const;

    // The band just wide and high enough for the lines with text, and the
    // lines (or the help page), over what the frame holds in a window of
    // width x height. Makes
    // the font texture on the first call that draws. Leaves the viewport,
    // both matrices, the matrix mode (GL_MODELVIEW), the active texture unit,
    // its 2D texture binding, the shader program in use and the enables it
    // touches (blending, texturing, depth test, lighting, face culling) as it
    // found them; the vertex and texture-coordinate arrays disabled, the
    // colour and normal arrays too, the texture environment GL_MODULATE, the
    // blend function for alpha and the current colour its own.
    void Draw(int width, int height);

    // Deletes the font texture; the context must be current.
    void Release();

    // The band's size for the lines as they stand.
    int BandWidth() const;
    int BandHeight() const;

private:
    bool MakeFontTexture();
    // The lines handed to the platform as text (platform/PageText.h), at
    // every change, so a page can show them beside the picture.
    void Mirror() const;
    void DrawText(int width, int height, int bandWidth, int bandHeight, const char* const* lines, int count,
                  int scale);

    char lines_[kLines][kLineChars + 1];
    bool shown_ = false;
    bool help_ = false;
    Rows<KeyInfo> helpKeys_;
    // The page's lines for the window size they were laid out for.
    int helpWidth_ = 0;
    int helpHeight_ = 0;
    HelpLayout helpLayout_;
    std::vector<std::string> helpLines_;
    std::vector<const char*> helpText_;
    GLuint texture_ = 0;
};
