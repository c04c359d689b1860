/*
 * Keeps the found WorldUpdater between calls and searches again only while the reference is empty.
 */
#include "app/ShownFrame.hpp"

#include "engine/core/Engine.hpp"
#include "game/level/WorldUpdater.hpp"

int ShownFrame::simulationFrames(fw::Engine& engine) {
    if (!level_) level_ = engine.findObjectOfType<WorldUpdater>();
    return level_ ? level_->simulationFramesForShownFrame() : 1;
}
