/*
 * Ties the menu component to two parts of the engine: the component registry and the JSON report
 * of a sim run. Registration lists, under the component's name, the members that take their values
 * from outside the class, and binds each to a text key. The report step gathers the class-wide
 * menu state into one object and adds the alert of a menu instance if it finds one.
 */
#include "game/menu/MenuComponents.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/menu/MainMenu.hpp"

void registerMenuComponents(fw::ComponentRegistry& registry) {
    // Each key is a string of its own, so renaming a C++ member leaves it as it was, while
    // changing a key breaks whatever data spells it.
    registry.add<MainMenu>("MainMenu")
        .field("settingsMenu", &MainMenu::settingsMenu)
        .field("backSettings", &MainMenu::backSettings)
        .field("dropDownLanguage", &MainMenu::dropDownLanguage)
        .field("creditsButton", &MainMenu::creditsButton)
        .field("muteFXButtonGO", &MainMenu::muteFXButtonGO)
        .field("muteMusicButtonGO", &MainMenu::muteMusicButtonGO)
        .field("musicEnabledIcon", &MainMenu::musicEnabledIcon)
        .field("fxEnabledIcon", &MainMenu::fxEnabledIcon)
        .field("musicEnabledText", &MainMenu::musicEnabledText)
        .field("fxEnabledText", &MainMenu::fxEnabledText)
        .field("soundEnabled", &MainMenu::soundEnabled)
        .field("soundDisabled", &MainMenu::soundDisabled);
}

void addMenuReportFields(fw::Engine& engine, fw::Json& report) {
    const MainMenu* menu = engine.findObjectOfType<MainMenu>();
    fw::Json fields = fw::Json::object({{"state", fw::Json::number(MainMenu::state)},
                                        {"last_state", fw::Json::number(MainMenu::last_state)},
                                        {"currentWorld", fw::Json::number(MainMenu::currentWorld)},
                                        {"currentLevel", fw::Json::number(MainMenu::currentLevel)},
                                        {"on_settings", fw::Json::boolean(MainMenu::on_settings)},
                                        {"allUnlocked", fw::Json::boolean(MainMenu::allUnlocked)}});
    // The values above are static and can be read with no menu alive. The alert belongs to an
    // instance, so its two entries are left out when none is found.
    if (menu) {
        fields.set("alerta_visible", fw::Json::boolean(menu->alerta_visible));
        fields.set("alerta_text", fw::Json::string(menu->alerta_text));
    }
    report.set("menu", std::move(fields));
}
