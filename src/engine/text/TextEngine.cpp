#include "engine/text/TextEngine.hpp"

#include <stdexcept>

namespace fw {

// Placeholder until the shaping lands, so the GUI can build against the interface.
struct TextEngine::Impl {
    GlyphAtlas atlas;
};

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {
    throw std::runtime_error("text engine: shaping not built yet");
}
TextEngine::~TextEngine() = default;
const TextLayout& TextEngine::layout(std::string_view, const TextStyle&) {
    throw std::runtime_error("text engine: shaping not built yet");
}
const GlyphAtlas& TextEngine::atlas() const { return impl_->atlas; }

}  // namespace fw
