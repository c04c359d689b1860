// Layout screens on a 1920 x 1080 headless window: the layout table, pictures, arrays, the
// animations on the real-time clock, scroll inertia and the events, read from the GUI's draw list.

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/GuiComponents.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/defaultgui/DefaultGUI.hpp"
#include "game/defaultgui/DefaultGUIComponents.hpp"
#include "game/defaultgui/DefaultGUIController.hpp"
#include "game/defaultgui/MenuController.hpp"

#include <gtest/gtest.h>

#include "../ScratchFolder.hpp"

#include <cmath>
#include <fstream>

namespace {

// Lays out screens through real engine frames and checks the draw list, the elements and the
// events that come out. show puts a Recorder and a DefaultGUI on one object and runs the first
// frame; tests then change elements through at, feed pointer input, run more frames of 1/30 s and
// read drawn, which knows the last pass only. The Recorder keeps each event as a line of text, so
// order, names and index are compared together. Layout units double on the 1920 pixel screen: an
// element 100 wide is expected 200 pixels wide.
class Recorder : public DefaultGUIController {
public:
    std::vector<std::string> events;
    void OnClickListener(const std::string& gameobj, const std::string& element, int index) override {
        // Gives lines like menu:grid:2, where the index is the array item, or 0 for a plain
        // button.
        events.push_back(gameobj + ":" + element + ":" + std::to_string(index));
    }
    void OnAuxClickListener(const std::string& gameobj, const std::string& element) override {
        events.push_back("aux " + gameobj + ":" + element);
    }
};

GUIObject element(const std::string& name, GUIObjectType type, int w, int h, const std::string& text = "") {
    GUIObject e;
    e.name = name;
    e.type = type;
    e.width = w;
    e.height = h;
    // Falls back to the name because drawn finds items by their text.
    e.text = text.empty() ? name : text;
    return e;
}

class LayoutScreen : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 30;
    fw::Engine engine;
    fw::HeadlessWindow window{1920, 1080};
    fw::Gui gui{engine};
    DefaultGUI* screen = nullptr;
    Recorder* controller = nullptr;

    LayoutScreen() {
        engine.log().setEcho(false);
        engine.setWindow(&window);
    }
    ~LayoutScreen() override {
        // The objects go while the window is still attached. The window member is destroyed before
        // the engine, so the engine must let go of it here.
        engine.clear();
        engine.setWindow(nullptr);
    }

    // A screen object "menu" with these elements, laid out by its first frame.
    void show(std::vector<GUIObject> elements) {
        // Adds another object named menu on each call, so a test that shows again calls
        // engine.clear() first.
        fw::GameObject& o = engine.createObject("menu");
        controller = &o.addComponent<Recorder>();
        screen = &o.addComponent<DefaultGUI>();
        screen->gui_controller = controller;
        // Filled before the first frame, which does the layout. From here on the screen has its
        // own elements: change them through at, not through the locals they were built from.
        screen->scene_objects = std::move(elements);
        frame();
    }
    void frame() { engine.frame(kStep); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    GUIObject& at(const std::string& name) { return *screen->FindElement(name); }
    // What the last pass drew with this text.
    std::vector<fw::GuiDrawItem> drawn(const std::string& text) const {
        // Holds copies, which stay comparable after later frames have replaced the draw list. A
        // repeated element gives one item for each copy.
        std::vector<fw::GuiDrawItem> found;
        for (const fw::GuiDrawItem& item : gui.drawList().items)
            if (item.text == text) found.push_back(item);
        return found;
    }
};

TEST_F(LayoutScreen, LayoutUnitsScaleWithTheScreenWidth) {
    GUIObject e = element("e", GUIObjectType::Label, 100, 30);
    // 1920 / 960 gives 2 pixels a unit: 100 x 30 becomes 200 x 60, the font 20 becomes 40, and the
    // usable height is 1080 / 2 = 540 units.
    e.fontSize = 20;
    show({e});
    EXPECT_FLOAT_EQ(DefaultGUI::xp, 2);
    EXPECT_FLOAT_EQ(DefaultGUI::yp, 2);
    EXPECT_FLOAT_EQ(DefaultGUI::finalh, 540);
    const auto items = drawn("e");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].rect, (fw::Rect{0, 0, 200, 60}));
    EXPECT_FLOAT_EQ(items[0].fontSize, 40);
    // The screen reports awake by itself at its start, so the list is not empty before the first
    // click.
    EXPECT_EQ(controller->events, std::vector<std::string>{"menu:awake:0"});
}

TEST_F(LayoutScreen, EveryAnchorPlacesItsElementInItsParent) {
    // A 400 x 200 unit parent at (100, 50) units: (200, 100, 800, 400) pixels; children 50 x 20
    // units (100 x 40 pixels) with offsets (10, 10) units (20 pixels).
    struct Case {
        // For LowerRight, left is 200 + 800 - 100 - 20 = 880 and top 100 + 400 - 40 - 20 = 440.
        // From a right or lower edge the offset goes inwards; elsewhere it goes right and down.
        fw::TextAnchor anchor;
        float left, top;
    } cases[] = {
        {fw::TextAnchor::UpperLeft, 200 + 20, 100 + 20},
        {fw::TextAnchor::UpperCenter, 200 + 400 - 50 + 20, 100 + 20},
        {fw::TextAnchor::UpperRight, 200 + 800 - 100 - 20, 100 + 20},
        {fw::TextAnchor::MiddleLeft, 200 + 20, 100 + 200 - 20 + 20},
        {fw::TextAnchor::MiddleCenter, 200 + 400 - 50 + 20, 100 + 200 - 20 + 20},
        {fw::TextAnchor::MiddleRight, 200 + 800 - 100 - 20, 100 + 200 - 20 + 20},
        {fw::TextAnchor::LowerLeft, 200 + 20, 100 + 400 - 40 - 20},
        {fw::TextAnchor::LowerCenter, 200 + 400 - 50 + 20, 100 + 400 - 40 - 20},
        {fw::TextAnchor::LowerRight, 200 + 800 - 100 - 20, 100 + 400 - 40 - 20},
    };
    std::vector<GUIObject> elements;
    GUIObject parent = element("parent", GUIObjectType::Box, 400, 200);
    parent.offx = 100;
    parent.offy = 50;
    elements.push_back(parent);
    for (const Case& c : cases) {
        // The anchor's name serves as the element's name and text, by which its item is found
        // again below.
        GUIObject child = element(fw::textAnchorName(c.anchor), GUIObjectType::Label, 50, 20);
        child.parent = "parent";
        child.anchor = c.anchor;
        child.offx = child.offy = 10;
        elements.push_back(child);
    }
    show(elements);
    for (const Case& c : cases) {
        SCOPED_TRACE(fw::textAnchorName(c.anchor));
        const auto items = drawn(fw::textAnchorName(c.anchor));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].rect, (fw::Rect{c.left, c.top, 100, 40}));
    }
    // A parent that is not there is the usable screen, less the reserved bottom.
    EXPECT_EQ(screen->findRectGUIObjectByName("nothing"), (fw::Rect{0, 0, 1920, 1080}));
}

TEST_F(LayoutScreen, ATexturedElementTakesItsSizeFromThePicture) {
    struct Case {
        // Shares of the picture's own size, not of the screen: 0.25 of 80 is 20 units, or 40
        // pixels.
        float pw, ph;
        fw::Rect rect;
    } cases[] = {
        {0.5f, 1, {0, 0, 2 * 150, 2 * 80}},  // half the 300-pixel width, whatever `width` says
        {1, 1, {0, 0, 2 * 300, 2 * 80}},
        {0, 0.25f, {0, 0, 2 * 300, 2 * 20}},  // 0 is taken as 1
    };
    auto picture = std::make_shared<fw::Texture>(fw::Texture::blank("Buttons/wide", 300, 80));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pw);
        // Without this the earlier menu would still be drawn and e would be found twice.
        engine.clear();
        GUIObject e = element("e", GUIObjectType::Box, 999, 999);
        e.texture = picture;
        e.percentWidth = c.pw;
        e.percentHeight = c.ph;
        show({e});
        const auto items = drawn("e");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].rect, c.rect);
        EXPECT_EQ(items[0].texture, "Buttons/wide");
        EXPECT_FALSE(items[0].wordWrap);
    }
}

TEST_F(LayoutScreen, ArrayItemsFillTheirColumnsRowByRow) {
    GUIObject grid = element("grid", GUIObjectType::Button, 80, 40);
    grid.isArray = true;
    // Item i stands in column i % 2 and row i / 2; a step is 100 x 50 units, or 200 x 100 pixels.
    grid.array_cols = 2;
    grid.array_offx = 100;
    grid.array_offy = 50;
    grid.offx = 10;
    grid.offy = 20;
    for (const char* text : {"a", "b", "c", "d", ""}) {
        GUIObjectData item;
        item.text = text;
        // The hidden d still takes up its cell: the fifth item lands in the third row, at 40 +
        // 200, not in d's place.
        item.visible = item.text != "d";
        grid.array_data.push_back(item);
    }
    show({grid});
    struct Case {
        const char* text;
        fw::Rect rect;
    } cases[] = {
        {"a", {20, 40, 160, 80}},
        {"b", {20 + 200, 40, 160, 80}},
        {"c", {20, 40 + 100, 160, 80}},
        {"grid", {20, 40 + 200, 160, 80}},  // the fifth item keeps the element's text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto items = drawn(c.text);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].rect, c.rect);
    }
    EXPECT_TRUE(drawn("d").empty()) << "an invisible item is skipped";

    // A press on the third item reports its index.
    engine.input().pointerPressed({60, 180});
    // The point lies inside c, which covers x 20 to 180 and y 140 to 220. Press and release get a
    // frame each, so the button sees both.
    frame();
    engine.input().pointerReleased({60, 180});
    frame();
    EXPECT_EQ(controller->events.back(), "menu:grid:2");
}

TEST_F(LayoutScreen, ARepeatedLabelStepsEachCopy) {
    GUIObject rows = element("row", GUIObjectType::Array, 100, 20);
    // There are no columns here: copy k moves by k times both steps, so copy 2 stands at 20, 120.
    rows.array_num = 3;
    rows.array_offx = 5;
    rows.array_offy = 30;
    show({rows});
    const auto items = drawn("row");
    ASSERT_EQ(items.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(items[k].rect, (fw::Rect{10.0f * k, 60.0f * k, 200, 40}));
}

TEST_F(LayoutScreen, AFadeWithADelayStaysOpaqueThenFadesOut) {
    show({element("e", GUIObjectType::Label, 100, 30)});
    // Lasts 2 s after a wait of 1 s, so at t the alpha is 1 - (t - 1) / 2: 0.5 at 2 s, 0.25 at 2.5
    // s. After 3 s the element is invisible and not drawn.
    at("e").Fade(2, 1);
    const double start = engine.time().realtimeSinceStartup();
    struct Sample {
        double after;  // seconds after the call
        float alpha;   // -1: not drawn
    } samples[] = {{0.5, 1}, {0.95, 1}, {2.0, 0.5f}, {2.5, 0.25f}, {2.95, 0.025f}, {3.05, -1}, {4.0, -1}};
    // The samples rise because the clock only moves on; each pass runs just the frames still
    // missing. The 1e-6 keeps rounding from adding a frame too many.
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.after);
        while (engine.time().realtimeSinceStartup() - start < s.after - 1e-6) frame();
        const auto items = drawn("e");
        if (s.alpha < 0) {
            EXPECT_TRUE(items.empty());
            EXPECT_FALSE(at("e").visible);
        } else {
            ASSERT_EQ(items.size(), 1u);
            // One frame changes alpha by (1/30) / 2, about 0.017, so the tolerance covers a draw
            // one frame off.
            EXPECT_NEAR(items[0].color.a, s.alpha, 0.02f);
        }
    }
}

TEST_F(LayoutScreen, MoveAndGrowFollowTheRealTimeClock) {
    show({element("m", GUIObjectType::Label, 50, 50), element("g", GUIObjectType::Label, 50, 50)});
    frame();                       // the first draw ends the move every element starts with
    at("m").moveTo(1000, 600, 1);  // centre (1000, 600): corner (950, 550)
    at("g").Grow(2, 1);
    // Half of the 1 s move from corner 0, 0 to 950, 550 leads to 475, 275, and the scale is half
    // way from 1 to 2.
    for (int i = 0; i < 15; ++i) frame();
    // Half way (the draw of the 15th frame saw 0.5 s).
    EXPECT_EQ(drawn("m")[0].rect, (fw::Rect{475, 275, 100, 100}));
    EXPECT_NEAR(drawn("g")[0].scale, 1.5f, 0.01f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(at("m").moving);
    EXPECT_FALSE(at("g").growing);
    EXPECT_FLOAT_EQ(at("g").scale, 2);
    // A frame covers 950 / 30, about 32 pixels, so the last step drawn may lie that far short of
    // the goal.
    EXPECT_NEAR(drawn("m")[0].rect.x, 950, 35) << "the last step of the move stays where it put it";
    // A move of no duration ends at once instead of dividing by zero.
    at("m").moveTo(100, 100, 0);
    frame();
    EXPECT_FALSE(at("m").moving);
    EXPECT_FALSE(std::isnan(drawn("m")[0].rect.x));
}

TEST_F(LayoutScreen, AFlickSlowsByATenthEachFrameUntilItStops) {
    // With width and height 0 the box fills the usable screen less its padding: 10 units are 20
    // pixels a side, leaving 1880 x 1040. The content height of 2000 units becomes 4000 pixels.
    GUIObject box = element("list", GUIObjectType::VerticalScrollBox, 0, 0);
    box.isScrollable = true;
    box.scrollbox_height = 2000;
    box.scrollbox_padding = {10, 10, 10, 10};
    GUIObject inside = element("inside", GUIObjectType::Label, 100, 30);
    inside.scrollbox_parent = "list";
    GUIObject after = element("after", GUIObjectType::Label, 100, 30);
    show({box, inside, after});
    GUIObject& list = at("list");
    EXPECT_EQ(list.rect, (fw::Rect{20, 20, 1880, 1040}));
    EXPECT_EQ(list.scroll_rect, (fw::Rect{0, 0, 1880, 4000}));
    ASSERT_EQ(drawn("inside").size(), 1u);
    EXPECT_TRUE(drawn("inside")[0].clipped) << "drawn inside the view";
    EXPECT_EQ(drawn("inside")[0].rect, (fw::Rect{20, 20, 200, 60})) << "placed in the view's coordinates";
    EXPECT_FALSE(drawn("after")[0].clipped) << "the first element outside closes the view";

    list.scroll_speed = 1000;
    list.scrollPositionY.y = 0;
    frame();
    EXPECT_FLOAT_EQ(list.scroll_speed, 900);
    frame();
    EXPECT_FLOAT_EQ(list.scroll_speed, 810);
    // 1000 x 0.9^n first falls to 0.01 or less at n = 110; the next frame sets it to 0.
    const int stopsAt = static_cast<int>(std::ceil(std::log(0.01 / 1000) / std::log(0.9)));
    ASSERT_EQ(stopsAt, 110);
    // Frames 3 to 108 run here, leaving 1000 x 0.9^108, about 0.0114, still above the limit. The
    // next two frames bring about 0.0103 and 0.0093, and the third sets 0.
    for (int n = 3; n < stopsAt - 1; ++n) frame();
    EXPECT_GT(list.scroll_speed, 0.01f);
    frame();
    frame();
    frame();
    EXPECT_EQ(list.scroll_speed, 0);
}

TEST_F(LayoutScreen, DraggingUpScrollsTheContentUp) {
    GUIObject box = element("list", GUIObjectType::VerticalScrollBox, 0, 0);
    box.isScrollable = true;
    box.scrollbox_height = 2000;
    show({box});
    GUIObject& list = at("list");
    // The box tests the pointer's height above the bottom of the screen against its rectangle.
    engine.input().pointerPressed({500, 700});  // 380 above the bottom
    frame();
    EXPECT_TRUE(list.scrolling);
    engine.input().pointerMoved({500, 640});  // 60 pixels up
    frame();
    EXPECT_FLOAT_EQ(list.scrollPositionY.y, 60);
    // 60 pixels in one frame of 1/30 s make 1800 pixels a second; the frame after the release
    // keeps nine tenths of that, 1620.
    EXPECT_NEAR(list.scroll_speed, 60 / kStep, 1);
    engine.input().pointerReleased({500, 640});
    frame();
    EXPECT_FALSE(list.scrolling);
    EXPECT_NEAR(list.scroll_speed, 0.9 * 60 / kStep, 1) << "inertia carries on after the release";
}

TEST_F(LayoutScreen, ABoxNotMarkedScrollableNeitherDragsNorTakesTheWheel) {
    // The same gestures run on both kinds of box, so the scrollable pass proves that the drag does
    // move content when it is allowed to.
    for (const bool scrollable : {false, true}) {
        SCOPED_TRACE(scrollable ? "scrollable" : "not scrollable");
        engine.clear();
        GUIObject box = element("list", GUIObjectType::VerticalScrollBox, 0, 0);
        box.isScrollable = scrollable;
        box.scrollbox_height = 2000;
        GUIObject inside = element("inside", GUIObjectType::Label, 100, 30);
        inside.scrollbox_parent = "list";
        show({box, inside});
        ASSERT_EQ(drawn("inside").size(), 1u);
        const float restY = drawn("inside")[0].rect.y;
        // A finger drags 300 pixels up over the box, then the wheel turns a notch.
        engine.input().pointerPressed({500, 700});
        frame();
        // Six steps of 50 pixels, one a frame, make the 300; the scrollable check asks for more
        // than 250 of them.
        for (int y = 650; y >= 400; y -= 50) {
            engine.input().pointerMoved({500, static_cast<float>(y)});
            frame();
        }
        const float draggedY = drawn("inside")[0].rect.y;
        engine.input().pointerReleased({500, 400});
        frames(40);  // any glide done
        engine.input().scrolled(-1);
        frame();
        const float endY = drawn("inside")[0].rect.y;
        if (scrollable) {
            EXPECT_LT(draggedY, restY - 250) << "the content went up with the finger";
        } else {
            EXPECT_EQ(draggedY, restY);
            EXPECT_EQ(endY, restY);
            EXPECT_EQ(at("list").scrollPositionY, (fw::Vec2{0, 0}));
        }
    }
}

TEST_F(LayoutScreen, ASkinGivenInTheSceneFileStylesTheElementsThatLeaveItOpen) {
    const std::filesystem::path assets = scratchFolder("defaultgui");
    std::filesystem::create_directories(assets / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(assets / "build.json") << R"({"scenes": ["skinned"]})";
    std::ofstream(assets / "scenes" / "skinned.scene") << R"({"objects": [{"name": "menu", "components": [
        {"type": "DefaultGUI", "skin": {"button": {"font": "Fonts/sketch", "fontSize": 44},
                                        "label": {"fontSize": 20}},
         "scene_objects": [
           {"name": "go", "type": "Button", "width": 200, "height": 60, "text": "Go"},
           {"name": "sized", "type": "Button", "width": 200, "height": 60, "text": "Sized", "fontSize": 30},
           {"name": "words", "type": "Label", "width": 200, "height": 60, "text": "Words"}]}]}]})";
    // The scene file names its component types by text, so they are registered here before it is
    // loaded. This test does not use show, so screen and controller stay null and at cannot be
    // called.
    fw::ComponentRegistry registry;
    fw::registerGuiComponents(registry);
    registerDefaultGUIComponents(registry);
    fw::SceneFiles files(assets, registry);
    engine.setSceneSource(&files);
    ASSERT_TRUE(engine.loadSceneNow("skinned"));
    frame();
    frame();
    ASSERT_EQ(drawn("Go").size(), 1u);
    EXPECT_EQ(drawn("Go")[0].font, "Fonts/sketch");
    // The skin's size is drawn unscaled: 44 stays 44 and the label's 20 stays 20. The element's
    // own 30 is in units and becomes 60.
    EXPECT_EQ(drawn("Go")[0].fontSize, 44);
    ASSERT_EQ(drawn("Sized").size(), 1u);
    EXPECT_EQ(drawn("Sized")[0].font, "Fonts/sketch") << "the skin's font, the element's own size";
    EXPECT_EQ(drawn("Sized")[0].fontSize, std::floor(1920.0f / 960 * 30));
    ASSERT_EQ(drawn("Words").size(), 1u);
    EXPECT_EQ(drawn("Words")[0].fontSize, 20);
    // files and registry are locals, so the objects are cleared and the source detached before the
    // two are destroyed.
    engine.clear();
    engine.setSceneSource(nullptr);
}

TEST_F(LayoutScreen, ButtonsAndClickableElementsReportToTheController) {
    GUIObject button = element("play", GUIObjectType::Button, 100, 50);
    GUIObject banner = element("banner", GUIObjectType::Box, 100, 50);
    banner.clickable = true;
    // In pixels the banner covers x 0 to 200 and y 200 to 300, clear of the play button, which
    // ends at y 100.
    banner.offy = 100;
    show({button, banner});
    controller->events.clear();
    engine.input().pointerPressed({100, 50});
    frame();
    engine.input().pointerReleased({100, 50});
    frame();
    engine.input().pointerPressed({100, 250});
    frame();
    engine.input().pointerReleased({100, 250});
    frame();
    // The edge is not inside for a clickable element.
    engine.input().pointerPressed({0, 200});
    frame();
    engine.input().pointerReleased({0, 200});
    frame();
    // Three presses give two lines: the one at 0, 200, the banner's very corner, adds none.
    EXPECT_EQ(controller->events, (std::vector<std::string>{"menu:play:0", "aux menu:banner"}));
    // The object name is looked up first, then the element name. The result is the live element
    // itself; an unknown name in either place gives null.
    EXPECT_EQ(controller->findGUIObject("menu", "banner"), &at("banner"));
    EXPECT_EQ(controller->findGUIObject("menu", "nothing"), nullptr);
    EXPECT_EQ(controller->findGUIObject("nobody", "banner"), nullptr);
    // A controller that is gone hears nothing, and the screen goes on.
    controller->destroy();
    frame();
    engine.input().pointerPressed({100, 50});
    frame();
    engine.input().pointerReleased({100, 50});
    frame();
    EXPECT_EQ(at("play").gui_controller.get(), nullptr);
}

TEST_F(LayoutScreen, TheGameControllerLogsClicks) {
    fw::GameObject& o = engine.createObject("about");
    MenuController& menu = o.addComponent<MenuController>();
    // Called directly with no screen behind it; the log line joins both names with a ! and leaves
    // the index out.
    menu.OnClickListener("about", "back", 0);
    EXPECT_EQ(engine.log().lines().back().text, "about!back");
}

TEST_F(LayoutScreen, ElementOperations) {
    show({element("e", GUIObjectType::Label, 100, 50)});
    GUIObject& e = at("e");
    // Takes the centre in pixels: a 200 x 100 element around 500, 500 has its corner at 400, 450.
    e.setPosition(500, 500);
    EXPECT_EQ(e.getRect(), (fw::Rect{400, 450, 200, 100}));
    // Keeps the bottom edge at 550, so the top moves to 550 - 40 = 510; setRectHeight below keeps
    // the top instead.
    e.setRectHeightBottom(40);
    EXPECT_EQ(e.getRect(), (fw::Rect{400, 510, 200, 40}));
    e.setRectHeight(80);
    EXPECT_EQ(e.getRect(), (fw::Rect{400, 510, 200, 80}));
    e.setFontSize(15);
    EXPECT_FLOAT_EQ(e.style.fontSize, 30);
    e.setColor({1, 0, 0, 1});
    frame();
    ASSERT_EQ(drawn("e").size(), 1u);
    EXPECT_EQ(drawn("e")[0].color, (fw::Color{1, 0, 0, 1}));

    // Gives the clone something to leave behind: it takes the name and width but comes without the
    // array, its items, the scroll position and draw_in_color.
    e.isArray = true;
    e.array_data.push_back({});
    e.scrollPositionY = {0, 5};
    const GUIObject copy = e.clone();
    EXPECT_EQ(copy.name, "e");
    EXPECT_EQ(copy.width, 100);
    EXPECT_FALSE(copy.isArray);
    EXPECT_TRUE(copy.array_data.empty());
    EXPECT_EQ(copy.scrollPositionY, (fw::Vec2{0, 0}));
    EXPECT_FALSE(copy.draw_in_color);
}

TEST(LayoutNumbers, GroupsOfThree) {
    // Only digits before the point are grouped, from the right, and the sign is not counted, so
    // -100 gets no comma. A text with two points and an empty one come back unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"0", "0"},           {"999", "999"},   {"1000", "1,000"},
                 {"-1000", "-1,000"},  {"-100", "-100"}, {"1234567.891", "1,234,567.891"},
                 {"12.5.6", "12.5.6"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(DefaultGUI::formatNumber(c.in), c.out) << c.in;
}

}  // namespace
