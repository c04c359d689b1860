#pragma once
// Undoes an attachment when it is destroyed or replaced: a class-wide facade hands one out when the
// program plugs services into it, so the facade never outlives what it was given.
//
//   fw::Attachment texts = LocaleManager::attach(engine, resources);   // detached at scope end

#include <functional>
#include <utility>

namespace fw {

class [[nodiscard]] Attachment {
public:
    Attachment() = default;
    explicit Attachment(std::function<void()> detach) : detach_(std::move(detach)) {}
    Attachment(Attachment&& other) noexcept : detach_(std::exchange(other.detach_, nullptr)) {}
    Attachment& operator=(Attachment&& other) noexcept {
        if (this != &other) {
            reset();
            detach_ = std::exchange(other.detach_, nullptr);
        }
        return *this;
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    ~Attachment() { reset(); }

    void reset() {
        if (detach_) std::exchange(detach_, nullptr)();
    }

private:
    std::function<void()> detach_;
};

}  // namespace fw
