#pragma once
// Where a story hands over: the chosen level after an opening story, the next-level step after a
// closing one. A level with no scene yet sends the player back to the menu instead of leaving the
// story on the screen.

namespace fw {
class Engine;
class AudioSourceComponent;
class GameObject;
}  // namespace fw

namespace story {
void handOver(fw::Engine& engine, bool closingStory);
// "GameAudio" 0 silences the stories: the listener's volume 0 and every sound paused.
void applyGameAudio(fw::Engine& engine);
}  // namespace story
