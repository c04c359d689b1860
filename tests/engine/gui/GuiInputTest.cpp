// Who a press belongs to, and when a button answers: released over it, once; on top first; the modal
// window before everything; under the GUI transform and through scroll views as drawn.

#include "GuiFixture.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using fw::Gui;
using fw::Rect;
using fw::Vec2;

// Feeds pointer and wheel events to an engine with a Gui, then reads the buttons' answers and the
// draw list of the last pass. One lambda serves for both, since the call that draws a control also
// returns whether it was clicked. Tests that press draw a frame first, so the controls are on
// screen when the press arrives. Higher depths are drawn first, which leaves the lowest depth on
// top and first in line for a press. The lambdas hold test locals by reference, so no frame may
// run once those locals are gone.
TEST_F(GuiFixture, AButtonAnswersOnceWhenItsPressIsReleasedOverIt) {
    const Rect rect{100, 100, 200, 50};
    struct Case {
        const char* what;
        Vec2 pressAt, releaseAt;
        // How often button returns true over the whole press, hold and release.
        int answers;
    };
    // The rect covers x 100 to 300 and y 100 to 150 without its far edges: a release at y 140
    // hits, one at y 150 misses.
    const Case cases[] = {
        {"pressed and released inside", {150, 120}, {250, 140}, 1},
        {"pressed inside, released outside", {150, 120}, {350, 120}, 0},
        {"pressed outside, released inside", {50, 50}, {150, 120}, 0},
        {"pressed inside, released on the bottom edge (outside)", {150, 120}, {150, 150}, 0},
    };
    for (const Case& c : cases) {
        int answers = 0;
        GuiDrawer& d = drawer([&](Gui& g) { answers += g.button(rect, "OK") ? 1 : 0; });
        frame();  // the button is on screen before the press
        press(c.pressAt);
        for (int i = 0; i < 3; ++i) frame();  // held
        EXPECT_EQ(answers, 0) << c.what << ": nothing while held";
        release(c.releaseAt);
        // Extra frames, so that a click answered again later would show as 2.
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(answers, c.answers) << c.what;
        // The lambda refers to this iteration's answers, so the drawer has to be gone before the
        // next one begins; the frame below carries out the removal.
        d.gameObject().destroy();
        frame();
    }
}

TEST_F(GuiFixture, APressAndReleaseInOneFrameIsAClick) {
    int answers = 0;
    drawer([&](Gui& g) { answers += g.button({0, 0, 100, 100}, "OK") ? 1 : 0; });
    frame();
    // Both events come before the frame, so a button state sampled once a frame would read as up
    // and miss the click. The press and the release have to be remembered as events.
    engine.input().pointerPressed({50, 50});
    engine.input().pointerReleased({50, 50});
    frame();
    frame();
    EXPECT_EQ(answers, 1);
}

TEST_F(GuiFixture, ThePressGoesToWhatIsOnTop) {
    const Rect shared{100, 100, 100, 100};
    std::vector<std::string> answered;
    // Depth 5 is drawn first, so depth 0 is over it; within one component the later button is on top.
    drawer(
        [&](Gui& g) {
            if (g.button(shared, "deep")) answered.push_back("deep");
        },
        5, "deep");
    drawer(
        [&](Gui& g) {
            if (g.button(shared, "first")) answered.push_back("first");
            if (g.button(shared, "second")) answered.push_back("second");
        },
        0, "top");
    frame();
    ASSERT_EQ(items(fw::GuiItemKind::Button).size(), 3u);
    EXPECT_EQ(gui.drawList().items[0].text, "deep") << "higher depth drawn first";
    EXPECT_EQ(gui.drawList().items[0].depth, 5);

    // (150, 150) lies in all three buttons, so only the drawing order can choose the one that
    // answers.
    press({150, 150});
    release({150, 150});
    EXPECT_EQ(answered, std::vector<std::string>{"second"});
}

TEST_F(GuiFixture, ADisabledControlLetsThePressThroughAndDoesNotAnswer) {
    int below = 0, above = 0;
    drawer([&](Gui& g) {
        below += g.button({0, 0, 100, 100}, "below") ? 1 : 0;
        g.enabled = false;
        above += g.button({0, 0, 100, 100}, "above") ? 1 : 0;
        g.enabled = true;
    });
    frame();
    press({50, 50});
    release({50, 50});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);
    const auto buttons = items(fw::GuiItemKind::Button);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(buttons[1].enabled);
    EXPECT_FLOAT_EQ(buttons[1].color.a, 0.5f) << "disabled controls are drawn at half opacity";
}

TEST_F(GuiFixture, TheModalWindowTakesThePress) {
    bool showWindow = true;
    int under = 0, beside = 0, inside = 0;
    drawer(
        [&](Gui& g) {
            under += g.button({100, 100, 100, 100}, "under") ? 1 : 0;
            beside += g.button({600, 100, 100, 100}, "beside") ? 1 : 0;
            if (showWindow) {
                g.modalWindow(0, {50, 50, 300, 300}, [&](int) {
                    // Window coordinates: (60, 60) here is (110, 110) on the screen.
                    inside += g.button({60, 60, 40, 40}, "yes") ? 1 : 0;
                });
            }
        },
        0);
    // A component drawn after the one that opened the window, over it: still below the window.
    int later = 0;
    // Depth -10 comes after depth 0, and the rect lies inside the window's 50 to 350. By drawing
    // order alone this button would win the press.
    drawer([&](Gui& g) { later += g.button({150, 250, 50, 50}, "later") ? 1 : 0; }, -10, "later");
    frame();

    const auto windows = items(fw::GuiItemKind::Window);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(gui.drawList().items.back().text, "yes") << "the window is drawn over everything";

    // (120, 120) is over "under" and also over "yes", which covers 110 to 150 on the screen. (650,
    // 150) is outside the window, over "beside". (160, 260) is inside the window, over "later".
    for (Vec2 at : {Vec2{120, 120}, Vec2{650, 150}, Vec2{160, 260}}) {
        press(at);
        release(at);
    }
    EXPECT_EQ(inside, 1) << "the window's own button";
    EXPECT_EQ(under, 0) << "covered by the window";
    EXPECT_EQ(beside, 0) << "nothing outside a modal window reacts";
    EXPECT_EQ(later, 0) << "a lower depth is still under the window";

    // The window exists only in passes that call modalWindow, so clearing the flag closes it. The
    // frame below draws once without it before the next press.
    showWindow = false;
    frame();
    press({650, 150});
    release({650, 150});
    EXPECT_EQ(beside, 1) << "once the window is gone";
}

TEST_F(GuiFixture, TheTransformScalesLayoutAndInput) {
    int answers = 0;
    drawer([&](Gui& g) {
        g.matrix = glm::scale(fw::Mat4(1.0f), fw::Vec3(2, 2, 1));
        fw::GuiStyle style = fw::GuiStyle::label();
        style.fontSize = 15;
        g.label({10, 20, 100, 50}, "scaled", &style);
        answers += g.button({100, 40, 50, 20}, "hit") ? 1 : 0;
    });
    frame();
    const auto labels = items(fw::GuiItemKind::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].rect, (Rect{20, 40, 200, 100}));
    EXPECT_EQ(labels[0].local, (Rect{10, 20, 100, 50}));
    // Only the product is fixed here: 15 from the style times 2 from the matrix.
    EXPECT_FLOAT_EQ(labels[0].fontSize * labels[0].scale, 30);
    EXPECT_EQ(items(fw::GuiItemKind::Button)[0].rect, (Rect{200, 80, 100, 40}));

    press({110, 45});  // where the button would be without the scale
    release({110, 45});
    EXPECT_EQ(answers, 0);
    // The scaled button covers x 200 to 300 and y 80 to 120. One that was moved but not enlarged
    // would end at (250, 100) and miss this point.
    press({290, 110});
    release({290, 110});
    EXPECT_EQ(answers, 1);
    // Each component starts its pass with the identity.
    drawer([&](Gui& g) { EXPECT_EQ(g.matrix, fw::Mat4(1.0f)); }, -1, "next");
    frame();
}

TEST_F(GuiFixture, AScrollViewClipsWhatItShowsAndWhatCanBePressed) {
    Vec2 scroll{0, 50};
    int hidden = 0, shown = 0;
    drawer([&](Gui& g) {
        // Takes the old offset and returns the new one, so the caller has to store the result for
        // the wheel to have a lasting effect. With an offset of 50, content at y 60 is drawn at
        // 100 + 60 - 50 = 110.
        scroll = g.beginScrollView({100, 100, 200, 100}, scroll, {0, 0, 180, 400});
        hidden += g.button({0, 0, 180, 40}, "scrolled away") ? 1 : 0;  // screen y 50..90
        shown += g.button({0, 60, 180, 40}, "in view") ? 1 : 0;        // screen y 110..150
        g.endScrollView();
        g.label({0, 0, 50, 50}, "after");
    });
    frame();
    const auto buttons = items(fw::GuiItemKind::Button);
    ASSERT_EQ(buttons.size(), 2u);
    // The rect is recorded whole with the clip beside it, and visibleRect is where the two
    // overlap. Here y 50 to 90 against a view of 100 to 200 leaves nothing.
    EXPECT_EQ(buttons[0].rect, (Rect{100, 50, 180, 40}));
    ASSERT_TRUE(buttons[0].clipped);
    EXPECT_EQ(buttons[0].clip, (Rect{100, 100, 200, 100}));
    EXPECT_EQ(buttons[0].visibleRect().height, 0) << "wholly outside the view";
    EXPECT_EQ(buttons[1].visibleRect(), (Rect{100, 110, 180, 40}));
    EXPECT_FALSE(items(fw::GuiItemKind::Label)[0].clipped) << "the view ends at endScrollView";
    EXPECT_EQ(items(fw::GuiItemKind::ScrollBar).size(), 1u) << "content taller than the view";

    press({150, 70});  // over the scrolled-away button, outside the view
    release({150, 70});
    press({150, 120});
    release({150, 120});
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(shown, 1);

    // The wheel scrolls, and never past the content: 400 high through 100 leaves 300.
    engine.input().pointerMoved({150, 150});
    // The size of one step is not fixed here. Twenty of them only have to cover the 250 from the
    // starting offset to the end and then the 300 back, so 15 or more each will do.
    for (int i = 0; i < 20; ++i) {
        engine.input().scrolled(-1);
        frame();
    }
    EXPECT_FLOAT_EQ(scroll.y, 300);
    for (int i = 0; i < 20; ++i) {
        engine.input().scrolled(1);
        frame();
    }
    EXPECT_FLOAT_EQ(scroll.y, 0);
}

TEST_F(GuiFixture, ColourAndDepthAreRecordedAndResetForEachComponent) {
    drawer(
        [&](Gui& g) {
            g.color = {1, 0.5f, 0, 0.25f};
            fw::GuiStyle style = fw::GuiStyle::label();
            style.textColor = {0.5f, 1, 1, 1};
            g.label({0, 0, 10, 10}, "tinted", &style);
            // In this pass only the depth recorded on later items changes, from -5 to 3. The
            // drawing order is already settled, and the component moves ahead of "second" in the
            // next pass.
            g.setDepth(3);
            g.fill({0, 0, 10, 10}, {0, 0, 1, 0.5f});
        },
        -5, "first");
    drawer([&](Gui& g) { g.label({0, 0, 10, 10}, "plain"); }, -1, "second");
    frame();
    const auto& list = gui.drawList().items;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, "plain") << "depth -1 before -5";
    EXPECT_EQ(list[0].color, (fw::Color{1, 1, 1, 1})) << "the colour set by another component does not leak";
    EXPECT_EQ(list[1].color, (fw::Color{0.5f, 0.5f, 0, 0.25f})) << "GUI colour times text colour";
    EXPECT_EQ(list[1].depth, -5);
    EXPECT_EQ(list[2].kind, fw::GuiItemKind::Fill);
    // Multiplied channel by channel: blue is 0 * 1 = 0 and alpha is 0.25 * 0.5 = 0.125, so a tint
    // without blue turns the blue fill black.
    EXPECT_EQ(list[2].imageColor, (fw::Color{0, 0, 0, 0.125f}));
    EXPECT_EQ(list[2].depth, 3);
    frame();
    EXPECT_EQ(gui.drawList().items[0].text, "tinted") << "depth 3 is drawn first from the next pass on";
    // "plain" now comes after the component that set the tint, so a colour carried over between
    // components would show here.
    EXPECT_EQ(gui.drawList().items[2].color, (fw::Color{1, 1, 1, 1})) << "each component starts opaque white";
}

TEST_F(GuiFixture, AScreensSkinStylesItsControlsAndEndsWithIt) {
    drawer(
        [&](Gui& g) {
            // The skin is changed in place and not put back. "default" has depth -1 and draws
            // afterwards, so a change that outlived its component would show in its label.
            g.skin.label.alignment = fw::TextAnchor::LowerRight;
            g.skin.label.fontSize = 30;
            g.label({0, 0, 10, 10}, "skinned");
        },
        0, "skinned");
    drawer([&](Gui& g) { g.label({0, 0, 10, 10}, "default"); }, -1, "default");
    frame();
    const auto labels = items(fw::GuiItemKind::Label);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].alignment, fw::TextAnchor::LowerRight);
    EXPECT_EQ(labels[0].fontSize, 30);
    EXPECT_EQ(labels[1].alignment, fw::TextAnchor::UpperLeft);
    EXPECT_EQ(labels[1].fontSize, gui.defaultFontSize);
}

}  // namespace
