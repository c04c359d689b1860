// The music of the headless game is kept on disk: the menu plays its loop, and a level whatever
// long clips it has, without their samples ever being decoded into memory.

#include "app/GameRuntime.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/platform/HeadlessWindow.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

TEST(MusicOnDisk, TheMenusAndALevelsLoopsPlayWithoutBeingDecoded) {
    const std::string data = ::testing::TempDir() + "ferrowick-music-" + std::to_string(getpid());
    {
        GameRuntime runtime({GameRuntime::defaultAssets(), {}, data, 0});
        fw::HeadlessWindow window(1280, 720);
        runtime.engine().setWindow(&window);
        struct Case {
            const char* scene;
            bool music;  // plays a loop of its own
        };
        for (const Case c : {Case{"intro_level", true}, Case{"level_industrial_01", false}}) {
            ASSERT_TRUE(runtime.engine().loadSceneNow(c.scene));
            // The menu's music starts once the welcome is tapped away.
            runtime.frame(1.0 / 30);
            runtime.engine().input().pointerPressed({640, 360});
            runtime.frame(1.0 / 30);
            runtime.engine().input().pointerReleased({640, 360});
            for (int i = 0; i < 90; ++i) runtime.frame(1.0 / 30);
            int long_playing = 0;
            for (const fw::AudioSourceComponent* source :
                 runtime.engine().findObjectsOfType<fw::AudioSourceComponent>()) {
                const auto clip = source->clip();
                if (!clip || clip->length() <= fw::AudioClip::kKeptOnDisk) continue;
                if (source->isPlaying()) ++long_playing;
                EXPECT_TRUE(clip->keptOnDisk()) << c.scene << ": " << clip->name();
            }
            if (c.music) {
                EXPECT_GE(long_playing, 1) << c.scene << " plays no music";
            }
        }
        runtime.engine().setWindow(nullptr);
    }
    std::filesystem::remove_all(data);
}

}  // namespace
