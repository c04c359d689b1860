#pragma once
// The controller of every train vehicle: a locomotive, or a wagon that follows the locomotive of its
// colour. The object is tagged "Player" and has two bogie children, "TrainPointDel" in front and
// "TrainPointTras" behind, each with a TrainWheelsMove and tagged "trainpoint".
//
// A locomotive runs by itself: each physics step it accelerates to `maxSpeed` at
// `walkingSnappyness`, or brakes at 5.5 times that (times the piece's strength) while its front
// bogie is on braking track; when it stands still it is judged where it stands (its own colour:
// home; a controlled stop: it waits; anything else: a wrong destination, or rocks with no dynamite
// left). A wagon copies its locomotive's speed. Either advances its bogies, sits between them and
// faces from the rear one to the front one; it derails when a bogie runs off the track, when its
// heading jumps by more than 20 degrees in one step, or when it touches a vehicle of another train,
// and then falls and tumbles as a free body with its burnt look, smoke and explosion.
//
// Speeds are units per second; like the bogies, every advance uses the nominal frame step of the
// level's frame rate although it happens in the physics step. Time spent derailed counts physics
// steps; the teleport guard and the rocks test count game time.
//
// The vehicle's model faces along its local -y axis with +z up (rotated by 270 degrees about x
// into the world), so its children are placed in that frame.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

#include <string>

class NoiseMovement;
class PlayerSoundManager;
class TrainWheelsMove;
class WheelMovement;

class TrainMovement : public fw::Component {
public:
    static constexpr int ESTADO_PARADO = 1;
    static constexpr int ESTADO_ARRANCANDO = 2;
    static constexpr int ESTADO_CORRIENDO = 3;
    static constexpr int ESTADO_FRENANDO = 4;

    float maxSpeed = 10;            // units per second
    float walkingSnappyness = 2;    // units per second squared; braking is 5.5 times this
    int descarrilado = 0;           // 1 once derailed
    float tiempo_descarrilado = 0;  // seconds of physics steps since derailing
    bool finalizado = false;        // came to rest at a place that ends its run
    bool finalizado_ok = false;     // ... and that place has its colour
    float vel_act = 0;              // units per second
    fw::Ref<TrainWheelsMove> train_del, train_tras;
    std::string burn_text, burn_text_alpha;  // texture resources of the burnt look; "" none
    int color = 0;                           // colour index, 0 none
    bool is_wagon = false;
    fw::Ref<TrainMovement> locomotive;     // a wagon's locomotive
    fw::Vec3 position_explosion{0, 0, 0};  // world position the burnt-ground mark keeps
    fw::Ref<NoiseMovement> camera_noise;   // the main camera's shake
    bool ha_sonado = false;                // the end-of-run effects have played
    fw::Ref<fw::GameObject> shadow;
    std::string starting_clip;
    int estado_tren = ESTADO_PARADO;           // at the end of the last step
    int estado_tren_anterior = ESTADO_PARADO;  // at the start of this one
    float last_ang = -100000;                  // heading of the last step, radians; -100000 none yet
    bool jumping = false;
    fw::Vec3 jumping_position{0, 0, 0};
    // Game time of the last accepted teleport; -1 (not 0) before the first, so that a portal met in
    // the first second of play is not ignored.
    float jumping_last_time = -1;
    float jumping_rotation = 0;  // degrees
    fw::Ref<PlayerSoundManager> soundManager;
    fw::Ref<WheelMovement> wheelsRight, wheelsLeft;
    float wheelsPosPercent = 0.5f;  // where the body sits between the bogies, 0 front, 1 rear

    // Asks for a teleport of the whole vehicle to `pos` (world) with heading `rot` (degrees).
    virtual void jump(fw::Vec3 pos, float rot);
    void start() override;
    virtual fw::Routine playFireworks();
    virtual fw::Routine playExplosionDelayed();
    virtual fw::Routine playArranqueDelayed();
    virtual fw::Routine playCorriendoDelayed();
    virtual fw::Routine playFrenandoDelayed();
    void fixedUpdate() override;
    virtual void stopTrain();
    virtual void descarrilar();
    void onCollisionEnter(const fw::Collision& contact) override;

private:
    void updateSpeed(float dt);
    void judgeStop();
    bool rocksBlocked() const;
    void teleport();
    void setChildActive(const char* name, bool active);
    void stopOwnAudio();
};
