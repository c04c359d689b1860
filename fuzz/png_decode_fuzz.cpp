// Any bytes as a downloaded picture: either an RGBA image within the size limit asked for, or a
// std::runtime_error naming it. The chunks are walked before the decoder sees anything, so no input
// makes it allocate more than the limit allows.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include "FuzzCheck.hpp"

#include "engine/platform/PngFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const fw::Image image = fw::PngFile::decode(bytes, "banner.png", 256);
        fuzzCheck(image.width >= 1 && image.width <= 256 && image.height >= 1 && image.height <= 256);
        fuzzCheck(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4);
        fuzzCheck(fw::PngFile::size(bytes, "banner.png") == std::make_pair(image.width, image.height));
    } catch (const std::runtime_error& e) {
        fuzzCheck(std::string(e.what()).starts_with("banner.png: "));
    }
    return 0;
}
