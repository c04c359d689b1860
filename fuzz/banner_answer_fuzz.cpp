// Any text as the banner server's answer: either no banner, a banner whose flags agree with the
// answer's texts, or a std::runtime_error for a value that is no text; the identifier check then
// lets through only what may name a picture file.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include "FuzzCheck.hpp"

#include "game/crosspromo/KorvaneCrosspromo.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto banner = KorvaneCrosspromo::readAnswer(text);
        if (!banner) return 0;
        fuzzCheck(text.find("codigo") != std::string_view::npos);
        if (KorvaneCrosspromo::isPlainToken(banner->id_banner))
            fuzzCheck(banner->id_banner.find_first_of("/\\.?#%&:@ \r\n") == std::string::npos &&
                      !banner->id_banner.empty() && banner->id_banner.size() <= 64);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
