/*
 * Draws a few lines of text or the help page on a dark band at the window's top left, with
 * fixed-function OpenGL. SetLine and ClearLine edit fixed buffers and pass them on through Mirror;
 * Draw chooses between lines and help page and hands either to DrawText. That makes the font
 * texture on first use and collects characters in the shared array Quads, so two threads must not
 * draw at once. Drawing and Release need the GL context current.
 */
#include "overlay/Overlay.h"

#include "overlay/BitmapFont.h"
#include "platform/PageText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The font texture: 16 cells across and 6 down, in a power-of-two texture
// (OpenGL 1.1 takes no other size), white with the glyphs in alpha. Its rows
// are 4-byte aligned, as the default unpacking expects.
constexpr int kAtlasColumns = 16;
// The 95 glyphs take 6 rows of 16, so the cells span 96 x 54 of the 128 x 64 texels; the two
// assertions below keep the grid inside.
constexpr int kAtlasWidth = 128;
constexpr int kAtlasHeight = 64;
static_assert(kAtlasColumns * font::kCellWidth <= kAtlasWidth);
static_assert((font::kGlyphs + kAtlasColumns - 1) / kAtlasColumns * font::kCellHeight <= kAtlasHeight);

static_assert(kHelpPadding == Overlay::kPadding, "the help page's band is laid out as the overlay draws it");

// The band and the text colours: a dark, mostly opaque band under light text.
constexpr GLfloat kBand[4] = {0.05f, 0.05f, 0.08f, 0.8f};
constexpr GLfloat kText[4] = {0.95f, 0.95f, 0.95f, 1.0f};

// Two triangles a quad, x and y then s and t per vertex; room for every
// character of every line, so no frame allocates (a longer help page is
// drawn in several batches).
constexpr int kFloatsPerQuad = 6 * 4;
constexpr int kBatchQuads = 1024;
static_assert(kBatchQuads >= Overlay::kLines * Overlay::kLineChars + 1);
float Quads[kBatchQuads * kFloatsPerQuad];

// One quad from (x0, y0) to (x1, y1) in window pixels, y up, with texture
// coordinates from (s0, t0) to (s1, t1).
float* PutQuad(float* out, float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
{
    const float corners[6][4] = {{x0, y0, s0, t0}, {x1, y0, s1, t0}, {x1, y1, s1, t1},
                                 {x0, y0, s0, t0}, {x1, y1, s1, t1}, {x0, y1, s0, t1}};
    std::memcpy(out, corners, sizeof corners);
    return out + kFloatsPerQuad;
}

// One enable the overlay changes, put back as it was.
class SavedEnable {
public:
    SavedEnable(GLenum cap, bool wanted) : cap_(cap), was_(glIsEnabled(cap) == GL_TRUE)
    {
        Set(wanted);
    }
    ~SavedEnable() { Set(was_); }
    SavedEnable(const SavedEnable&) = delete;
    SavedEnable& operator=(const SavedEnable&) = delete;

private:
    void Set(bool on) const
    {
        if (on) {
            glEnable(cap_);
        } else {
            glDisable(cap_);
        }
    }
    GLenum cap_;
    bool was_;
};

}  // namespace

Overlay::Overlay()
{
    for (char* line : lines_) {
        line[0] = '\0';
    }
}

void Overlay::SetLine(int line, const char* format, ...)
{
    if (line < 0 || line >= kLines || format == nullptr) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to the buffer and still terminated.
    std::vsnprintf(lines_[line], sizeof lines_[line], format, arguments);
    va_end(arguments);
    Mirror();
}

void Overlay::ClearLine(int line)
{
    if (line >= 0 && line < kLines) {
        lines_[line][0] = '\0';
        Mirror();
    }
}

void Overlay::Mirror() const
{
    const char* lines[kLines];
    for (int line = 0; line < kLines; ++line) {
        lines[line] = lines_[line];
    }
    ShowPageText(lines, kLines, shown_);
}

const char* Overlay::Line(int line) const
{
    return (line >= 0 && line < kLines) ? lines_[line] : "";
}

int Overlay::BandWidth() const
{
    std::size_t longest = 0;
    for (const char* line : lines_) {
        const std::size_t length = std::strlen(line);
        longest = length > longest ? length : longest;
    }
    return longest == 0 ? 0 : static_cast<int>(longest) * kCharWidth + 2 * kPadding;
}

int Overlay::BandHeight() const
{
    int used = 0;
    for (int line = 0; line < kLines; ++line) {
        if (lines_[line][0] != '\0') {
            used = line + 1;
        }
    }
    return used == 0 ? 0 : used * kLineHeight + 2 * kPadding;
}

bool Overlay::MakeFontTexture()
{
    static unsigned char pixels[kAtlasWidth * kAtlasHeight * 4];
    for (int index = 0; index < font::kGlyphs; ++index) {
        const char c = static_cast<char>(font::kFirst + index);
        // For 'A', index 33, the cell is column 1 of row 2, so left is 6 and top is 18, and its
        // top pixels land in texture row 63 - 18 = 45. DrawText has to use the same grid to find
        // it.
        const int left = index % kAtlasColumns * font::kCellWidth;
        const int top = index / kAtlasColumns * font::kCellHeight;
        for (int y = 0; y < font::kCellHeight; ++y) {
            for (int x = 0; x < font::kCellWidth; ++x) {
                // Texture rows run upward: the cell's top row is its highest.
                unsigned char* texel = pixels + 4 * ((kAtlasHeight - 1 - (top + y)) * kAtlasWidth + left + x);
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = font::Lit(c, x, y) ? 255 : 0;
            }
        }
    }
    glGenTextures(1, &texture_);
    if (texture_ == 0) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Only level 0 is given. The default minifying filter wants mipmaps and would leave the
    // texture incomplete, so the filter set below is needed for more than its looks.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasWidth, kAtlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Nearest texels at a whole scale: every font pixel a crisp square.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// From hidden, this opens on the help page whatever help_ was; once shown, it switches between
// page and lines and never hides the overlay.
void Overlay::ToggleHelp()
{
    if (!shown_) {
        shown_ = true;
        help_ = true;
    } else {
        help_ = !help_;
    }
}

void Overlay::Draw(int width, int height)
{
    if (!shown_ || width <= 0 || height <= 0) {
        return;
    }
    if (help_ && helpKeys_.count > 0) {
        // The keys are not compared here, so a different table at the same window size is laid out
        // only once helpText_ is empty.
        if (helpWidth_ != width || helpHeight_ != height || helpText_.empty()) {
            // Laid out again only when the window changes size.
            helpWidth_ = width;
            helpHeight_ = height;
            helpLayout_ = LayOutHelp(helpKeys_, width, height);
            helpLines_ = HelpLines(helpKeys_, helpLayout_);
            // helpText_ points into the strings of helpLines_, so it must be rebuilt whenever that
            // vector is replaced.
            helpText_.clear();
            for (const std::string& line : helpLines_) {
                helpText_.push_back(line.c_str());
            }
        }
        DrawText(width, height, helpLayout_.width, helpLayout_.height, helpText_.data(),
                 static_cast<int>(helpText_.size()), helpLayout_.scale);
        return;
    }
    const int bandWidth = BandWidth();
    const int bandHeight = BandHeight();
    if (bandWidth == 0) {
        return;
    }
    const char* lines[kLines];
    for (int line = 0; line < kLines; ++line) {
        lines[line] = lines_[line];
    }
    DrawText(width, height, bandWidth, bandHeight, lines, kLines, kScale);
}

// Draws the band, then the text over it, in window pixels with the origin at the lower left. The
// strings must be terminated, and the band must have been measured for the same scale. The matrix
// mode is GL_MODELVIEW afterwards.
void Overlay::DrawText(int width, int height, int bandWidth, int bandHeight, const char* const* lines, int count,
                       int scale)
{
    // What the scene had in place, put back at the end.
    const bool shaders = GLeeEnabled("GL_VERSION_2_0");
    const bool units = GLeeEnabled("GL_VERSION_1_3");
    GLint program = 0;
    if (shaders) {
        // A program in use would take the place of the fixed-function pipeline that this drawing
        // relies on.
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glUseProgram(0);
    }
    GLint unit = GL_TEXTURE0;
    if (units) {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glActiveTexture(GL_TEXTURE0);
    }
    // Read before MakeFontTexture runs, since that binds the font texture and would hide which one
    // the scene had.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);

    if (texture_ == 0 && !MakeFontTexture()) {
        return;
    }

    {
        const SavedEnable blend(GL_BLEND, true);
        const SavedEnable depth(GL_DEPTH_TEST, false);
        const SavedEnable lighting(GL_LIGHTING, false);
        const SavedEnable culling(GL_CULL_FACE, false);
        // This enable belongs to the active texture unit, so it must be both changed and put back
        // while unit 0 is selected. The enclosing block ends, and its destructors run, before the
        // scene's unit is selected again.
        const SavedEnable texturing(GL_TEXTURE_2D, false);

        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        // Mesh::Draw leaves its arrays enabled. A colour array still on would override glColor4fv,
        // and either array would be read for as many vertices as are drawn here.
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        // The address counts as client memory only while no buffer object is bound to
        // GL_ARRAY_BUFFER. The stride of four floats steps over s and t.
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), Quads);

        // The band, from the window's top-left corner.
        const float top = static_cast<float>(height);
        PutQuad(Quads, 0.0f, top - static_cast<float>(bandHeight), static_cast<float>(bandWidth), top, 0, 0, 0, 0);
        glColor4fv(kBand);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDrawArrays(GL_TRIANGLES, 0, 6);

        // The text: one quad a character, whole pixels at a whole scale,
        // drawn a batch at a time.
        const int charWidth = font::kCellWidth * scale;
        const int lineHeight = font::kCellHeight * scale;
        bool textState = false;
        float* out = Quads;
        int quads = 0;
        // Sets up the text state at the first batch, so a page with no visible character leaves
        // texturing off. glDrawArrays has finished with client arrays when it returns, so Quads
        // can be refilled from the start.
        const auto flush = [&]() {
            if (quads == 0) {
                return;
            }
            if (!textState) {
                textState = true;
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, texture_);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
                glColor4fv(kText);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), Quads + 2);
            }
            glDrawArrays(GL_TRIANGLES, 0, 6 * quads);
            out = Quads;
            quads = 0;
        };
        for (int line = 0; line < count; ++line) {
            const float y1 = top - static_cast<float>(kPadding + line * lineHeight);
            const float y0 = y1 - static_cast<float>(lineHeight);
            for (int n = 0; lines[line][n] != '\0'; ++n) {
                // Drawn yields a character the font has, which keeps index within the atlas. A
                // space gets no quad but still takes its column, as x0 is worked out from n.
                const char c = font::Drawn(lines[line][n]);
                if (c == ' ') {
                    continue;
                }
                const int index = c - font::kFirst;
                const float s0 = static_cast<float>(index % kAtlasColumns * font::kCellWidth) / kAtlasWidth;
                const float s1 = s0 + static_cast<float>(font::kCellWidth) / kAtlasWidth;
                // For 'A' in row 2, t1 is 1 - 18 / 64 = 46 / 64, the upper edge of texture row 45,
                // where MakeFontTexture put the cell's top.
                const float t1 = 1.0f - static_cast<float>(index / kAtlasColumns * font::kCellHeight) / kAtlasHeight;
                const float t0 = t1 - static_cast<float>(font::kCellHeight) / kAtlasHeight;
                const float x0 = static_cast<float>(kPadding + n * charWidth);
                out = PutQuad(out, x0, y0, x0 + static_cast<float>(charWidth), y1, s0, t0, s1, t1);
                if (++quads == kBatchQuads) {
                    flush();
                }
            }
        }
        flush();
        if (textState) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glDisableClientState(GL_VERTEX_ARRAY);

        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    // The binding was read from unit 0, which is still active here, so it goes back before the
    // scene's unit is selected.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (units) {
        glActiveTexture(static_cast<GLenum>(unit));
    }
    if (shaders) {
        glUseProgram(static_cast<GLuint>(program));
    }
}

// Zeroing the name makes a second call do nothing and lets a later DrawText build the texture
// again.
void Overlay::Release()
{
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
}
