#pragma once
// Draws a GUI pass's draw list through OpenGL (the subset GLES 3.0 shares) over the 3D scene: every
// item becomes textured, tinted quads under its GUI transform, glyphs from the text engine's atlas and
// pictures from the texture store, in batches of consecutive quads that share a texture and a clip.
// One shader does all of it. Needs the window's GL context current when it is made and when it draws,
// and the list's pictures alive while it draws (as they are at the end of the pass that drew them).

#include "engine/gui/GuiDrawList.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class TextEngine;
class Texture;

class GuiRenderer {
public:
    // `text` may be null: labels are then not drawn.
    explicit GuiRenderer(TextEngine* text);
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    // Draws `list` on a `width` x `height` drawable (pixels): prepare, then drawPrepared.
    void draw(const GuiDrawList& list, int width, int height);
    // Turns `list` into quads (and lays its text out) without drawing them, and keys what they
    // would put on the screen: the quads, the pictures and glyphs they show, the drawable's size.
    void prepare(const GuiDrawList& list, int width, int height);
    // The prepared quads would draw what the last drawPrepared drew, pixel for pixel.
    bool unchanged() const { return preparedKey_ == drawnKey_; }
    void drawPrepared();

    // Of the last draw: quads and batches (draw calls) it took.
    std::size_t quadCount() const { return quads_; }
    std::size_t batchCount() const { return batches_.size(); }
    // Screen pixels the quads cover, overlaps counted each time (the fill work), clips not applied.
    double coveredPixels() const { return covered_; }

private:
    enum class Mode { Picture = 0, Glyph = 1, Solid = 2 };  // what a quad's pixels come from
    struct Vertex {
        float x, y, u, v, r, g, b, a;
        float mode;  // a Mode
    };
    struct Batch {
        unsigned texture = 0;  // the picture bound for it; 0 while it holds only glyphs
        bool clipped = false;
        Rect clip;
        std::size_t firstQuad = 0, quadCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const void> life;  // the picture's: expired once it is gone
        unsigned id = 0;
    };

    void addItem(const GuiDrawItem& item);
    void addText(const GuiDrawItem& item);
    void quad(const GuiDrawItem& item, Mode mode, unsigned texture, const Rect& local, const Vec4& uv,
              const Color& color);
    unsigned texture(const Texture& picture);
    void uploadAtlas();

    std::uint64_t keyOfPrepared() const;

    TextEngine* text_;
    int width_ = 0, height_ = 0;  // of the prepared drawable
    std::uint64_t preparedKey_ = 0, drawnKey_ = 1;
    std::uint64_t uploads_ = 0;                   // pictures made so far, the atlas included
    std::map<unsigned, std::uint64_t> uploadOf_;  // GL name to the upload it holds now
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int uScreen_ = -1, uGlyphs_ = -1, uTexture_ = -1;
    unsigned white_ = 0, atlas_ = 0;
    std::uint64_t atlasVersion_ = ~std::uint64_t{0};
    std::size_t indexCapacity_ = 0;  // quads the index buffer holds
    std::map<const Texture*, GpuTexture> gpuTextures_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::size_t quads_ = 0;
    double covered_ = 0;
};

}  // namespace fw
