// localecheck ROOT [--list]: checks ROOT/assets/locales/locales.tsv against the keys that ROOT/src
// and the scene, template and level files of ROOT/assets use (a level file's name and tutorial). Prints every
// problem as "path:line: what", and exits 1 if there is any. --list prints each key found and where it was
// found.

#include "LocaleCheck.hpp"

#include "engine/core/Json.hpp"
#include "game/levelfile/LevelFile.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, line endings included, so the checks see the
// file unaltered.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Extensions are compared exactly and with their dot, so "Json.hpp" matches ".hpp". A folder that
// does not exist gives an empty list. Directory iteration has no fixed order; the sort keeps the
// report the same from run to run.
std::vector<fs::path> filesUnder(const fs::path& folder, const std::set<std::string>& extensions) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program's own name: 2 is ROOT alone, 3 is ROOT and then --list, in that
    // order. Exit code 2 keeps a wrong call apart from the 1 that reports problems.
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--list")) {
        std::cerr << "usage: localecheck ROOT [--list]\n";
        return 2;
    }
    const fs::path root = argv[1];
    const bool list = argc == 3;
    std::vector<localecheck::Problem> problems;
    // The built keys go into the same list as those found below, so they too must have a row in
    // the table.
    std::vector<localecheck::KeyUse> uses = localecheck::builtKeys();
    for (const fs::path& file : filesUnder(root / "src", {".cpp", ".hpp"})) {
        auto found = localecheck::findCodeKeys(readFile(file), fs::relative(file, root).string());
        uses.insert(uses.end(), found.begin(), found.end());
    }
    for (const fs::path& file : filesUnder(root / "assets", {".scene", ".prefab"})) {
        // The try sits inside the loop, so an invalid file becomes one problem and the files after
        // it are still searched.
        try {
            auto found = localecheck::findSceneKeys(readFile(file), fs::relative(file, root).string());
            uses.insert(uses.end(), found.begin(), found.end());
        } catch (const fw::JsonError& e) {
            problems.push_back({fs::relative(file, root).string(), std::string("not readable: ") + e.what()});
        }
    }
    for (const fs::path& file : filesUnder(root / "assets", {".level"})) {
        const LevelFile level = LevelFile::parse(readFile(file));
        // Ends in a colon so that the line number can be appended, giving "path:12".
        const std::string where = fs::relative(file, root).string() + ":";
        if (!level.name.empty()) uses.push_back({level.name, where + std::to_string(level.nameLine)});
        if (!level.tutorial.empty())
            uses.push_back({level.tutorial, where + std::to_string(level.tutorialLine)});
    }
    const fs::path tableFile = root / "assets" / "locales" / "locales.tsv";
    if (!fs::is_regular_file(tableFile)) {
        std::cerr << "localecheck: no table at " << tableFile.string() << "\n";
        return 1;
    }
    // Appends its findings to those already in `problems`, so unreadable scenes are printed first,
    // then table faults, then missing keys.
    const localecheck::Table table =
        localecheck::readTable(readFile(tableFile), fs::relative(tableFile, root).string(), problems);
    for (auto& p : localecheck::missingKeys(table, uses)) problems.push_back(std::move(p));

    std::map<std::string, std::set<std::string>> byKey;
    for (const auto& use : uses) byKey[use.key].insert(use.where);
    if (list)
        for (const auto& [key, places] : byKey) {
            std::cout << key;
            for (const std::string& place : places) std::cout << "\t" << place;
            std::cout << "\n";
        }
    for (const auto& p : problems) std::cout << p.where << ": " << p.what << "\n";
    std::cout << "localecheck: " << table.keys.size() << " keys in the table, " << byKey.size()
              << " needed by the code, the scenes and the catalogue, " << problems.size() << " problems\n";
    return problems.empty() ? 0 : 1;
}
