/*
 * Builds one picture in two passes over the same samples, fonts and sizes. The first pass only
 * lays text out, to find the widest sample and the height of each language's row; the second draws
 * into an image of exactly the size that gives. Both passes take their styles from the same lambda
 * and use the same gaps, and must stay in step or text will run out of its cell. The finished
 * pixels are stripped of alpha and written as a PNG.
 */
#include "app/GalleryTextSheet.hpp"

#include "engine/platform/PngFile.hpp"
#include "engine/text/TextImage.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

const std::vector<LanguageSample>& GalleryTextSheet::samples() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order here is the order of the rows.
    static const std::vector<LanguageSample> list = {
        {"en", "Level complete! Quick fox"},
        {"es", "¡Nivel completado! Año, señal"},
        {"de", "Zug über die Brücke: größer"},
        {"pt-br", "Parabéns! Ação, coração, você"},
        {"fr", "Niveau terminé ! Où, garçon, œuvre"},
        {"it", "Livello completato! Perché? Città"},
        {"pl", "Poziom ukończony! Zażółć gęślą jaźń"},
        {"tw", "恭喜過關！火車進站了，請繼續"},
        {"ru", "Уровень пройден! Съешь ещё"},
        {"zh", "恭喜过关！火车进站了，请继续"},
        {"ja", "レベルクリア！電車が駅に着いた"},
        {"vi", "Hoàn thành! Tàu đã đến ga. Tiếng Việt"},
        {"cs", "Úroveň dokončena! Příliš žluťoučký kůň"},
        {"tr", "Bölüm tamamlandı! Şoför, ığdır, İstanbul"},
        {"uk", "Рівень пройдено! Ґанок, їжак, єнот"},
        {"ar", "أحسنت! اكتمل المستوى ٣"},
        {"ko", "레벨 완료! 기차가 역에 도착했어요"},
        {"ca", "Nivell completat! Col·lecció, l'àvia"},
    };
    return list;
}

const std::vector<std::string>& GalleryTextSheet::fonts() {
    // Each entry adds a column to the sheet; the empty name needs its own title when drawn.
    static const std::vector<std::string> list = {"Fonts/GLAWB", "Fonts/sketch", ""};
    return list;
}

const std::vector<float>& GalleryTextSheet::sizes() {
    static const std::vector<float> list = {12, 20, 30};
    return list;
}

void GalleryTextSheet::write(TextEngine& text, const std::filesystem::path& file) {
    // Per font a column of two halves: plain dark text on paper, and white outlined text on the
    // diorama's grass green, as the in-level labels are. Per language a row of the three sizes.
    constexpr TextColor paper{244, 238, 226, 255}, grass{104, 150, 82, 255}, ink{40, 36, 34, 255};
    constexpr TextColor white{255, 255, 255, 255}, black{0, 0, 0, 255}, rule{200, 192, 178, 255};
    constexpr int margin = 10, codeWidth = 56, headerHeight = 40;

    auto sampleStyle = [](const std::string& font, float size, bool outlined) {
        TextStyle style;
        style.font = font;
        style.size = size;
        // The outline grows with the text but is at least one pixel: size 12 gives 1, size 20
        // gives round(1.67) = 2, and size 30 gives round(2.5) = 3, as std::round takes halves away
        // from zero.
        style.outline = outlined ? std::max(1.0f, std::round(size / 12)) : 0;
        return style;
    };
    // Every cell is as wide as the widest sample in it needs.
    float halfWidth = 0;
    std::vector<int> rowHeights;
    for (const LanguageSample& sample : samples()) {
        float rowHeight = 0;
        for (const std::string& font : fonts()) {
            float height = 0;
            for (float size : sizes()) {
                // Measured with the outline on, and with the language set as it is when drawing.
                TextStyle style = sampleStyle(font, size, true);
                style.language = sample.code;
                const TextLayout& layout = text.layout(sample.text, style);
                halfWidth = std::max(halfWidth, layout.width);
                // The 4 pixels are the gap below each size; the drawing pass advances by the same
                // amount.
                height += layout.height + 4;
            }
            rowHeight = std::max(rowHeight, height);
        }
        // A row is as tall as its tallest font column, rounded up. A height of 70.2 gives 71 + 10
        // = 81 pixels, and half the margin goes above the text.
        rowHeights.push_back(static_cast<int>(std::ceil(rowHeight)) + margin);
    }
    // A margin on both sides of the widest sample. A width of 300.4 gives a half of 301 + 20 =
    // 321, a column of 642 and, with three fonts, a sheet 56 + 3 * 642 = 1982 pixels wide.
    const int half = static_cast<int>(std::ceil(halfWidth)) + 2 * margin;
    const int column = 2 * half;
    const int width = codeWidth + column * static_cast<int>(fonts().size());
    int height = headerHeight;
    for (int rowHeight : rowHeights) height += rowHeight;

    TextImage image(width, height, paper);
    TextStyle label;
    label.size = 18;
    for (size_t f = 0; f < fonts().size(); ++f) {
        const int x = codeWidth + static_cast<int>(f) * column;
        // Only the right half below the header turns green; the title above it stays on paper,
        // where its dark ink can be read.
        image.fillRect(x + half, headerHeight, half, height - headerHeight, grass);
        image.fillRect(x, 0, 1, height, rule);
        const std::string name = fonts()[f].empty() ? "default face" : fonts()[f];
        const TextLayout& title = text.layout(name + "  (plain | outlined)", label);
        image.draw(title, text.atlas(), static_cast<float>(x + margin), 10, ink);
    }
    int y = headerHeight;
    // `y` moves on before `s` does, so the height added is that of the row just drawn; the other
    // way round would add the next row's and read past the end after the last.
    for (size_t s = 0; s < samples().size(); y += rowHeights[s], ++s) {
        const LanguageSample& sample = samples()[s];
        image.fillRect(0, y, width, 1, rule);
        image.draw(text.layout(sample.code, label), text.atlas(), 8, static_cast<float>(y + margin / 2), ink);
        for (size_t f = 0; f < fonts().size(); ++f) {
            const int x = codeWidth + static_cast<int>(f) * column;
            float top = static_cast<float>(y + margin / 2);
            for (float size : sizes()) {
                TextStyle plain = sampleStyle(fonts()[f], size, false),
                          outlined = sampleStyle(fonts()[f], size, true);
                plain.language = outlined.language = sample.code;
                // Right-to-left text is set flush right, as an Arabic reader expects it.
                plain.align = outlined.align = sample.code == "ar" ? TextAlign::Right : TextAlign::Left;
                // The widest measured width serves as the wrap width, which also gives
                // right-aligned text the edge to sit against.
                plain.wrapWidth = outlined.wrapWidth = halfWidth;
                const TextLayout& a = text.layout(sample.text, plain);
                image.draw(a, text.atlas(), static_cast<float>(x + margin), top, ink);
                const TextLayout& b = text.layout(sample.text, outlined);
                image.draw(b, text.atlas(), static_cast<float>(x + half + margin), top, white, black);
                // Both halves share one top, so the next size starts below the taller of the two.
                top += std::max(a.height, b.height) + 4;
            }
        }
    }
    // The sheet is opaque: without the alpha channel the file is a fifth smaller.
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.image().rgba.size() / 4 * 3);
    // Each pixel is four bytes, of which the first three are copied: 8 bytes for two pixels become
    // 6.
    for (size_t p = 0; p < image.image().rgba.size(); p += 4)
        rgb.insert(rgb.end(), image.image().rgba.begin() + static_cast<long>(p),
                   image.image().rgba.begin() + static_cast<long>(p) + 3);
    PngFile::write(file, image.width(), image.height(), rgb);
}

}  // namespace fw
