#pragma once
// An engine with a preference store and a headless window of its own, and a locale table written
// for the test into a scratch resource folder; the locale manager's class-wide state starts afresh
// in every test.

#include "engine/core/Engine.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/TextResources.hpp"
#include "game/services/LocaleManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

// Columns: KEY, EN (upper case on purpose), es, VERSION, de. Spanish leaves HELLO empty; English
// leaves EMPTY_EN empty; REPEATED has three rows.
inline const char* const kTable =
    "KEY\tEN\tes\tVERSION\tde\r\n"
    "Language_name\tEnglish\t Español\u00a0\t3\tDeutsch\t\n"
    "HELLO\tHello\t\t\tHallo\n"
    "EMPTY_EN\t\tVacío\t\t\n"
    "REPEATED\tfirst\tprimero\t\terste\n"
    "REPEATED\tsecond\t\t\t\n"
    "REPEATED\tthird\ttercero\t\t\n"
    "STARS\tYou got [stars] stars in [time]\tTienes [stars] estrellas en [time]\t\t[stars] Sterne in [time]\n"
    "TWO_LINES\tTwo\\nLines\tDos\\nlíneas\t\tZwei\\nZeilen\n"
    "\n"
    "\tno key\tsin clave\t\t\n"
    "GREETING\tgood morning\tbuenos días\t\tguten Morgen\n"
    "Thousands_separator\t,\t.\t\t.\n"
    "Decimal_separator\t.\t,\t\t,\n"
    "Symbolic_language\tN\t\t\t\n"
    "_hora_short\th\th\t\tStd.\n"
    "_dia_short\td\tdías\t\tTg.\n"
    "FEBRERO\tFebruary\tfebrero\t\tFebruar\n"
    "DICIEMBRE\tDecember\tdiciembre\t\tDezember\n"
    "Credits\tTranslated by us\tTraducido por nosotros\t\tÜbersetzt von uns\n";

class LocaleTest : public ::testing::Test {
protected:
    std::filesystem::path folder = scratchFolder();
    fw::Engine engine;
    fw::PreferenceStore prefs{folder / "preferences.sqlite", engine.log()};
    fw::HeadlessWindow window;
    fw::TextResources texts{{folder / "resources"}};
    fw::Attachment attachment;

    LocaleTest() {
        engine.log().setEcho(false);
        engine.setPreferences(&prefs);
        engine.setWindow(&window);
        LocaleManager::reset();
        attachment = LocaleManager::attach(engine, texts);
    }
    ~LocaleTest() override {
        attachment = {};
        LocaleManager::reset();
        engine.setWindow(nullptr);
        engine.setPreferences(nullptr);
    }

    void writeTable(const std::string& text) {
        std::filesystem::create_directories(folder / "resources" / "locales");
        std::ofstream(folder / "resources" / "locales" / "locales.tsv", std::ios::binary) << text;
    }

    // The game's first lookup in the stored language (empty: none chosen yet).
    void start(const std::string& stored) {
        if (!stored.empty()) prefs.setString("LANGUAGE", stored);
        LocaleManager::loadCurrentLocale();
    }

    bool logged(const std::string& text) const {
        const auto& lines = engine.log().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const fw::LogLine& l) { return l.text == text; });
    }

private:
    static std::filesystem::path scratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / ("locale-" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }
};
