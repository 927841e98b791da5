#include "tests/assets/TgaFixtures.h"

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace {

Bytes Repeat(const Bytes& part, int times)
{
    Bytes out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TgaFixture Loads(std::string name, Bytes file, std::uint8_t bits, ImageFormat format, std::uint16_t width,
                 std::uint16_t height, Bytes pixels)
{
    TgaFixture f;
    f.name = std::move(name);
    f.file = std::move(file);
    f.loads = true;
    f.bitsPerPixel = bits;
    f.format = format;
    f.width = width;
    f.height = height;
    f.pixels = std::move(pixels);
    return f;
}

TgaFixture Refused(std::string name, Bytes file, std::string why)
{
    TgaFixture f;
    f.name = std::move(name);
    f.file = std::move(file);
    f.loads = false;
    f.why = std::move(why);
    return f;
}

std::vector<TgaFixture> Build()
{
    const auto rgb = ImageFormat::Rgb;
    const auto rgba = ImageFormat::Rgba;
    const auto grey = ImageFormat::Luminance;
    // Four 24-bit pixels as stored (b, g, r) and as loaded (r, g, b).
    const Bytes p0{1, 2, 3}, p1{4, 5, 6}, p2{7, 8, 9}, p3{10, 11, 12};
    const Bytes q0{3, 2, 1}, q1{6, 5, 4}, q2{9, 8, 7}, q3{12, 11, 10};
    // 32-bit pixels: the alpha byte stays fourth.
    const Bytes a0{1, 2, 3, 40}, a1{4, 5, 6, 41}, a2{7, 8, 9, 42}, a3{10, 11, 12, 43}, a4{13, 14, 15, 44},
        a5{16, 17, 18, 45};
    const Bytes b0{3, 2, 1, 40}, b1{6, 5, 4, 41}, b2{9, 8, 7, 42}, b3{12, 11, 10, 43}, b4{15, 14, 13, 44},
        b5{18, 17, 16, 45};

    std::vector<TgaFixture> all;
    // Uncompressed true colour, both row orders.
    all.push_back(Loads("raw24_2x2_bottom", TgaHeader(2, 2, 2, 24) + p0 + p1 + p2 + p3, 24, rgb, 2, 2,
                        q0 + q1 + q2 + q3));
    all.push_back(Loads("raw24_2x2_top", TgaHeader(2, 2, 2, 24, 0x20) + p0 + p1 + p2 + p3, 24, rgb, 2, 2,
                        q2 + q3 + q0 + q1));
    all.push_back(Loads("raw32_2x3_top", TgaHeader(2, 2, 3, 32, 0x28) + a0 + a1 + a2 + a3 + a4 + a5, 32, rgba, 2, 3,
                        b4 + b5 + b2 + b3 + b0 + b1));
    all.push_back(Loads("raw32_1x3_bottom", TgaHeader(2, 1, 3, 32, 0x08) + a0 + a1 + a2, 32, rgba, 1, 3,
                        b0 + b1 + b2));
    // Descriptor bits other than 0x20 change nothing.
    all.push_back(Loads("raw24_2x1_descriptor_bits", TgaHeader(2, 2, 1, 24, 0xDF) + p0 + p1, 24, rgb, 2, 1,
                        q0 + q1));
    // An ID field of 5 bytes: the first pixel comes from offset 23.
    all.push_back(Loads("raw24_1x1_id5", TgaHeader(2, 1, 1, 24, 0, 5) + Bytes{0xEE, 0xEE, 0xEE, 0xEE, 0xEE} + p0,
                        24, rgb, 1, 1, q0));
    // Bytes after the pixel data are left alone.
    all.push_back(Loads("raw24_1x1_trailing", TgaHeader(2, 1, 1, 24) + p0 + Bytes(40, 0x77), 24, rgb, 1, 1, q0));

    // Run-length true colour.
    all.push_back(Loads("rle24_run2", TgaHeader(10, 2, 1, 24) + Bytes{0x81} + p0, 24, rgb, 2, 1, q0 + q0));
    all.push_back(Loads("rle24_raw2", TgaHeader(10, 2, 1, 24) + Bytes{0x01} + p0 + p1, 24, rgb, 2, 1, q0 + q1));
    all.push_back(Loads("rle24_run128", TgaHeader(10, 128, 1, 24) + Bytes{0xFF} + p2, 24, rgb, 128, 1,
                        Repeat(q2, 128)));
    // A run of 5 into a 3-pixel image is cut at the end of the buffer.
    all.push_back(Loads("rle24_run_past_end", TgaHeader(10, 3, 1, 24) + Bytes{0x84} + p1, 24, rgb, 3, 1,
                        q1 + q1 + q1));
    // A raw packet of 3 into a 2-pixel image: the values beyond are not needed.
    all.push_back(Loads("rle24_raw_past_end", TgaHeader(10, 2, 1, 24) + Bytes{0x02} + p0 + p1, 24, rgb, 2, 1,
                        q0 + q1));
    // Packets crossing row ends, top row first: run of 4, raw of 2 over 3 x 2.
    all.push_back(Loads("rle32_3x2_top_cross_rows", TgaHeader(10, 3, 2, 32, 0x28) + Bytes{0x83} + a0 + Bytes{0x01} +
                            a1 + a2,
                        32, rgba, 3, 2, b0 + b1 + b2 + b0 + b0 + b0));
    // The same bottom row first: raw of 2, run of 4.
    all.push_back(Loads("rle32_3x2_bottom_cross_rows", TgaHeader(10, 3, 2, 32) + Bytes{0x01} + a0 + a1 + Bytes{0x83} +
                            a2,
                        32, rgba, 3, 2, b0 + b1 + b2 + b2 + b2 + b2));
    // Odd height, top row first, run-length: the middle row stays.
    all.push_back(Loads("rle24_1x3_top", TgaHeader(10, 1, 3, 24, 0x20) + Bytes{0x02} + p0 + p1 + p2, 24, rgb, 1, 3,
                        q2 + q1 + q0));
    all.push_back(Loads("rle24_2x2_id3", TgaHeader(10, 2, 2, 24, 0, 3) + Bytes{9, 9, 9} + Bytes{0x80} + p3 +
                            Bytes{0x82} + p2,
                        24, rgb, 2, 2, q3 + q2 + q2 + q2));

    // Greyscale types pass with 24 or 32 bits and keep their bytes as stored.
    all.push_back(Loads("grey_raw24_1x2_top", TgaHeader(3, 1, 2, 24, 0x20) + p0 + p1, 8, grey, 1, 2, p0 + p1));
    all.push_back(Loads("grey_rle32_2x1", TgaHeader(11, 2, 1, 32) + Bytes{0x81} + a3, 8, grey, 2, 1, a3 + a3));

    // Refusals.
    all.push_back(Refused("refused_empty", Bytes{},
                          "is empty"));
    all.push_back(Refused("refused_short_header", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
                          "is truncated at 10 of the 18 bytes of a TGA header"));
    all.push_back(Refused("refused_header_only", TgaHeader(2, 1, 1, 24),
                          "is truncated at 18 of 21 bytes"));
    all.push_back(Refused("refused_colour_map", TgaHeader(2, 1, 1, 24, 0, 0, 1) + p0,
                          "has colour-map type 1; the reader reads images without a colour map (type 0)"));
    all.push_back(Refused("refused_type1", TgaHeader(1, 1, 1, 24) + p0,
                          "is of TGA image type 1, which the reader does not read (it reads types 2, 3, 10 and 11)"));
    all.push_back(Refused("refused_type9", TgaHeader(9, 1, 1, 24) + Bytes{0x80} + p0,
                          "is of TGA image type 9, which"));
    all.push_back(Refused("refused_type0", TgaHeader(0, 1, 1, 24) + p0,
                          "is of TGA image type 0, which"));
    all.push_back(Refused("refused_depth16", TgaHeader(2, 1, 1, 16) + Bytes{1, 2},
                          "has 16 bits per pixel, a depth the reader does not read (it reads 24 bits and more)"));
    all.push_back(Refused("refused_grey_depth8", TgaHeader(3, 2, 1, 8) + Bytes{1, 2},
                          "has 8 bits per pixel, a depth"));
    all.push_back(Refused("refused_zero_width", TgaHeader(2, 0, 4, 24) + p0,
                          "has no pixels: it is 0 x 4"));
    all.push_back(Refused("refused_raw_truncated", TgaHeader(2, 2, 2, 24) + p0 + p1 + p2 + Bytes{10, 11},
                          "is truncated at 29 of 30 bytes"));
    all.push_back(Refused("refused_id_truncated", TgaHeader(2, 1, 1, 24, 0, 200) + p0,
                          "is truncated at 21 of 221 bytes"));
    // Run-length data that ends early: after whole packets, inside a raw
    // packet and inside a run packet's value.
    all.push_back(Refused("refused_rle_ends_after_packet", TgaHeader(10, 4, 1, 24) + Bytes{0x81} + p0,
                          "is truncated at 22 bytes: its run-length data ends after 6 of the 12 bytes of pixels"));
    all.push_back(Refused("refused_rle_ends_in_raw", TgaHeader(10, 3, 1, 24) + Bytes{0x02} + p0 + p1 + Bytes{7},
                          "is truncated at 26 bytes: its run-length data ends after 0 of the 9 bytes of pixels"));
    all.push_back(Refused("refused_rle_ends_in_value", TgaHeader(10, 2, 1, 24) + Bytes{0x80} + p0 + Bytes{0x80, 1, 2},
                          "is truncated at 25 bytes: its run-length data ends after 3 of the 6 bytes of pixels"));
    // Sizes beyond 32 bits.
    all.push_back(Refused("refused_size_overflow32", TgaHeader(2, 0xFFFF, 0xFFFF, 32) + Bytes(64, 0),
                          "is 65535 x 65535 at 32 bits per pixel, 17179344900 bytes of pixels, beyond the reader's limit of 4294967295 bytes"));
    all.push_back(Refused("refused_size_overflow_depth248", TgaHeader(10, 0xFFFF, 0xFFFF, 248) + Bytes(64, 0),
                          "is 65535 x 65535 at 248 bits per pixel, 133139922975 bytes of pixels, beyond the reader's limit"));
    // Huge dimensions in a tiny file; the size fits 32 bits but the data is missing.
    all.push_back(Refused("refused_huge_raw", TgaHeader(2, 30000, 30000, 24) + Bytes(64, 0),
                          "is truncated at 82 of 2700000018 bytes"));
    all.push_back(Refused("refused_huge_rle", TgaHeader(10, 30000, 30000, 32) + Bytes{0xFF, 1, 2, 3, 4},
                          "is truncated at 23 of at least 35156268 bytes"));
    return all;
}

}  // namespace

void PrintTo(const TgaFixture& fixture, std::ostream* out)
{
    *out << fixture.name;
}

const std::vector<TgaFixture>& TgaFixtures()
{
    static const std::vector<TgaFixture> fixtures = Build();
    return fixtures;
}
