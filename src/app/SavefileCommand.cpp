#include "app/SavefileCommand.hpp"

#include <iostream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Utf8.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/services/Crypto.hpp"
#include "game/progress/EncDec.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/ProgressSettings.hpp"

namespace {

constexpr const char* usage =
    "usage: ferrowick savefile decode [FILE] | ferrowick savefile encode [--out FILE]";

int fail(std::ostream& errors, const std::string& text, int code) {
    errors << "ferrowick savefile: " << text << "\n";
    return code;
}

int decode(const std::filesystem::path& file, const SavefileContext& context) {
    std::string text;
    try {
        // No save file of the game is longer; a device without end is refused, not read forever.
        text = fw::SafeFile::read(file, GameServicesTrain::largestSaveFile);
    } catch (const std::exception& e) {
        return fail(context.errors, e.what(), 1);
    }
    // As the game reads it: a byte-order mark an editor may have put first is skipped.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::string dump;
    try {
        dump = EncDec::Decrypt(text, GameServicesTrain::PREFS_NAME);
    } catch (const fw::CryptoError& e) {
        return fail(context.errors, file.string() + " does not decode: " + e.what(), 1);
    }
    context.out << dump;
    context.out.flush();
    return 0;
}

int encode(const std::filesystem::path& outFile, const SavefileContext& context) {
    // Read no further than a dump whose file could pass the cap: every byte of it is more than one
    // byte of the file.
    std::string dump;
    {
        char chunk[16384];
        for (std::streamsize n; (n = context.in.rdbuf()->sgetn(chunk, sizeof chunk)) > 0;) {
            dump.append(chunk, static_cast<std::size_t>(n));
            if (dump.size() > GameServicesTrain::largestSaveFile) break;
        }
    }
    // The game saves such bytes as U+FFFD; a person handing in a dump is told instead.
    if (std::size_t bad = fw::invalidUtf8At(dump); bad != std::string::npos)
        return fail(context.errors,
                    "the dump on standard input cannot be encoded: it is not UTF-8 text (byte " +
                        std::to_string(bad) + ")",
                    1);
    std::string text;
    try {
        text = EncDec::Encrypt(dump, GameServicesTrain::PREFS_NAME);
    } catch (const fw::CryptoError& e) {
        return fail(context.errors, std::string("the dump on standard input cannot be encoded: ") + e.what(),
                    1);
    }
    // The game refuses to read such a file, and would move it aside.
    if (text.size() > GameServicesTrain::largestSaveFile)
        return fail(context.errors,
                    "the dump on standard input cannot be encoded: its save file would be longer than " +
                        std::to_string(GameServicesTrain::largestSaveFile) +
                        " bytes, which the game does not read",
                    1);
    if (outFile.empty()) {
        context.out << text;
        context.out.flush();
        return 0;
    }
    try {
        fw::SafeFile::writeAtomically(outFile, text);
    } catch (const std::exception& e) {
        return fail(context.errors, e.what(), 1);
    }
    return 0;
}

}  // namespace

int runSavefileCommand(const std::vector<std::string>& args, const SavefileContext& context) {
    try {
        ProgressSettings::apply(context.settings);
    } catch (const std::runtime_error& e) {
        return fail(context.errors, e.what(), 2);
    }
    if (args.empty()) return fail(context.errors, usage, 2);
    // A word starting with "-" is taken for a mistyped option and gets the usage text; a file with
    // such a name can still be given as "./-name".
    if (args[0] == "decode" && args.size() == 2 && !args[1].starts_with("-")) return decode(args[1], context);
    if (args[0] == "decode" && args.size() == 1) {
        std::filesystem::path folder;
        try {
            folder = context.dataFolder();
        } catch (const std::runtime_error& e) {
            return fail(context.errors, e.what(), 2);
        }
        return decode(GameServicesTrain::saveFolderUnder(folder) / GameServicesTrain::saveFileName, context);
    }
    // `--out` without a file makes two words, matches neither size and falls through to the usage
    // text.
    if (args[0] == "encode" && (args.size() == 1 || (args.size() == 3 && args[1] == "--out"))) {
        return encode(args.size() == 3 ? std::filesystem::path(args[2]) : std::filesystem::path(), context);
    }
    return fail(context.errors, usage, 2);
}
