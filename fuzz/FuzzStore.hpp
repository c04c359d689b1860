#pragma once
// A preference store for fuzz targets, attached to the progress facades: its file is a folder, so
// it keeps values in memory only and a run never touches the disk.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

class FuzzStore {
public:
    FuzzStore() {
        char pattern[] = "/tmp/ferrowick-fuzz-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(folder_ / "store");
        log_.setEcho(false);
        store_ = std::make_unique<fw::PreferenceStore>(folder_ / "store", log_);
        attachment_ = PlayerPrefsCustom::attach(*store_, log_, folder_);
    }
    ~FuzzStore() {
        attachment_ = {};
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    fw::PreferenceStore& store() { return *store_; }
    fw::Log& log() { return log_; }

private:
    std::filesystem::path folder_;
    fw::Log log_;
    std::unique_ptr<fw::PreferenceStore> store_;
    PlayerPrefsCustom::Attachment attachment_;
};
