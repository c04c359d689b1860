#include "engine/platform/DataFolder.hpp"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.hpp"

namespace fw {

std::filesystem::path DataFolder::locate(const std::string& company, const std::string& product,
                                         const std::filesystem::path& overridePath, Log& log) {
    std::filesystem::path folder = overridePath;
    if (folder.empty()) {
        char* pref = SDL_GetPrefPath(company.c_str(), product.c_str());
        if (!pref) {
            throw std::runtime_error(std::string("no per-user data folder: ") + SDL_GetError());
        }
        folder = pref;
        SDL_free(pref);
        // SDL names a folder with a trailing separator; keep paths in one spelling.
        if (!folder.has_filename()) folder = folder.parent_path();
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        throw std::runtime_error("could not create data folder " + folder.string() + ": " + ec.message());
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        throw std::runtime_error("data folder " + folder.string() + " is not a folder");
    }
    // Not fatal: the preference store then keeps values in memory, and the game still runs.
    if (::access(folder.c_str(), W_OK) != 0) {
        log.warning("data folder " + folder.string() + " is not writable: " + std::strerror(errno) +
                    "; progress will not be kept");
    }
    return folder;
}

}  // namespace fw
