/*
 * Blocks up to three straights with their own brakes and frees them when a lit fuse runs out.
 * start() collects the parts and sets the brakes; a tap goes through DoOnMouseUp() to kaboom(),
 * which takes a stick from the level's shared count and starts the fuse. fixedUpdate() burns it
 * down, shows the blast and releases the track. After start() the flags explotado and
 * explotado_del_todo only go from false to true, so a rock fall blows up once.
 */
#include "game/level/Rocks.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Animation.hpp"
#include "engine/tween/TweenPlayer.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/track/Railway_1x1.hpp"

void Rocks::start() {
    if (showFlecha) {
        prepareFlecha(engine());
        showing_flecha = true;
        start_time = static_cast<float>(engine().time().time());
    }
    // The clips are static, so the first rock fall to load them serves the others. With no audio
    // engine they may stay null, which playClip() accepts.
    if (fw::AudioEngine* audio = engine().audio()) {
        if (!dinamita_exp_clip) dinamita_exp_clip = audio->clips().load("Audio/Dinamita/Dinamita explosion");
        if (!mecha_clip) mecha_clip = audio->clips().load("Audio/Dinamita/Dinamita mecha");
    }
    explotado = explotado_del_todo = deshabilitado = false;
    time_remaining = 0;

    for (Railway_1x1* via : gameObject().getComponentsInChildren<Railway_1x1>(true)) {
        // A fourth straight is skipped here, so this component neither brakes nor frees it.
        if (!via->gameObject().compareTag("via") || vias.size() >= 3) continue;
        vias.emplace_back(via);
        via->setSemaforo(nullptr);
        via->setFrenando(true);
    }
    if (fw::GameObject* plane = gameObject().findChild("hilight_plane"))
        high = plane->getComponent<HighlightPlane>();
    if (high) high->setEnabled();
    exp = gameObject().findChild("explosion");
    exp_pl = gameObject().findChild("explode_plane");
    dyn = gameObject().findChild("dynamite_01");
    for (const fw::Ref<fw::GameObject>* hidden : {&exp, &exp_pl, &dyn})
        if (*hidden) (*hidden)->setActive(false);
    rocks = gameObject().findChild("rocks");
}

void Rocks::onGUI() {
    if (explotado) return;
    if (!showFlecha || !showing_flecha || engine().time().timeScale() <= 0 || !flechaDue(engine())) return;
    passFlecha(engine(), gameObject().position(), 1.2f, "TUTORIAL_ROCKS");
}

void Rocks::onTapReleased() {
    DoOnMouseUp();
}

// The arrow and its text go even when kaboom() refuses the tap.
void Rocks::DoOnMouseUp() {
    kaboom();
    showing_flecha = false;
    WorldUpdater::destroyTutorial();
}

void Rocks::kaboom() {
    // The count is shared by the level's rock falls: with one stick left, the first tap brings it
    // to 0 and a tap on another fall is refused. Testing explotado keeps a second tap from
    // spending another stick or restarting the fuse.
    if (WorldUpdater::num_tnt_restantes < 1 || explotado) {
        if (high) high->setError();
        return;
    }
    explotado = true;
    if (dyn) dyn->setActive(true);
    time_remaining = kFuseSeconds;
    --WorldUpdater::num_tnt_restantes;
    // Game time, which the train's rocks test compares it with.
    WorldUpdater::time_last_bomb = static_cast<float>(engine().time().time());
    if (high) high->setClick();
    playClip(mecha_clip, 0.8f);
}

void Rocks::fixedUpdate() {
    // The fuse burns in physics steps: counted a rendered frame at a time, the track would come
    // free at a step that depends on how long the frames take, and the waiting train with it.
    if (explotado) {
        // With a step of 0.25 s the fuse goes 0.75, 0.5, 0.25, 0, and the blast comes in the
        // fourth step.
        if (time_remaining > 0) time_remaining -= static_cast<float>(engine().time().fixedDeltaTime());
        // The time stays at 0 after the blast, so without the second test the blast would run
        // again at each step.
        if (time_remaining <= 0 && !explotado_del_todo) {
            time_remaining = 0;
            if (exp) exp->setActive(true);
            if (exp_pl) exp_pl->setActive(true);
            if (rocks)
                if (fw::Animation* animation = rocks->getComponent<fw::Animation>())
                    animation->play("Take 001");
            if (dyn) {
                dyn->setActive(false);
                fw::Tween fade;
                fade.duration = 0.5;
                fw::TweenPlayer::of(*dyn).fadeTo(0, fade);
            }
            playClip(dinamita_exp_clip, 0.5f);
            if (fw::GameObject* plane = gameObject().findChild("hilight_plane")) plane->setActive(false);
            setFrenando(false);
            explotado_del_todo = true;
        }
    }
}

void Rocks::update() {
    // The flag makes the greying happen once. A level that begins with no dynamite greys its rock
    // falls at their first update.
    if (WorldUpdater::num_tnt_restantes == 0 && !deshabilitado) {
        if (high) high->setDisabled();
        deshabilitado = true;
    }
}

void Rocks::setFrenando(bool fr) {
    for (const fw::Ref<Railway_1x1>& via : vias)
        if (via) via->setFrenando(fr);
}

// Fuse and blast share one source, so the blast's clip takes the place of the fuse's.
void Rocks::playClip(const std::shared_ptr<const fw::AudioClip>& clip, float volume) {
    fw::AudioSourceComponent* source = getComponent<fw::AudioSourceComponent>();
    if (!source || !clip) return;
    source->setClip(clip);
    source->setVolume(volume);
    source->play();
}
