// The maker's tools as a designer uses them: the buttons pressed and the map drawn on with the
// pointer through the engine's input, the keys held for range and added selections, the camera moved
// with the secondary button and the wheel.

#include "MakerFixture.hpp"

#include "engine/gui/UiText.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/maker/BuildingStateChanger.hpp"
#include "game/maker/ElementEditorTrack.hpp"
#include "game/maker/MakerCameraControl.hpp"
#include "game/maker/Track.hpp"

// Plays a designer at the map maker: pointer, wheel and key input goes through the engine frame by
// frame, and the resulting map, selection, preview and camera are read back. Tests build their
// state with the fixture's drag, tap, press and withKey, then compare lists of strings. A tile
// reads "x,z=code", the four digits being its joins towards +z, +x, -z and -x. Tiles of a drag sit
// in temporary_tracks while the button is held and reach the map on release, so a test that wants
// the preview must hold the release back and send it itself.
class MakerEditingTest : public MakerTest {
protected:
    // Pressing here, not in SetUp(), needs the scene and its UI to be up once the base constructor
    // has run. Each test therefore begins with the track tool chosen.
    MakerEditingTest() { press("UI/tracksButton"); }

    // Keeps the order of temporary_tracks, so a comparison also checks that tiles run from the
    // pressed one outwards. A state that is neither good nor wrong comes out as "other" and fails
    // the match instead of passing unnoticed.
    std::vector<std::string> previews() {
        std::vector<std::string> found;
        for (const auto& t : editor().trackEditor()->temporary_tracks) {
            const char* state = t->editor_state() == BuildingEditorState::GoodPosition    ? "good"
                                : t->editor_state() == BuildingEditorState::WrongPosition ? "wrong"
                                                                                          : "other";
            found.push_back(std::to_string(t->position.x) + "," + std::to_string(t->position.z) + "=" +
                            t->current_orientation + " " + state);
        }
        return found;
    }
    // Order and repeats in building_selected are kept on purpose: a tile held twice shows up
    // twice, which the Shift test relies on.
    std::vector<std::string> selection() {
        std::vector<std::string> found;
        for (const auto& b : editor().building_selected)
            found.push_back(std::to_string(b->position.x) + "," + std::to_string(b->position.z));
        return found;
    }
};

TEST_F(MakerEditingTest, TheTrackButtonArmsTheTrackToolAndShowsItsPanel) {
    EXPECT_EQ(editor().mode, BuildMode::Tracks);
    EXPECT_TRUE(editor().waiting_drag_start);
    EXPECT_TRUE(object("UI/trackPanel")->activeInHierarchy());
    EXPECT_FALSE(object("UI/settingsPanel")->activeSelf());
    EXPECT_TRUE(tracks().empty()) << "pressing the button drew nothing";
}

TEST_F(MakerEditingTest, TheStationToolShowsItsPanelAndDrawsNothing) {
    press("UI/stationsButton");
    EXPECT_EQ(editor().mode, BuildMode::Stations);
    EXPECT_TRUE(object("UI/stationPanel")->activeInHierarchy());
    EXPECT_FALSE(object("UI/trackPanel")->activeSelf());
    EXPECT_FALSE(object("UI/stationPanel/deleteButton")->activeSelf()) << "no station to delete";
    // With the track tool the same gesture would lay five tiles, so empty lists here show that the
    // mode decides, not the drag.
    drag(2, 2, 6, 2);
    EXPECT_TRUE(tracks().empty());
    EXPECT_TRUE(editor().trackEditor()->temporary_tracks.empty());
}

TEST_F(MakerEditingTest, ADragPreviewsAStraightRunAlongTheLongerAxis) {
    // The run keeps the start's other coordinate: from 2,2 to 6,3 is 4 along x against 1 along z,
    // so z stays 2 and five tiles appear. A preview tile carries the straight code of its axis
    // throughout. On commit the two ends lose the join that leads nowhere: 0101 becomes 0100 at
    // 2,2 and 0001 at 6,2.
    const struct {
        int toX, toZ;
        std::vector<std::string> preview, committed;
    } cases[] = {
        {6,
         3,
         {"2,2=0101 good", "3,2=0101 good", "4,2=0101 good", "5,2=0101 good", "6,2=0101 good"},
         {"2,2=0100", "3,2=0101", "4,2=0101", "5,2=0101", "6,2=0001"}},
        {3,
         6,
         {"2,2=1010 good", "2,3=1010 good", "2,4=1010 good", "2,5=1010 good", "2,6=1010 good"},
         {"2,2=1000", "2,3=1010", "2,4=1010", "2,5=1010", "2,6=0010"}},
        {5,
         5,  // a tie goes along z
         {"2,2=1010 good", "2,3=1010 good", "2,4=1010 good", "2,5=1010 good"},
         {"2,2=1000", "2,3=1010", "2,4=1010", "2,5=0010"}},
    };
    for (const auto& c : cases) {
        // The last argument keeps the button down; a released drag would already have emptied the
        // preview.
        drag(2, 2, c.toX, c.toZ, false);
        EXPECT_EQ(previews(), c.preview) << "to " << c.toX << "," << c.toZ;
        EXPECT_TRUE(tracks().empty()) << "nothing is on the map before the release";
        input().pointerReleased(screenOf(c.toX, c.toZ));
        frame();
        EXPECT_TRUE(previews().empty());
        EXPECT_EQ(tracks(), c.committed) << "to " << c.toX << "," << c.toZ;
        EXPECT_TRUE(map().needs_save);
        // Empties the map for the next case, which starts on 2,2 again and would otherwise join up
        // with tiles left from this one.
        for (int x = 0; x < Map::size_x; ++x)
            for (int z = 0; z < Map::size_z; ++z)
                if (Building* b = map().getCell(x, z)) map().deleteBuild(*b);
        frame();
    }
}

TEST_F(MakerEditingTest, ATapSelectsAndDeselectsWithoutAPreview) {
    drag(2, 2, 6, 2);
    // Three steps on one tile: the first tap selects, the second deselects, and the third selects
    // again so that the tap on empty ground has something to clear.
    tap(4, 2);
    EXPECT_TRUE(previews().empty());
    EXPECT_EQ(selection(), std::vector<std::string>{"4,2"});
    const Building* t = map().getCell(4, 2);
    EXPECT_TRUE(t->selected);
    EXPECT_EQ(t->editor_state(), BuildingEditorState::Selected);
    EXPECT_TRUE(drawnButton("Delete")) << "one straight selected: the track panel shows";
    EXPECT_FALSE(drawnButton("Right"));
    tap(4, 2);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(t->editor_state(), BuildingEditorState::Normal);
    tap(4, 2);
    tap(9, 9);
    EXPECT_TRUE(selection().empty()) << "a tap on an empty tile clears the selection";
    // Still the five tiles of the drag: none of the taps laid a track, not even the one on empty
    // ground.
    EXPECT_EQ(tracks().size(), 5u);
}

TEST_F(MakerEditingTest, APreviewOffTheMapShowsWrongAndIsNotCommitted) {
    // Tile x = 0 is the last on the map, so -1 and -2 are wrong. One wrong tile refuses the whole
    // run: 1,3 and 0,3 are good, yet they are not committed either.
    drag(1, 3, -2, 3);
    EXPECT_EQ(previews(), (std::vector<std::string>{"1,3=0101 good", "0,3=0101 good", "-1,3=0101 wrong",
                                                    "-2,3=0101 wrong"}));
    EXPECT_TRUE(tracks().empty()) << "nothing committed";
    // Index 2 is -1,3, the first tile off the map. This reference points into temporary_tracks, so
    // it must not be used after the next press, which empties that list.
    const auto& wrong = editor().trackEditor()->temporary_tracks[2];
    const fw::Material& shown = wrong->road->findChild("bed")->getComponent<fw::MeshRenderer>()->material;
    EXPECT_EQ(shown.color(), wrong->track->bad_pos.color()) << "drawn in the wrong-position material";
    // The preview stays until the next press.
    EXPECT_EQ(previews().size(), 4u);
    input().pointerPressed(screenOf(6, 6));
    frame();
    EXPECT_TRUE(previews().empty());
    input().pointerReleased(screenOf(6, 6));
    frame();
    EXPECT_TRUE(tracks().empty());
}

TEST_F(MakerEditingTest, DrawingAcrossAStraightMakesACrossing) {
    // The two runs share only 5,5, where the codes combine: 1010 with 0101 gives 1111. Its four
    // neighbours already joined towards it and keep their codes.
    drag(5, 3, 5, 7);
    drag(3, 5, 7, 5);
    EXPECT_EQ(codeAt(5, 5), "1111");
    EXPECT_EQ(dynamic_cast<BuildingTrack*>(map().getCell(5, 5))->road->name(), "road_cross");
    EXPECT_EQ(codeAt(5, 4), "1010");
    EXPECT_EQ(codeAt(5, 6), "1010");
    EXPECT_EQ(codeAt(4, 5), "0101");
    EXPECT_EQ(codeAt(6, 5), "0101");
    EXPECT_EQ(codeAt(5, 3), "1000");
    EXPECT_EQ(codeAt(5, 7), "0010");
    EXPECT_EQ(codeAt(3, 5), "0100");
    EXPECT_EQ(codeAt(7, 5), "0001");
    EXPECT_EQ(tracks().size(), 9u) << "the crossing tile was not doubled";
    // Counts the track objects in the engine, not the map cells, so a preview tile for 5,5 left
    // over outside the map would make this ten.
    EXPECT_EQ(engine().findObjectsOfType<BuildingTrack>().size(), 9u) << "the second preview tile went away";
}

TEST_F(MakerEditingTest, ShiftSelectsTheRunAndControlAddsOne) {
    drag(2, 2, 7, 2);
    tap(3, 2);
    withKey("left shift", [&] { tap(6, 2); });
    // The last selected tile comes again: each tile of the run is appended.
    EXPECT_EQ(selection(), (std::vector<std::string>{"3,2", "3,2", "4,2", "5,2", "6,2"}));
    for (int x = 2; x <= 7; ++x) EXPECT_EQ(map().getCell(x, 2)->selected, x >= 3 && x <= 6) << x;

    // Clears first, because 3,2 is still selected and a tap on a selected tile can deselect it.
    tap(9, 9);
    tap(3, 2);
    withKey("right ctrl", [&] { tap(5, 2); });
    EXPECT_EQ(selection(), (std::vector<std::string>{"3,2", "5,2"}));
    EXPECT_FALSE(map().getCell(4, 2)->selected);
    tap(7, 2);
    EXPECT_EQ(selection(), std::vector<std::string>{"7,2"}) << "a plain tap starts over";
}

TEST_F(MakerEditingTest, DeletingTheCrossingReTilesItsFourNeighbours) {
    // Deleting 5,5 takes from each neighbour the one join that pointed at it: 4,5 goes from 0101
    // to 0001 (its +x join), and 5,4 from 1010 to 0010 (its +z join).
    drag(5, 3, 5, 7);
    drag(3, 5, 7, 5);
    tap(5, 5);
    EXPECT_TRUE(drawnButton("Right")) << "a four-way tile shows the branch panel";
    press("UI/trackPanel/panelBifurc/deleteButton");
    EXPECT_EQ(codeAt(5, 5), "none");
    EXPECT_EQ(codeAt(4, 5), "0001");
    EXPECT_EQ(codeAt(6, 5), "0100");
    EXPECT_EQ(codeAt(5, 4), "0010");
    EXPECT_EQ(codeAt(5, 6), "1000");
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(engine().findObjectsOfType<BuildingTrack>().size(), 8u);
}

TEST_F(MakerEditingTest, TheBranchButtonsShowOneBranchOfAThreeWayTile) {
    drag(5, 3, 5, 7);
    // Starting on the middle of the run adds a +x join to 5,5: 1010 becomes 1110. The drag's own
    // tiles go on to 8,5.
    drag(5, 5, 8, 5);  // from the side of the run: its tile is re-tiled into a three-way
    tap(5, 5);
    EXPECT_EQ(codeAt(5, 5), "1110");
    const auto* t = dynamic_cast<BuildingTrack*>(map().getCell(5, 5));
    // The same pointer is read after all three presses, so the buttons have to switch parts of the
    // existing piece and not replace it.
    const auto* changer = t->road->getComponent<BuildingStateChanger>();
    ASSERT_TRUE(changer);
    press("UI/trackPanel/panelBifurc/rightButton");
    EXPECT_TRUE(changer->tracks[0]->activeSelf());
    EXPECT_FALSE(changer->tracks[1]->activeSelf());
    EXPECT_TRUE(changer->tracks[2]->activeSelf());
    press("UI/trackPanel/panelBifurc/leftButton");
    EXPECT_FALSE(changer->tracks[0]->activeSelf());
    EXPECT_TRUE(changer->tracks[1]->activeSelf());
    press("UI/trackPanel/panelBifurc/bothButton");
    EXPECT_TRUE(changer->tracks[0]->activeSelf() && changer->tracks[1]->activeSelf());
    EXPECT_FALSE(changer->tracks[2]->activeSelf());
}

TEST_F(MakerEditingTest, ASelectedRunMovesWholeAndIsReTiled) {
    drag(2, 2, 5, 2);
    // The Shift tap lists 2,2 twice, as the selection test shows; the move must still shift that
    // tile only once, to 2,4.
    tap(2, 2);
    withKey("left shift", [&] { tap(5, 2); });
    // A drag that starts on a selected tile moves the selection instead of drawing. The offset is
    // pointer end less start, here 0,2, and applies to all four tiles.
    drag(3, 2, 3, 4);
    EXPECT_EQ(tracks(), (std::vector<std::string>{"2,4=0100", "3,4=0101", "4,4=0101", "5,4=0001"}));
    // Along itself: each tile moves onto the old tile of the next one, and none is lost.
    drag(3, 4, 4, 4);
    EXPECT_EQ(tracks(), (std::vector<std::string>{"3,4=0100", "4,4=0101", "5,4=0101", "6,4=0001"}));
    EXPECT_EQ(engine().findObjectsOfType<BuildingTrack>().size(), 4u);
}

TEST_F(MakerEditingTest, SaveAndLoadFromTheSettingsPanel) {
    drag(2, 2, 5, 2);
    drag(6, 3, 6, 6);
    const std::vector<std::string> drawn = tracks();
    press("UI/settingsButton");
    EXPECT_EQ(editor().mode, BuildMode::None);
    press("UI/settingsPanel/saveButton");
    EXPECT_EQ(
        engine().preferences()->getString("map"),
        "2,2,Track,0,trackObject,0=0100\n3,2,Track,0,trackObject,0=0101\n4,2,Track,0,trackObject,0=0101\n"
        "5,2,Track,0,trackObject,0=0001\n6,3,Track,0,trackObject,0=1000\n6,4,Track,0,trackObject,0=1010\n"
        "6,5,Track,0,trackObject,0=1010\n6,6,Track,0,trackObject,0=0010\n");
    // Empties the map so that the tiles compared below can only come from the store. One Load
    // press is enough here, unlike with unsaved work.
    map().clearMap();
    frame();
    press("UI/settingsPanel/loadButton");
    EXPECT_EQ(tracks(), drawn);
    press("UI/settingsPanel/closeButton");
    EXPECT_FALSE(object("UI/settingsPanel")->activeSelf());
}

TEST_F(MakerEditingTest, TheSecondaryButtonPansTheGroundUnderThePointer) {
    fw::GameObject& camera = *engine().find("Main Camera");
    const fw::Camera& lens = *camera.getComponent<fw::Camera>();
    const fw::Vec2 from(700, 400), to(900, 300);
    const fw::Ray ray = lens.screenRay(from, engine().screenWidth(), engine().screenHeight());
    // Follows the ray down to the ground plane y = 0. With an origin height of 100 and a direction
    // y of -0.5 the factor is -200, so the point lies 200 along the ray. The view must not be
    // level, or this divides by zero.
    const fw::Vec3 grabbed = ray.origin - ray.direction * (ray.origin.y / ray.direction.y);
    const float height = camera.position().y;
    input().pointerMoved(from);
    input().secondaryPressed(from);
    frame();
    // Stops halfway, at 800,350, with a frame of its own, so the pan is built from two steps and
    // any drift between frames would show at the end.
    input().pointerMoved((from + to) * 0.5f);
    frame();
    input().pointerMoved(to);
    frame();
    input().secondaryReleased(to);
    frame();
    // The camera has moved by now, and the ground point grabbed at the start must project to where
    // the pointer was let go, within half a pixel.
    const fw::Vec3 seen = lens.worldToScreen(grabbed, engine().screenWidth(), engine().screenHeight());
    EXPECT_NEAR(seen.x, to.x, 0.5f);
    EXPECT_NEAR(seen.y, to.y, 0.5f);
    EXPECT_FLOAT_EQ(camera.position().y, height) << "a pan keeps the height";
    EXPECT_TRUE(tracks().empty() && previews().empty()) << "the secondary button draws nothing";
}

TEST_F(MakerEditingTest, TheWheelZoomsAlongTheViewWithinTheHeightLimits) {
    fw::GameObject& camera = *engine().find("Main Camera");
    const auto& control = *camera.getComponent<MakerCameraControl>();
    const fw::Vec3 start = camera.position(), forward = glm::normalize(camera.forward());
    // The screen centre looks straight along the view.
    const fw::Vec3 centreHit = start - forward * (start.y / forward.y);
    // A step is a share of the distance to the ground, not a fixed length: if that distance were
    // 200 and sensitivity 0.1, the camera would advance 20.
    const fw::Vec3 expected = start + forward * (glm::length(centreHit - start) * control.sensitivity);
    input().scrolled(2.5f);  // any amount is one step
    frame();
    EXPECT_NEAR(camera.position().x, expected.x, 1e-3);
    EXPECT_NEAR(camera.position().y, expected.y, 1e-3);
    EXPECT_NEAR(camera.position().z, expected.z, 1e-3);

    // One unit under the limit, less than a step outwards climbs. The camera must stay exactly
    // put: a step past a limit is dropped whole, not cut short at the limit.
    camera.setPosition({60, control.maxHeight - 1, -40});
    input().scrolled(-1);
    frame();
    EXPECT_EQ(camera.position(), fw::Vec3(60, control.maxHeight - 1, -40)) << "past the top: refused";
    camera.setPosition({60, control.minHeight + 1, -40});
    input().scrolled(1);
    frame();
    EXPECT_EQ(camera.position(), fw::Vec3(60, control.minHeight + 1, -40)) << "past the bottom: refused";
}

TEST_F(MakerEditingTest, PressesOnAButtonDrawNothing) {
    const fw::Rect box = object("UI/tracksButton")->getComponent<fw::UiButton>()->screenRect();
    // Five pixels inside the button's corner. The track tool is already armed, so only the place
    // of the press keeps the rest of the gesture, which ends over the map, from drawing.
    input().pointerPressed({box.x + 5, box.y + 5});
    frame();
    input().pointerMoved(screenOf(6, 6));
    frame();
    input().pointerReleased(screenOf(6, 6));
    frame();
    EXPECT_TRUE(tracks().empty());
    EXPECT_FALSE(editor().drag_started);
}

namespace {

// What the designer sees of a tile: the colour its bed is drawn in, against its look's materials.
std::string lookOf(const BuildingTrack* t) {
    if (!t) return "none";
    const fw::Color shown = t->road->findChild("bed")->getComponent<fw::MeshRenderer>()->material.color();
    if (shown == t->track->selected_mat.color()) return "selected";
    if (shown == t->track->bad_pos.color()) return "wrong";
    if (shown == t->track->good_pos.color()) return "good";
    if (shown == t->track->normal.color()) return "normal";
    return "other";
}

}  // namespace

TEST_F(MakerEditingTest, ASelectedTrackAlwaysLooksSelected) {
    drag(2, 2, 6, 2);
    // Looks the tile up afresh on each call, so after a move it reports whatever lies on that cell
    // now.
    const auto look = [&](int x, int z) { return lookOf(dynamic_cast<BuildingTrack*>(map().getCell(x, z))); };
    tap(4, 2);
    EXPECT_EQ(look(4, 2), "selected") << "after a tap";
    withKey("left ctrl", [&] { tap(5, 2); });
    EXPECT_EQ(look(4, 2), "selected") << "after a Control-tap on its neighbour";
    EXPECT_EQ(look(5, 2), "selected");
    EXPECT_EQ(look(3, 2), "normal");
    // Moved together one tile down: both still look selected where they land; the rest looks plain.
    drag(4, 2, 4, 3);
    EXPECT_EQ(selection(), (std::vector<std::string>{"4,3", "5,3"}));
    EXPECT_EQ(look(4, 3), "selected") << "after a move";
    EXPECT_EQ(look(5, 3), "selected");
    EXPECT_EQ(look(3, 2), "normal");
    EXPECT_EQ(look(6, 2), "normal");
    // And every track that looks selected is selected, and the other way round.
    for (int x = 0; x < Map::size_x; ++x)
        for (int z = 0; z < Map::size_z; ++z)
            if (Building* b = map().getCell(x, z)) {
                // Comparing two booleans catches both faults at once: a selected tile drawn plain,
                // and a plain tile drawn as selected.
                EXPECT_EQ(look(x, z) == "selected", b->selected) << x << "," << z;
            }
}

TEST_F(MakerEditingTest, ADropOnATakenTileOrOffTheMapIsRefusedAndShownWrong) {
    drag(2, 2, 6, 2);
    drag(2, 4, 6, 4);
    const std::vector<std::string> before = tracks();
    tap(4, 2);
    // Dragged onto the other run: the preview shows the selected tile in the wrong-place look.
    drag(4, 2, 4, 4, /*release=*/false);
    // Kept past the release to check below that this very object, not a fresh copy, is back on
    // 4,2.
    const auto* moving = dynamic_cast<BuildingTrack*>(editor().building_selected.at(0).get());
    EXPECT_EQ(lookOf(moving), "wrong") << "on a tile that holds a track";
    input().pointerReleased(screenOf(4, 4));
    frame();
    frame();
    EXPECT_EQ(tracks(), before) << "refused: nothing moved, nothing hidden";
    EXPECT_EQ(map().getCell(4, 2), moving) << "back on its own tile";
    EXPECT_EQ(lookOf(moving), "selected");
    EXPECT_EQ(engine().findObjectsOfType<BuildingTrack>().size(), before.size()) << "no orphan";

    // A run partly pushed off the map's edge: refused whole.
    tap(9, 9);
    // Lies against the edge at x = 0. The later drag by -1 would put 0,7 on -1,7, while 1,7 would
    // still land on the map; the move is refused for both.
    drag(0, 7, 1, 7);
    tap(0, 7);
    withKey("left shift", [&] { tap(1, 7); });
    const std::vector<std::string> edge = tracks();
    drag(1, 7, 0, 7, /*release=*/false);
    EXPECT_EQ(lookOf(dynamic_cast<BuildingTrack*>(editor().building_selected.at(0).get())), "wrong");
    input().pointerReleased(screenOf(0, 7));
    frame();
    frame();
    EXPECT_EQ(tracks(), edge) << "no track lost off the edge";
}

TEST_F(MakerEditingTest, LoadAsksBeforeDiscardingAndSaveSaysItSaved) {
    const auto status = [&] { return object("UI/settingsPanel/status")->getComponent<fw::UiText>()->text; };
    // Searches what the GUI actually draws, so text that is set on a hidden or undrawn label does
    // not count.
    const auto shown = [&](const std::string& text) {
        for (const fw::GuiDrawItem& item : runtime_.gui().drawList().items)
            if (item.kind == fw::GuiItemKind::Label && item.text == text) return true;
        return false;
    };
    drag(2, 2, 5, 2);
    press("UI/settingsButton");
    press("UI/settingsPanel/saveButton");
    EXPECT_EQ(status(), "Saved: 4 track tiles.");
    EXPECT_TRUE(shown("Saved: 4 track tiles.")) << "on the screen";
    press("UI/settingsPanel/closeButton");

    // Opening the settings left the track tool, so it has to be chosen again or the next drag
    // would lay nothing.
    press("UI/tracksButton");
    drag(2, 5, 4, 5);  // work not saved
    const std::vector<std::string> unsaved = tracks();
    press("UI/settingsButton");
    press("UI/settingsPanel/loadButton");
    EXPECT_EQ(tracks(), unsaved) << "the first press only asks";
    EXPECT_TRUE(shown(status()));
    EXPECT_NE(status().find("not saved"), std::string::npos);
    // The second press confirms: the three tiles on z = 5 are dropped and the four saved ones
    // return.
    press("UI/settingsPanel/loadButton");
    EXPECT_EQ(tracks(), (std::vector<std::string>{"2,2=0100", "3,2=0101", "4,2=0101", "5,2=0001"}));
    EXPECT_EQ(status(), "Loaded the saved map: 4 track tiles.");
    // Nothing unsaved now: Load loads at once.
    press("UI/settingsPanel/loadButton");
    EXPECT_EQ(status(), "Loaded the saved map: 4 track tiles.");
}
