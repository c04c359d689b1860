// What labels cost: a screen of 200 labels laid out from scratch (shaping, bidi, line breaking and
// quads; the glyphs already in the atlas) and again from the cache, as every later frame does.

#include "engine/text/TextEngine.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A menu's worth of labels: short buttons and counters, some wrapped sentences, several scripts.
std::vector<std::pair<std::string, fw::TextStyle>> labels() {
    const std::vector<std::string> phrases = {
        "Level complete!",
        "Score",
        "The train waits at the red signal until the road is clear",
        "Nivel completado",
        "Уровень пройден!",
        "恭喜过关！火车进站了",
        "レベルクリア！",
        "Hoàn thành! Tàu đã đến ga",
        "أحسنت! اكتمل المستوى",
        "레벨 완료! 기차가 역에 도착했어요",
    };
    const std::vector<std::string> languages = {"en", "en", "en", "es", "ru", "zh", "ja", "vi", "ar", "ko"};
    std::vector<std::pair<std::string, fw::TextStyle>> out;
    for (int i = 0; i < 200; ++i) {
        fw::TextStyle style;
        style.font = i % 3 == 0 ? "Fonts/GLAWB" : i % 3 == 1 ? "Fonts/sketch" : "";
        style.size = 18 + static_cast<float>(i % 4) * 6;
        style.outline = i % 2 == 0 ? 2 : 0;
        style.align = static_cast<fw::TextAlign>(i % 3);
        style.wrapWidth = i % 5 == 0 ? 240 : 0;
        style.language = languages[i % languages.size()];
        out.push_back({phrases[i % phrases.size()] + " " + std::to_string(i), style});
    }
    return out;
}

void layoutUncached(benchmark::State& state) {
    fw::TextEngine text;
    const auto all = labels();
    for (const auto& [utf8, style] : all) text.layout(utf8, style);  // glyphs into the atlas
    for (auto _ : state) {
        text.collect();
        text.collect();  // nothing asked for in between: the cache is empty
        for (const auto& [utf8, style] : all) benchmark::DoNotOptimize(text.layout(utf8, style).quads.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(all.size()));
}
BENCHMARK(layoutUncached)->Unit(benchmark::kMillisecond);

void layoutCached(benchmark::State& state) {
    fw::TextEngine text;
    const auto all = labels();
    for (const auto& [utf8, style] : all) text.layout(utf8, style);
    for (auto _ : state) {
        for (const auto& [utf8, style] : all) benchmark::DoNotOptimize(text.layout(utf8, style).quads.data());
        text.collect();  // once a frame, as the GUI does
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(all.size()));
}
BENCHMARK(layoutCached)->Unit(benchmark::kMillisecond);

// The first frame: finding and opening the faces, shaping and rasterising every glyph.
void firstFrame(benchmark::State& state) {
    const auto all = labels();
    for (auto _ : state) {
        fw::TextEngine text;
        for (const auto& [utf8, style] : all) benchmark::DoNotOptimize(text.layout(utf8, style).quads.data());
    }
}
BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
