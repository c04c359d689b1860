// The persistent holders: one instance that survives scene loads, copies in later scenes that
// destroy themselves, and the music holder's source.

#include "SoundFixture.hpp"

namespace {

using SingletonsTest = SoundTest;

template <class T>
void keepsOneInstanceAcrossLoads(fw::Engine& engine) {
    fw::GameObject& first = engine.createObject("first");
    first.addComponent<T>();
    ASSERT_EQ(T::GetInstance(), first.getComponent<T>());
    engine.replaceScene(std::make_unique<fw::Scene>("next", 1));
    fw::GameObject& second = engine.createObject("second");
    second.addComponent<T>();
    // At its creation, before its first frame: nothing of the copy (a start, an update, a sound it
    // would start) gets to run.
    EXPECT_TRUE(second.destroyRequested()) << "the copy goes as it is made";
    EXPECT_FALSE(first.destroyRequested());
    engine.frame(1.0 / 30);
    ASSERT_EQ(engine.find("first"), &first) << "survived the load";
    EXPECT_EQ(engine.find("second"), nullptr) << "the copy destroyed itself";
    EXPECT_EQ(T::GetInstance(), first.getComponent<T>());
    // A second component on the instance's own object is not another copy.
    first.addComponent<T>();
    EXPECT_FALSE(first.destroyRequested());
    engine.frame(1.0 / 30);
    ASSERT_EQ(engine.find("first"), &first);
    ASSERT_NE(T::GetInstance(), nullptr);
    EXPECT_EQ(&T::GetInstance()->gameObject(), &first);
}

TEST_F(SingletonsTest, MobileSingletonKeepsOneInstance) {
    keepsOneInstanceAcrossLoads<MobileSingleton>(engine);
}

TEST_F(SingletonsTest, MyMusicSingletonKeepsOneInstanceAndStartsAndStopsItsSource) {
    MyMusicSingleton::playMusic();  // no instance: nothing happens
    ASSERT_NO_FATAL_FAILURE(keepsOneInstanceAcrossLoads<MyMusicSingleton>(engine));
    ASSERT_NE(MyMusicSingleton::GetInstance(), nullptr);
    auto& source = MyMusicSingleton::GetInstance()->gameObject().addComponent<fw::AudioSourceComponent>();
    source.setClip(silence("story", 10));
    MyMusicSingleton::playMusic();
    run(2);
    EXPECT_TRUE(source.isPlaying());
    MyMusicSingleton::pauseMusic();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused()) << "a stop, not a pause";
    MyMusicSingleton::playMusic();
    EXPECT_EQ(source.source().time(), 0) << "from the beginning again";
    run(kFrame);
    EXPECT_EQ(started("story"), 2);
    EXPECT_EQ(audio.soundsStarted().back().owner, "first");
}

}  // namespace
