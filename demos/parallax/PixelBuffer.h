// Room for frames read back, kept from one use to the next and grown as the
// window needs, without exceptions: a null Room is the failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

class PixelBuffer {
public:
    PixelBuffer() = default;
    ~PixelBuffer() { delete[] data_; }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // At least `bytes` bytes, or null when they cannot be had.
    std::uint8_t* Room(std::size_t bytes)
    {
        if (bytes > size_) {
            delete[] data_;
            size_ = 0;
            data_ = new (std::nothrow) std::uint8_t[bytes];
            if (data_ != nullptr) {
                size_ = bytes;
            }
        }
        return data_;
    }

    // The room as the last Room gave it.
    std::uint8_t* Data() const { return data_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};
