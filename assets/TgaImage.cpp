// TGA reader: types 2, 3 (uncompressed) and 10, 11 (run-length), 24 bits
// per pixel or more. The pixel data the header promises must be in the file:
// a short file is refused before anything is allocated, and data that ends
// early fails the load, so no byte of the result is ever left unwritten.
// Every refusal says why, through LastLoadFailure, in words that follow the
// file's name.
#include "assets/TgaImage.h"

#include "assets/DataFile.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kTopRowFirst = 0x20;
constexpr unsigned kMaxPacketValues = 128;

bool IsUncompressed(std::uint8_t type) { return type == 2 || type == 3; }
bool IsRunLength(std::uint8_t type) { return type == 10 || type == 11; }
bool IsGreyscale(std::uint8_t type) { return type == 3 || type == 11; }

// Closes the file when the load leaves, on every path.
class FileCloser {
public:
    explicit FileCloser(std::FILE* file) : file_(file) {}
    ~FileCloser() { std::fclose(file_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    std::FILE* file_;
};

// Bytes from the current position to the end of the file, or -1 when the
// stream cannot be measured.
long long RemainingBytes(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, here, SEEK_SET) != 0) {
        return -1;
    }
    return static_cast<long long>(end) - here;
}

bool SkipBytes(std::FILE* file, unsigned count)
{
    unsigned char scratch[256];
    return count == 0 || std::fread(scratch, 1, count, file) == count;
}

// Fills out[0, size) from run-length packets whose values are valueBytes
// long. A packet that reaches past the end is cut there. False when the
// file ends before the buffer is full; written then says how far it got.
bool DecodeRunLength(std::FILE* file, std::uint8_t* out, std::uint32_t size, unsigned valueBytes,
                     std::uint32_t& written)
{
    unsigned char packet[kMaxPacketValues * 4];
    written = 0;
    while (written < size) {
        const int header = std::fgetc(file);
        if (header == EOF) {
            return false;
        }
        const std::uint32_t left = size - written;
        const std::uint32_t valuesLeft = (left + valueBytes - 1) / valueBytes;
        if (header >= 128) {
            const std::uint32_t count = std::min<std::uint32_t>(static_cast<unsigned>(header) - 127, valuesLeft);
            if (std::fread(packet, 1, valueBytes, file) != valueBytes) {
                return false;
            }
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint32_t n = std::min<std::uint32_t>(valueBytes, size - written);
                std::memcpy(out + written, packet, n);
                written += n;
            }
        } else {
            const std::uint32_t count = std::min<std::uint32_t>(static_cast<unsigned>(header) + 1, valuesLeft);
            const std::size_t bytes = std::size_t{count} * valueBytes;
            if (std::fread(packet, 1, bytes, file) != bytes) {
                return false;
            }
            const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, size - written));
            std::memcpy(out + written, packet, n);
            written += n;
        }
    }
    return true;
}

}  // namespace

TgaImage::~TgaImage()
{
    Release();
}

void TgaImage::Release()
{
    delete[] pixels;
    pixels = nullptr;
}

bool TgaImage::Load(const char* path)
{
    Release();
    ClearLoadFailure();
    if (path == nullptr) {
        return false;
    }
    std::FILE* file = OpenDataFile(path, false);
    if (file == nullptr) {
        return false;
    }
    FileCloser closer(file);
    const long long fileSize = RemainingBytes(file);

    std::uint8_t header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, file) != kHeaderSize) {
        if (std::ferror(file)) {
            SetLoadFailure("could not be read: %s", std::strerror(errno));
        } else if (fileSize == 0) {
            SetLoadFailure("is empty");
        } else {
            SetLoadFailure("is truncated at %lld of the %u bytes of a TGA header", fileSize,
                           static_cast<unsigned>(kHeaderSize));
        }
        return false;
    }
    const std::uint8_t idLength = header[0];
    const std::uint8_t colourMapType = header[1];
    const std::uint8_t imageType = header[2];
    if (colourMapType != 0) {
        SetLoadFailure("has colour-map type %u; the reader reads images without a colour map (type 0)",
                       static_cast<unsigned>(colourMapType));
        return false;
    }
    if (!(IsUncompressed(imageType) || IsRunLength(imageType))) {
        SetLoadFailure("is of TGA image type %u, which the reader does not read (it reads types 2, 3, 10 and 11)",
                       static_cast<unsigned>(imageType));
        return false;
    }
    width = static_cast<std::uint16_t>(header[12] | (header[13] << 8));
    height = static_cast<std::uint16_t>(header[14] | (header[15] << 8));
    const unsigned bytesPerPixel = header[16] / 8u;
    const std::uint8_t descriptor = header[17];
    if (bytesPerPixel < 3) {
        SetLoadFailure("has %u bits per pixel, a depth the reader does not read (it reads 24 bits and more)",
                       static_cast<unsigned>(header[16]));
        return false;
    }

    const std::uint64_t pixelCount = std::uint64_t{width} * height;
    const std::uint64_t size = pixelCount * bytesPerPixel;
    if (size == 0) {
        SetLoadFailure("has no pixels: it is %u x %u", static_cast<unsigned>(width), static_cast<unsigned>(height));
        return false;
    }
    if (size > UINT32_MAX) {
        SetLoadFailure("is %u x %u at %u bits per pixel, %" PRIu64
                       " bytes of pixels, beyond the reader's limit of %" PRIu32 " bytes",
                       static_cast<unsigned>(width), static_cast<unsigned>(height),
                       static_cast<unsigned>(header[16]), size, UINT32_MAX);
        return false;
    }

    // The smallest encoding of the promised data must fit in what is left,
    // so a few header bytes cannot demand a huge allocation.
    const unsigned valueBytes = bytesPerPixel == 4 ? 4 : 3;
    std::uint64_t leastData = size;
    if (IsRunLength(imageType)) {
        const std::uint64_t values = (size + valueBytes - 1) / valueBytes;
        leastData = (values + kMaxPacketValues - 1) / kMaxPacketValues * (1 + valueBytes);
    }
    const std::uint64_t leastFile = kHeaderSize + std::uint64_t{idLength} + leastData;
    if (fileSize < 0) {
        SetLoadFailure("cannot be measured: %s", std::strerror(errno));
        return false;
    }
    if (static_cast<std::uint64_t>(fileSize) < leastFile || !SkipBytes(file, idLength)) {
        SetLoadFailure("is truncated at %lld of %s%" PRIu64 " bytes", fileSize,
                       IsRunLength(imageType) ? "at least " : "", leastFile);
        return false;
    }

    dataSize = static_cast<std::uint32_t>(size);
    std::uint8_t* data = new (std::nothrow) std::uint8_t[dataSize];
    if (data == nullptr) {
        SetLoadFailure("needs %" PRIu32 " bytes of memory for its pixels, which are not available", dataSize);
        return false;
    }
    std::uint32_t decoded = 0;
    const bool read = IsUncompressed(imageType)
        ? std::fread(data, 1, dataSize, file) == dataSize
        : DecodeRunLength(file, data, dataSize, valueBytes, decoded);
    if (!read) {
        if (std::ferror(file)) {
            SetLoadFailure("could not be read: %s", std::strerror(errno));
        } else if (IsUncompressed(imageType)) {
            SetLoadFailure("is truncated at %lld of %" PRIu64 " bytes (it got shorter while it was read)", fileSize,
                           leastFile);
        } else {
            SetLoadFailure("is truncated at %lld bytes: its run-length data ends after %" PRIu32
                           " of the %" PRIu32 " bytes of pixels",
                           fileSize, decoded, dataSize);
        }
        delete[] data;
        return false;
    }
    pixels = data;

    if (IsGreyscale(imageType)) {
        bitsPerPixel = 8;
        format = ImageFormat::Luminance;
    } else if (bytesPerPixel == 3) {
        bitsPerPixel = 24;
        format = ImageFormat::Rgb;
    } else {
        bitsPerPixel = 32;
        format = ImageFormat::Rgba;
    }

    // Rows and channels are rearranged only for the two colour layouts;
    // both loops stay inside width * height * stride <= dataSize bytes.
    const unsigned stride = bitsPerPixel / 8u;
    if (stride != 3 && stride != 4) {
        return true;
    }
    if ((descriptor & kTopRowFirst) != 0) {
        const std::size_t rowBytes = std::size_t{width} * stride;
        for (unsigned r = 0; r < height / 2u; ++r) {
            std::uint8_t* top = pixels + r * rowBytes;
            std::uint8_t* bottom = pixels + (height - 1u - r) * rowBytes;
            std::swap_ranges(top, top + rowBytes, bottom);
        }
    }
    std::uint8_t* pixel = pixels;
    for (std::uint64_t i = 0; i < pixelCount; ++i, pixel += stride) {
        std::swap(pixel[0], pixel[2]);
    }
    return true;
}
