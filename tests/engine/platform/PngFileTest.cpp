/*
 * Checks that a malformed or oversized PNG is refused with a message naming the file and the
 * reason, and that a written picture reads back unchanged. The bad inputs are put together in
 * memory by small string helpers, so each one lies or breaks off at a chosen spot. The good one
 * goes through a temporary file.
 */
#include "engine/platform/PngFile.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/SafeFile.hpp"

namespace {

namespace fs = std::filesystem;

// PNG numbers have the high byte first: 16000, or 0x3E80, becomes 00 00 3E 80. The braces take
// four chars, so zero bytes stay in the string.
std::string word(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A chunk with a made-up check sum (nothing here reads it) and `length` as its claimed size.
std::string chunk(const std::string& type, const std::string& data, std::uint32_t length) {
    return word(length) + type + data + word(0);
}
std::string chunk(const std::string& type, const std::string& data) {
    return chunk(type, data, static_cast<std::uint32_t>(data.size()));
}

std::string header(std::uint32_t width, std::uint32_t height) {
    // The last five bytes contain zeros, so their count is given; without it the string would end
    // after two. The result is 33 bytes: 8 of signature, 12 around the chunk's data and 13 of
    // data.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", word(width) + word(height) + std::string("\x08\x06\x00\x00\x00", 5));
}

TEST(PngFile, ThePictureIsSizedBeforeItIsDecoded) {
    const std::string end = chunk("IEND", "");
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        // 16000 x 16000 in a small file: 1 GB of pixels were it decoded.
        {"far too large", header(16000, 16000) + chunk("IDAT", std::string(900, 'x')) + end,
         "is 16000 x 16000 pixels, more than the 2048 a side"},
        // 51 bytes whose data chunk claims 2 GB.
        {"a chunk claiming 2 GB",
         header(64, 32) + chunk("IDAT", "", 0x7FFFFFF0u).substr(0, 4 + 4) + "abcdefghij",
         "claims 2147483632 bytes, more than the file holds"},
        {"no image data", header(64, 32) + chunk("IDAT", "") + end, "no image data"},
        // 41 bytes: a header and the start of an empty data chunk, which the decoder once took as
        // image data at a null pointer.
        {"41 bytes", header(64, 32) + word(0) + "IDAT", "ends inside a chunk"},
        {"ends inside a chunk", header(64, 32) + chunk("IDAT", "abc").substr(0, 9), "ends inside a chunk"},
        {"no header first", std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IDAT", "abc") + end,
         "does not begin with its header"},
        {"not a PNG", "GIF89a", "no PNG signature"},
        {"nothing", "", "no PNG signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fw::PngFile::decode(c.bytes, "banner7.png", 2048);
            // Leaves the whole test, so the cases after it do not run.
            FAIL() << "decoded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("banner7.png"), std::string::npos) << what;
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
        }
    }
    // 33 bytes of header plus 4 + 4 + 10, and below 33 + 4 + 4. The indexes follow the order of
    // the table.
    EXPECT_EQ(cases[1].bytes.size(), 51u);
    EXPECT_EQ(cases[3].bytes.size(), 41u);
}

TEST(PngFile, APictureWithinTheLimitDecodes) {
    const fs::path file = fs::temp_directory_path() / ("ferrowick-png-" + std::to_string(getpid()) + ".png");
    fw::Image image(300, 20);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 13);
    fw::PngFile::write(file, image);
    const std::string bytes = fw::SafeFile::read(file);
    fs::remove(file);
    EXPECT_EQ(fw::PngFile::size(bytes, "p"), std::make_pair(300, 20));
    // The limit is inclusive: the wider side, 300, passes at 300 and is refused at 299.
    const fw::Image back = fw::PngFile::decode(bytes, "p", 300);
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_THROW(fw::PngFile::decode(bytes, "p", 299), std::runtime_error);
}

}  // namespace
