/*
 * Ties the two story components to the names scene files know them by, and binds each text key to
 * the member it fills. A key matches its member's spelling, so renaming a member must leave the
 * key alone or existing data no longer finds it.
 */
#include "game/story/StoryComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/story/Film.hpp"
#include "game/story/FilmFinal.hpp"

void registerStoryComponents(fw::ComponentRegistry& registry) {
    registry.add<Film>("Film")
        .field("background", &Film::background)
        .field("frase1", &Film::frase1)
        .field("frase2", &Film::frase2)
        .field("frase3", &Film::frase3)
        .field("es_final", &Film::es_final);
    // Playback state such as time_start and enviado has no key here, so data describes the story
    // but not its progress.
    registry.add<FilmFinal>("FilmFinal")
        .field("background", &FilmFinal::background)
        .field("personajes", &FilmFinal::personajes)
        .field("texto1", &FilmFinal::texto1)
        .field("texto2", &FilmFinal::texto2)
        .field("bocadillo_pos", &FilmFinal::bocadillo_pos)
        .field("bocadillo2_pos", &FilmFinal::bocadillo2_pos)
        .field("alternar_personajes", &FilmFinal::alternar_personajes)
        .field("es_final", &FilmFinal::es_final)
        .field("text_time", &FilmFinal::text_time);
}
