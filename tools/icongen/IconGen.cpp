// icongen: a program's menu icons from its own screenshot. A square of the
// picture (where the program draws its subject) is scaled down by averaging
// the pixels under each icon pixel, once per size, into the folders of the
// freedesktop icon theme: OUT/<size>x<size>/apps/<name>.png.
//   icongen SCREENSHOT.png X Y SIDE NAME OUT SIZE...
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Whoever fills a Picture keeps rgb at exactly width * height * 3 bytes with no padding between
// rows, so pixel (x, y) starts at (y * width + x) * 3. Reading, scaling and writing all compute
// addresses this way.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top first, 3 bytes a pixel
};

// libpng reports a damaged file through its error callback; the jump ends
// the read there, with the message kept for the line the tool prints.
struct Failure {
    std::jmp_buf jump;
    char message[256] = "";
};

// libpng requires that an error callback never returns, hence the jump at the end. The message is
// copied first, cut to 255 characters if longer, because the code the jump lands in reads it from
// the Failure.
void OnPngError(png_structp png, png_const_charp message)
{
    Failure* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

// Passing a callback that does nothing keeps libpng from printing its warnings to stderr, which it
// does when given none.
void OnPngWarning(png_structp, png_const_charp) {}

// Any PNG, as 8-bit RGB (palette, grey and 16-bit converted, alpha dropped).
bool ReadPng(const char* path, Picture* picture, std::string* why)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    Failure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        // Reached when either structure is missing. libpng accepts a null png here, so one branch
        // serves both cases.
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        *why = "out of memory";
        return false;
    }
    // Declared ahead of setjmp so that a jump back does not skip its destructor; the return
    // statements release it.
    std::vector<png_bytep> rows;
    // The first pass returns 0 and goes on; an error in a later libpng call comes back here with
    // 1. png and info are not changed after this point, so they are still valid to destroy.
    if (setjmp(failure.jump) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        *why = failure.message;
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // These calls only register conversions. They must precede png_read_update_info, which makes
    // the row size queried below describe the converted pixels.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    picture->width = static_cast<int>(png_get_image_width(png, info));
    picture->height = static_cast<int>(png_get_image_height(png, info));
    // The row pointers are spaced width * 3 bytes apart, so a longer converted row would run past
    // its slot and, at the last row, past the buffer. png_error does not return: it ends in the
    // setjmp branch above, which cleans up.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(picture->width) * 3) {
        png_error(png, "not an RGB picture after conversion");
    }
    picture->rgb.assign(static_cast<std::size_t>(picture->width) * picture->height * 3, 0);
    rows.resize(static_cast<std::size_t>(picture->height));
    for (int y = 0; y < picture->height; ++y) {
        rows[static_cast<std::size_t>(y)] = picture->rgb.data() + static_cast<std::size_t>(y) * picture->width * 3;
    }
    png_read_image(png, rows.data());
    // Reads on to the end of the file, so damage after the pixel data also fails the read.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

bool WritePng(const std::string& path, const Picture& picture, std::string* why)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    Failure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        *why = "out of memory";
        return false;
    }
    // Same pattern as in ReadPng: from here on a libpng error, such as a failed write, resumes in
    // this branch.
    if (setjmp(failure.jump) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        *why = failure.message;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // 9 is zlib's strongest level: slower to write, smaller files, the same pixels.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only in fclose, so a full disk can first show here. The
    // comma expression stores the reason and then yields false.
    return std::fclose(file) == 0 || (*why = std::strerror(errno), false);
}

// The square (x, y, side) of the picture at size x size: each icon pixel is
// the mean of the source pixels it covers, weighted by how much of each.
Picture Scaled(const Picture& source, int x0, int y0, int side, int size)
{
    Picture icon;
    icon.width = size;
    icon.height = size;
    icon.rgb.assign(static_cast<std::size_t>(size) * size * 3, 0);
    const double scale = static_cast<double>(side) / size;
    for (int iy = 0; iy < size; ++iy) {
        for (int ix = 0; ix < size; ++ix) {
            double sum[3] = {0.0, 0.0, 0.0};
            double weight = 0.0;
            const double left = x0 + ix * scale;
            const double top = y0 + iy * scale;
            // Truncation finds the first source row touched, since coordinates are not negative.
            // With side 5, size 2 and y0 0, the scale is 2.5 and icon row 1 covers 2.5 to 5:
            // source row 2 weighs 0.5, rows 3 and 4 weigh 1 each. Columns work the same way, and a
            // pixel's weight is the product of the two.
            for (int sy = static_cast<int>(top); sy < top + scale; ++sy) {
                const double wy = std::min(sy + 1.0, top + scale) - std::max(static_cast<double>(sy), top);
                for (int sx = static_cast<int>(left); sx < left + scale; ++sx) {
                    const double w = wy * (std::min(sx + 1.0, left + scale) - std::max(static_cast<double>(sx), left));
                    const unsigned char* pixel =
                        source.rgb.data() + (static_cast<std::size_t>(sy) * source.width + sx) * 3;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += w * pixel[c];
                    }
                    weight += w;
                }
            }
            unsigned char* out = icon.rgb.data() + (static_cast<std::size_t>(iy) * size + ix) * 3;
            for (int c = 0; c < 3; ++c) {
                // Adding 0.5 before the cast rounds to nearest: a mean of 127.6 becomes 128, and
                // 255 stays 255.
                out[c] = static_cast<unsigned char>(sum[c] / weight + 0.5);
            }
        }
    }
    return icon;
}

// Accepts a whole decimal number from 0 to 65536 and leaves *value alone on failure. The upper
// limit also keeps x + side in main far from int overflow.
bool ParseInt(const char* text, int* value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be mistaken for a new one.
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < 0 || parsed > 1 << 16) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: icongen SCREENSHOT.png X Y SIDE NAME OUT SIZE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program name, six fixed arguments and at least one size make 8.
    if (argc < 8) {
        return Usage();
    }
    int x = 0;
    int y = 0;
    int side = 0;
    if (!ParseInt(argv[2], &x) || !ParseInt(argv[3], &y) || !ParseInt(argv[4], &side) || side == 0) {
        return Usage();
    }
    const std::string name = argv[5];
    const std::filesystem::path out = argv[6];
    Picture picture;
    std::string why;
    if (!ReadPng(argv[1], &picture, &why)) {
        std::fprintf(stderr, "icongen: %s cannot be read: %s\n", argv[1], why.c_str());
        return 1;
    }
    // A square that ends exactly at the picture's edge is allowed: x 100 and side 412 fit a width
    // of 512.
    if (x + side > picture.width || y + side > picture.height) {
        std::fprintf(stderr, "icongen: the square %d x %d at %d, %d is not inside %s (%d x %d)\n", side, side, x, y,
                     argv[1], picture.width, picture.height);
        return 1;
    }
    for (int i = 7; i < argc; ++i) {
        int size = 0;
        // Each size is checked when its turn comes, so icons already written stay when a later
        // size is refused. A size equal to side copies the pixels one to one.
        if (!ParseInt(argv[i], &size) || size == 0 || size > side) {
            return Usage();
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path target = out / folder / "apps";
        std::error_code error;
        std::filesystem::create_directories(target, error);
        const std::string path = (target / (name + ".png")).string();
        // A folder error short-circuits the test, so nothing is scaled or written, and the message
        // below then takes its reason from error instead of why.
        if (error || !WritePng(path, Scaled(picture, x, y, side, size), &why)) {
            std::fprintf(stderr, "icongen: %s cannot be written: %s\n", path.c_str(),
                         error ? error.message().c_str() : why.c_str());
            return 1;
        }
    }
    return 0;
}
