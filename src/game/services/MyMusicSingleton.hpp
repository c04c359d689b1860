#pragma once
// Keeps an object that carries a music source alive across scene loads, once (a copy in a later scene
// destroys itself as it wakes), and starts and stops that source.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class MyMusicSingleton : public fw::Component {
public:
    static inline fw::Ref<MyMusicSingleton> instance;

    void awake() override;

    static MyMusicSingleton* GetInstance() { return instance.get(); }
    // Start / stop the "AudioSource" on the instance's object; nothing without an instance.
    static void playMusic();
    static void pauseMusic();                  // a stop: the music starts from the beginning next time
    static void reset() { instance.reset(); }  // tests
};
