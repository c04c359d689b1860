/*
 * Ties each start-up component type to the name it is registered under.
 */
#include "game/startup/StartupComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/startup/GPlayDownloader.hpp"
#include "game/startup/ResolutionChanger.hpp"
#include "game/startup/SocialLogin.hpp"
#include "game/startup/SplashScreen.hpp"
#include "game/startup/TakeScreenshot.hpp"
#include "game/startup/TapjoySingleton.hpp"

// The names are plain strings, independent of the C++ identifiers, so renaming a class leaves its
// registered name unchanged. Of these types, only GPlayDownloader registers a field as well.
void registerStartupComponents(fw::ComponentRegistry& registry) {
    registry.add<ResolutionChanger>("ResolutionChanger");
    registry.add<SplashScreen>("SplashScreen");
    registry.add<TapjoySingleton>("TapjoySingleton");
    registry.add<SocialLogin>("SocialLogin");
    registry.add<TakeScreenshot>("TakeScreenshot");
    registry.add<GPlayDownloader>("GPlayDownloader")
        .field("pantalla_texture", &GPlayDownloader::pantalla_texture);
}
