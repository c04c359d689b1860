// What the settings' "shadows" makes of the renderer on a software rasteriser and on a GPU.

#include "engine/render/GlRenderer.hpp"

#include <gtest/gtest.h>

namespace {

// The setting and the driver's name decide together: "soft" on the software driver keeps the small
// 1024 map but turns softness on. "none" makes the size 0 and leaves softness as "auto" would have
// it.
TEST(RendererOptions, ShadowsFollowTheSettingAndOtherwiseTheDriversCost) {
    const char* software = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const char* gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    const struct {
        const char* setting;
        const char* driver;
        bool understood;
        int mapSize;
        bool soft;
    } cases[] = {
        {"auto", software, true, 1024, false}, {"auto", gpu, true, 2048, true},
        {"soft", software, true, 1024, true},  {"hard", gpu, true, 2048, false},
        {"none", gpu, true, 0, true},          {"none", software, true, 0, false},
        {"Soft", gpu, false, 2048, true},      {"", software, false, 1024, false},
    };
    // Names are matched by case, so "Soft" returns false, yet the options are still filled in as
    // for "auto".
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " on " + c.driver);
        fw::GlRenderer::Options options;
        // No row expects -1, so a size that was not written shows up.
        options.shadowMapSize = -1;
        EXPECT_EQ(fw::GlRenderer::parseShadows(c.setting, c.driver, options), c.understood);
        EXPECT_EQ(options.shadowMapSize, c.mapSize);
        EXPECT_EQ(options.softShadows, c.soft);
    }
}

}  // namespace
