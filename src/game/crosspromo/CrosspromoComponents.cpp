/*
 * Describes KorvaneCrosspromo to the component registry, pairing each field name with the member
 * behind it.
 */
#include "game/crosspromo/CrosspromoComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/crosspromo/KorvaneCrosspromo.hpp"

// The strings are the names scene files use, so changing one cuts off files that carry the old
// name, while a member can be renamed freely. Run-time state such as `isReadyToShow` and
// `id_banner` is left out, as the component sets it itself.
void registerCrosspromoComponents(fw::ComponentRegistry& registry) {
    registry.add<KorvaneCrosspromo>("KorvaneCrosspromo")
        .field("gameID", &KorvaneCrosspromo::gameID)
        .field("show_auto", &KorvaneCrosspromo::show_auto)
        .field("hour_cap", &KorvaneCrosspromo::hour_cap)
        .field("first_session_hours_cap", &KorvaneCrosspromo::first_session_hours_cap)
        .field("promoImage", &KorvaneCrosspromo::promoImage)
        .field("descriptionText", &KorvaneCrosspromo::descriptionText)
        .field("titleText", &KorvaneCrosspromo::titleText)
        .field("promoPanel", &KorvaneCrosspromo::promoPanel)
        .field("newInfo", &KorvaneCrosspromo::newInfo)
        .field("playButton", &KorvaneCrosspromo::playButton)
        .field("okButton", &KorvaneCrosspromo::okButton)
        .field("cancelButton", &KorvaneCrosspromo::cancelButton)
        .field("panelTransform", &KorvaneCrosspromo::panelTransform)
        .field("height_with_desc", &KorvaneCrosspromo::height_with_desc)
        .field("height_without_desc", &KorvaneCrosspromo::height_without_desc);
}
