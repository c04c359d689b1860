/*
 * Draws a GuiDrawList with OpenGL in two steps. prepare walks the items in order, turns each into
 * quads, gathers neighbouring quads into batches, brings the glyph atlas up to date and computes a
 * key of the result; drawPrepared then sends the vertices and issues one draw call for each batch.
 * Both steps call GL, so both need the context current, and drawPrepared draws whatever the last
 * prepare left. Pictures are uploaded on first use and cached by address until their life token
 * expires.
 */
#include "engine/gui/GuiRenderer.hpp"

#include "engine/render/GlProgram.hpp"
#include "engine/render/Texture.hpp"
#include "engine/text/TextEngine.hpp"

#include <epoxy/gl.h>

#include <cmath>

namespace fw {

namespace {

// Maps pixels with the origin top left to clip space, where y points up: on an 800 by 600 screen
// (0, 0) goes to (-1, 1) and (400, 150) to (0, 0.5).
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in float mode;
uniform vec2 screen;
out vec2 fragUv;
out vec4 fragColor;
out float fragMode;
void main() {
    fragUv = uv;
    fragColor = color;
    fragMode = mode;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

// Pictures are kept premultiplied, so that filtering never bleeds the colour of see-through pixels.
// Glyphs sample the atlas's coverage on the second unit and fills sample nothing, so text, fills and
// pictures share batches: a batch ends only where the picture or the clip changes.
const char* kFragmentShader = R"(#version 330 core
in vec2 fragUv;
in vec4 fragColor;
in float fragMode;
uniform sampler2D picture;
uniform sampler2D glyphs;
out vec4 fragment;
void main() {
    vec4 tint = vec4(fragColor.rgb * fragColor.a, fragColor.a);
    if (fragMode > 1.5) {
        fragment = tint;
    } else if (fragMode > 0.5) {
        fragment = tint * texture(glyphs, fragUv).r;
    } else {
        fragment = tint * texture(picture, fragUv);
    }
}
)";

unsigned makeTexture(int width, int height, GLenum format, const void* pixels) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel atlas whose
    // width is not a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are made, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Takes a point in the z = 0 plane and drops the resulting w, so the matrix must be affine; there
// is no perspective divide.
Vec2 apply(const Mat4& m, float x, float y) {
    const Vec4 q = m * Vec4(x, y, 0, 1);
    return {q.x, q.y};
}

}  // namespace

GuiRenderer::GuiRenderer(TextEngine* text) : text_(text) {
    program_ = linkGlProgram(kVertexShader, kFragmentShader);
    uScreen_ = glGetUniformLocation(program_, "screen");
    uGlyphs_ = glGetUniformLocation(program_, "glyphs");
    uTexture_ = glGetUniformLocation(program_, "picture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // Bound before the index buffer because the vertex array remembers that binding; drawPrepared
    // relies on it and never binds ebo_ itself.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    // The offsets of 0, 8, 16 and 32 bytes follow the order in which quad fills a Vertex:
    // position, uv, colour, mode. A change there needs one here and in the shader's locations.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(8 * sizeof(float)));
    glBindVertexArray(0);

    // One opaque pixel, bound wherever a batch has no picture or there is no atlas yet, so that
    // both samplers have a valid texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, GL_RGBA, white);
}

GuiRenderer::~GuiRenderer() {
    for (auto& [key, t] : gpuTextures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    if (atlas_) glDeleteTextures(1, &atlas_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Returns the GL texture of a picture, uploading it the first time. Called from prepare, so the
// upload is done before anything is drawn.
unsigned GuiRenderer::texture(const Texture& picture) {
    auto it = gpuTextures_.find(&picture);
    // A freed picture's address may come back for a new one: its life token tells them apart.
    if (it != gpuTextures_.end() && it->second.life.expired()) {
        glDeleteTextures(1, &it->second.id);
        gpuTextures_.erase(it);
        it = gpuTextures_.end();
    }
    if (it == gpuTextures_.end()) {
        std::vector<std::uint8_t> premultiplied = picture.pixels();
        // Adding 127 before the division rounds to nearest: a channel of 200 at alpha 128 gives
        // (25600 + 127) / 255 = 100. Alpha itself stays as it is.
        for (std::size_t i = 0; i < premultiplied.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                premultiplied[i + c] =
                    static_cast<std::uint8_t>((premultiplied[i + c] * premultiplied[i + 3] + 127) / 255);
        const unsigned id = makeTexture(picture.width(), picture.height(), GL_RGBA, premultiplied.data());
        uploadOf_[id] = ++uploads_;  // GL hands a freed name out again, for other pixels
        picture.dropPixels();        // the GPU's copy is the one drawn from now on
        it = gpuTextures_.emplace(&picture, GpuTexture{picture.lifeToken(), id}).first;
    }
    return it->second.id;
}

void GuiRenderer::uploadAtlas() {
    const GlyphAtlas& atlas = text_->atlas();
    // An atlas without a size is not marked as uploaded, so the next prepare tries again.
    if (atlas.version() == atlasVersion_ || atlas.width() <= 0 || atlas.height() <= 0) return;
    // The whole texture is made anew, as the atlas may have changed size as well as content.
    if (atlas_) glDeleteTextures(1, &atlas_);
    atlas_ = makeTexture(atlas.width(), atlas.height(), GL_RED, atlas.pixels().data());
    uploadOf_[atlas_] = ++uploads_;
    atlasVersion_ = atlas.version();
}

// Appends one rectangle, four vertices, and puts it into the last batch or a new one. Quads are
// only ever appended, so items keep their drawing order within and across batches.
void GuiRenderer::quad(const GuiDrawItem& item, Mode mode, unsigned texture, const Rect& local,
                       const Vec4& uv, const Color& color) {
    // Glyphs and fills do not care which picture is bound; a picture needs its own, a clip its own.
    const bool picture = mode == Mode::Picture;
    // Texture 0 means the batch has no picture yet and can still take one. A fill, picture 7, a
    // glyph and picture 7 again share one batch; picture 9 after them starts a second.
    const bool samePicture =
        !picture || batches_.empty() || batches_.back().texture == 0 || batches_.back().texture == texture;
    if (batches_.empty() || !samePicture || batches_.back().clipped != item.clipped ||
        (item.clipped && !(batches_.back().clip == item.clip))) {
        // quads_ has not been raised yet, so it is the index of the quad being added.
        batches_.push_back({picture ? texture : 0, item.clipped, item.clip, quads_, 0});
    } else if (picture && batches_.back().texture == 0) {
        batches_.back().texture = texture;
    }
    ++batches_.back().quadCount;
    ++quads_;
    // Corners run top left, top right, bottom right, bottom left; the index pattern in
    // drawPrepared and the u and v arrays below depend on this order.
    const Vec2 p[4] = {apply(item.matrix, local.x, local.y), apply(item.matrix, local.xMax(), local.y),
                       apply(item.matrix, local.xMax(), local.yMax()),
                       apply(item.matrix, local.x, local.yMax())};
    const float u[4] = {uv.x, uv.z, uv.z, uv.x}, v[4] = {uv.y, uv.y, uv.w, uv.w};
    // Half the cross product of the diagonals is the quad's area, also when rotated: for 10 by 20
    // the diagonals (10, 20) and (-10, 20) give 0.5 * 400 = 200. Clipping is not taken off, and
    // overlapping quads count each time.
    covered_ += 0.5 * std::abs((p[2].x - p[0].x) * (p[3].y - p[1].y) - (p[3].x - p[1].x) * (p[2].y - p[0].y));
    // The shader tells the modes apart by thresholds at 0.5 and 1.5, so Picture, Glyph and Solid
    // must keep numbers that fall below, between and above them.
    const float g = static_cast<float>(mode);
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({p[i].x, p[i].y, u[i], v[i], color.r, color.g, color.b, color.a, g});
}

void GuiRenderer::addText(const GuiDrawItem& item) {
    const TextLayout& layout = text_->layout(item.text, item.textStyle());
    // Outlines are black but fade with the text's own alpha.
    const Color outline{0, 0, 0, item.color.a};
    for (const GlyphQuad& g : layout.quads) {
        // Glyph positions are relative to the text block, so they are moved to where textRect
        // placed it; the matrix is applied later in quad.
        const Rect r{item.textRect.x + g.x0, item.textRect.y + g.y0, g.x1 - g.x0, g.y1 - g.y0};
        quad(item, Mode::Glyph, 0, r, {g.u0, g.v0, g.u1, g.v1}, g.outline ? outline : item.color);
    }
}

void GuiRenderer::addItem(const GuiDrawItem& item) {
    // An item scrolled wholly out of its view adds no quads, so its pictures are not uploaded and
    // its text is not laid out here.
    if (item.clipped && (item.visibleRect().width <= 0 || item.visibleRect().height <= 0)) return;
    if (item.kind == GuiItemKind::Fill) {
        quad(item, Mode::Solid, 0, item.imageRect, {0, 0, 1, 1}, item.imageColor);
        return;
    }
    if (item.kind == GuiItemKind::ScrollBar) {
        // A fixed dark grey that takes only its alpha from the GUI colour: at alpha 0.5 the bar is
        // drawn at 0.3.
        quad(item, Mode::Solid, 0, item.local.normalized(), {0, 0, 1, 1},
             {0.2f, 0.2f, 0.2f, 0.6f * item.imageColor.a});
        return;
    }
    // Background, picture and text are added in this order, since later quads cover earlier ones.
    if (item.backgroundPicture)
        if (const unsigned id = texture(*item.backgroundPicture))
            quad(item, Mode::Picture, id, item.local.normalized(), {0, 0, 1, 1}, item.backgroundColor);
    if (item.picture)
        if (const unsigned id = texture(*item.picture))
            quad(item, Mode::Picture, id, item.imageRect, item.uv, item.imageColor);
    if (!item.text.empty() && text_) addText(item);
}

void GuiRenderer::draw(const GuiDrawList& list, int width, int height) {
    prepare(list, width, height);
    drawPrepared();
}

// Starts from empty lists but keeps their memory for the next frame. Its result stays valid for
// drawPrepared until the next call.
void GuiRenderer::prepare(const GuiDrawList& list, int width, int height) {
    vertices_.clear();
    batches_.clear();
    quads_ = 0;
    covered_ = 0;
    width_ = width;
    height_ = height;
    for (const GuiDrawItem& item : list.items) addItem(item);
    // After every layout of the list: a layout may have added glyphs to the atlas.
    if (text_ && quads_ > 0) uploadAtlas();
    preparedKey_ = keyOfPrepared();
}

std::uint64_t GuiRenderer::keyOfPrepared() const {
    // FNV-1a over the bytes of what drawPrepared hands to GL.
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    // Upload numbers go into the key instead of GL names, because a reused name would hide that
    // the pixels behind it are new. Texture 0 counts as 0.
    const auto uploadOf = [this](unsigned id) {
        const auto it = uploadOf_.find(id);
        return it == uploadOf_.end() ? std::uint64_t{0} : it->second;
    };
    const int size[] = {width_, height_};
    add(size, sizeof size);
    add(vertices_.data(), vertices_.size() * sizeof(Vertex));
    const std::uint64_t atlas = uploadOf(atlas_);
    add(&atlas, sizeof atlas);
    for (const Batch& b : batches_) {
        const std::uint64_t picture = uploadOf(b.texture);
        add(&picture, sizeof picture);
        const unsigned char clipped = b.clipped;
        add(&clipped, 1);
        // The clip of an unclipped batch has no effect on the drawing, so it must not change the
        // key.
        if (b.clipped) add(&b.clip, sizeof b.clip);
        const std::size_t range[] = {b.firstQuad, b.quadCount};
        add(range, sizeof range);
    }
    return h;
}

void GuiRenderer::drawPrepared() {
    // Noted before the early return, so an empty frame counts as drawn too.
    drawnKey_ = preparedKey_;
    const int width = width_, height = height_;
    if (quads_ == 0 || width <= 0 || height <= 0) return;

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // The indices depend only on the quad's number, so the buffer is filled again only when it has
    // to grow, at least doubling each time. Quad 1 gets 4, 5, 6, 4, 6, 7: two triangles sharing a
    // diagonal.
    if (quads_ > indexCapacity_) {
        indexCapacity_ = std::max<std::size_t>(quads_, indexCapacity_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(indexCapacity_ * 6);
        for (std::uint32_t q = 0; q < indexCapacity_; ++q)
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }

    glViewport(0, 0, width, height);
    // Order alone decides what is on top, and a mirrored transform may turn a quad's winding
    // round, so neither test may drop anything.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is one because the fragment shader's output is already multiplied by
    // alpha; GL_SRC_ALPHA here would darken see-through edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uTexture_, 0);
    glUniform1i(uGlyphs_, 1);
    // The atlas stays on unit 1 for the whole pass. Unit 0 is made active last, as the loop binds
    // each batch's picture there.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_ ? atlas_ : white_);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        if (b.clipped) {
            // With a height of 600, a clip from y = 100 to 300 starts at row 300 from the bottom.
            glEnable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom.
            glScissor(static_cast<int>(b.clip.x), static_cast<int>(height - b.clip.yMax()),
                      static_cast<int>(b.clip.width), static_cast<int>(b.clip.height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : white_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(std::uint32_t)));
    }
    // Glyphs, fills and pictures after this pass must not inherit the last batch's clip.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);

    // Pictures nobody holds any more.
    for (auto it = gpuTextures_.begin(); it != gpuTextures_.end();) {
        if (it->second.life.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = gpuTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fw
