// What the reader asks the allocator for: a file whose header promises more
// than the file holds must be refused before the pixel buffer is requested,
// and a buffer the allocator cannot give is a refusal that says so. The
// reader allocates with nothrow new[]; this binary routes every array
// allocation through the scalar forms (so pairs stay matched, also under
// AddressSanitizer), notes the largest nothrow request and can refuse large
// ones as an exhausted allocator does.
#include "assets/DataFile.h"
#include "assets/TgaImage.h"
#include "testkit/TempFolder.h"
#include "tests/assets/TgaFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

namespace {

std::size_t largestRequest = 0;
std::size_t refusedFrom = SIZE_MAX;  // nothrow requests of this size or more get null

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    if (size > largestRequest) {
        largestRequest = size;
    }
    if (size >= refusedFrom) {
        return nullptr;
    }
    return ::operator new(size, tag);
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void operator delete[](void* pointer) noexcept
{
    ::operator delete(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    ::operator delete(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    ::operator delete(pointer);
}

namespace {

std::size_t LargestRequestWhileLoading(const std::string& path, bool* loaded)
{
    TgaImage image;
    largestRequest = 0;
    *loaded = image.Load(path.c_str());
    return largestRequest;
}

TEST(TgaAllocation, PromisesBeyondTheFileAreRefusedBeforeAllocating)
{
    const TempFolder folder("velkor-tga-alloc");
    ASSERT_FALSE(folder.Path().empty());
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"raw 30000 x 30000 x 24 in 82 bytes", TgaHeader(2, 30000, 30000, 24) + Bytes(64, 0)},
        {"rle 30000 x 30000 x 32 in 23 bytes", TgaHeader(10, 30000, 30000, 32) + Bytes{0xFF, 1, 2, 3, 4}},
        // 4096 x 4096 pixels need at least 131072 run packets of 5 bytes.
        {"rle 4096 x 4096 x 32 one byte short",
         TgaHeader(10, 4096, 4096, 32) + Bytes(4096 * 4096 / 128 * 5 - 1, 0xFF)},
        {"raw 1000 x 1000 x 24 one byte short", TgaHeader(2, 1000, 1000, 24) + Bytes(3000000 - 1, 0)},
        {"raw 65535 x 65535 x 32", TgaHeader(2, 0xFFFF, 0xFFFF, 32) + Bytes(64, 0)},
        {"rle 65535 x 65535 x 248", TgaHeader(10, 0xFFFF, 0xFFFF, 248) + Bytes(64, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("hostile.tga");
        ASSERT_TRUE(WriteBytes(path, c.file));
        bool loaded = true;
        EXPECT_LE(LargestRequestWhileLoading(path, &loaded), 4096u);
        EXPECT_FALSE(loaded);
    }

    // The smallest complete files of the same kinds load, with one buffer of
    // exactly the promised size.
    const Case complete[] = {
        {"rle 4096 x 4096 x 32 of maximal runs", TgaHeader(10, 4096, 4096, 32) + [] {
             Bytes runs;
             for (int i = 0; i < 4096 * 4096 / 128; ++i) {
                 runs.insert(runs.end(), {0xFF, 1, 2, 3, 4});
             }
             return runs;
         }()},
        {"raw 1000 x 1000 x 24", TgaHeader(2, 1000, 1000, 24) + Bytes(3000000, 0)},
    };
    const std::size_t sizes[] = {4096u * 4096u * 4u, 3000000u};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(complete[i].name);
        const std::string path = folder.File("complete.tga");
        ASSERT_TRUE(WriteBytes(path, complete[i].file));
        bool loaded = false;
        EXPECT_EQ(LargestRequestWhileLoading(path, &loaded), sizes[i]);
        EXPECT_TRUE(loaded);
    }
}

// A complete file whose buffer the allocator cannot give: refused, no pixels,
// and the reason names the memory.
TEST(TgaAllocation, AnAllocatorWithoutTheMemoryIsARefusalThatSaysSo)
{
    const TempFolder folder("velkor-tga-alloc");
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.File("complete.tga");
    ASSERT_TRUE(WriteBytes(path, TgaHeader(2, 1000, 1000, 24) + Bytes(3000000, 0)));
    TgaImage image;
    refusedFrom = 1000000;
    const bool loaded = image.Load(path.c_str());
    refusedFrom = SIZE_MAX;
    EXPECT_FALSE(loaded);
    EXPECT_EQ(image.pixels, nullptr);
    const char* reason = LastLoadFailure();
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason, "needs 3000000 bytes of memory for its pixels, which are not available");
    // With the memory there, the same file loads.
    EXPECT_TRUE(image.Load(path.c_str()));
}

}  // namespace
