#pragma once
// Draws a GUI pass's draw list through OpenGL (the subset GLES 3.0 shares) over the 3D scene: every
// item becomes textured, tinted quads under its GUI transform, glyphs from the text engine's atlas and
// pictures from the texture store, in batches of consecutive quads that share a texture and a clip.
// One shader does all of it. Needs the window's GL context current when it is made and when it draws.

#include "engine/gui/GuiDrawList.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class TextEngine;
class Texture;
class TextureStore;

class GuiRenderer {
public:
    // `text` may be null: labels are then not drawn.
    GuiRenderer(TextureStore& textures, TextEngine* text);
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    // Draws `list` on a `width` x `height` drawable (pixels).
    void draw(const GuiDrawList& list, int width, int height);

    // Of the last draw: quads and batches (draw calls) it took.
    std::size_t quadCount() const { return quads_; }
    std::size_t batchCount() const { return batches_.size(); }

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
        std::weak_ptr<const Texture> owner;
        unsigned id = 0;
    };

    void addItem(const GuiDrawItem& item);
    void addText(const GuiDrawItem& item);
    void quad(const GuiDrawItem& item, Mode mode, unsigned texture, const Rect& local, const Vec4& uv,
              const Color& color);
    unsigned texture(const std::string& name);
    void uploadAtlas();

    TextureStore& textures_;
    TextEngine* text_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int uScreen_ = -1, uGlyphs_ = -1, uTexture_ = -1;
    unsigned white_ = 0, atlas_ = 0;
    std::uint64_t atlasVersion_ = ~std::uint64_t{0};
    std::size_t indexCapacity_ = 0;  // quads the index buffer holds
    std::map<const Texture*, GpuTexture> gpuTextures_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::size_t quads_ = 0;
};

}  // namespace fw
