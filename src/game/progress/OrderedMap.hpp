#pragma once
// A text-keyed map that enumerates in insertion order, with the slot reuse of the hash tables the
// save format was first written with: an entry added after a removal takes the most recently
// removed entry's place. The save file's dump order follows from it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V>
class OrderedMap {
public:
    bool contains(std::string_view key) const { return index_.find(std::string(key)) != index_.end(); }
    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }

    V* find(std::string_view key) {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &slots_[it->second]->second;
    }
    const V* find(std::string_view key) const { return const_cast<OrderedMap*>(this)->find(key); }

    // Replaces the value in place, or adds the entry.
    void set(std::string_view key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
            return;
        }
        std::size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot].emplace(std::string(key), std::move(value));
        } else {
            slot = slots_.size();
            slots_.emplace_back(std::in_place, std::string(key), std::move(value));
        }
        index_.emplace(std::string(key), slot);
    }

    bool erase(std::string_view key) {
        auto it = index_.find(std::string(key));
        if (it == index_.end()) return false;
        slots_[it->second].reset();
        free_.push_back(it->second);
        index_.erase(it);
        return true;
    }

    void clear() {
        slots_.clear();
        free_.clear();
        index_.clear();
    }

    // Calls f(key, value) for every entry in enumeration order.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& slot : slots_) {
            if (slot) f(slot->first, slot->second);
        }
    }

private:
    std::vector<std::optional<std::pair<std::string, V>>> slots_;
    std::vector<std::size_t> free_;
    std::unordered_map<std::string, std::size_t> index_;
};
