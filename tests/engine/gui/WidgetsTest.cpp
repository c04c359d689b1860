// The retained widgets, driven as a player drives them: pointer presses in the GUI pass, and keys
// through the focus.

#include "GuiFixture.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiDropdown.hpp"
#include "engine/gui/UiFocus.hpp"
#include "engine/gui/UiPanel.hpp"
#include "engine/gui/UiText.hpp"

namespace {

using fw::Rect;

// Adds to the fixture a way to build widgets and two gestures. Both gestures end with a release,
// so no button or key stays held into the next step.
class WidgetsTest : public GuiFixture {
protected:
    template <class T>
    T& widget(const std::string& name, Rect rect, fw::GameObject* parent = nullptr) {
        fw::GameObject& object = engine.createObject(name);
        // The child takes on its parent's position. Keeping the world position would hold a new
        // object where it was created, and a panel that had already been moved would not carry it
        // along.
        if (parent) object.setParent(parent, /*keepWorld=*/false);
        T& w = object.addComponent<T>();
        w.rect = rect;
        return w;
    }
    void tap(fw::Vec2 at) {
        press(at);
        release(at);
    }
    void key(const char* name) {
        // Down for one frame and up for the next, so that two calls with the same name count as
        // two presses.
        engine.input().keyPressed(name);
        frame();
        engine.input().keyReleased(name);
        frame();
    }
};

TEST_F(WidgetsTest, AButtonInAMovedPanelCallsItsHandlersInOrder) {
    auto& panel = widget<fw::UiPanel>("settings", {0, 0, 400, 300});
    panel.gameObject().setPosition({200, 100, 0});
    auto& back = widget<fw::UiButton>("back", {20, 20, 100, 50}, &panel.gameObject());
    back.text = "BACK";
    std::vector<int> calls;
    back.addClickHandler([&] { calls.push_back(1); });
    back.addClickHandler([&] { calls.push_back(2); });
    frame();

    const auto buttons = items(fw::GuiItemKind::Button);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].rect, (Rect{220, 120, 100, 50})) << "the panel's position moves its children";
    EXPECT_EQ(buttons[0].text, "BACK");
    const auto fills = items(fw::GuiItemKind::Fill);
    ASSERT_EQ(fills.size(), 2u) << "a panel and a button without pictures are plain fills";
    EXPECT_EQ(gui.drawList().items[0].rect, (Rect{200, 100, 400, 300})) << "the panel under its children";
    EXPECT_EQ(fills[1].rect, (Rect{220, 120, 100, 50}));

    // Inside the button's own rectangle (20 to 120 across, 20 to 70 down) but outside the panel,
    // which starts at (200, 100). The next tap is inside the moved button, at 220 to 320 and 120
    // to 170.
    tap({50, 50});  // where the button would be without its panel
    EXPECT_TRUE(calls.empty());
    tap({250, 140});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    back.interactable = false;
    frame();
    tap({250, 140});
    EXPECT_EQ(calls.size(), 2u) << "not interactable: no clicks";
    // A button that is not interactable is still in the draw list, marked as not enabled, so it
    // can be shown differently.
    EXPECT_FALSE(items(fw::GuiItemKind::Button)[0].enabled);

    panel.gameObject().setActive(false);
    frame();
    EXPECT_TRUE(gui.drawList().items.empty()) << "hiding the panel hides what it holds";
}

TEST_F(WidgetsTest, ADropDownListOpensChoosesAndCloses) {
    auto& caption = widget<fw::UiText>("Label", {0, 0, 200, 40});
    auto& list = widget<fw::UiDropdown>("dropDownLanguage", {100, 100, 200, 40});
    list.setOptions({"English", "Español", "日本語"});
    list.captionText = &caption.gameObject();
    std::vector<int> chosen;
    list.addValueHandler([&](int v) { chosen.push_back(v); });
    // The caption is filled in while frames run, so a frame comes before each look at its text.
    frame();
    EXPECT_EQ(caption.text, "English");
    EXPECT_FALSE(list.isOpen());

    tap({150, 120});
    ASSERT_TRUE(list.isOpen());
    frame();
    EXPECT_EQ(items(fw::GuiItemKind::Window).size(), 1u);
    std::vector<std::string> shown;
    for (const auto& b : items(fw::GuiItemKind::Button))
        if (!b.text.empty()) shown.push_back(b.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"English", "Español", "日本語"}));
    // Options are as tall as the closed list and stack below it: option i starts at 100 + 40 * (i
    // + 1), which is 220 for the third. The tap at y = 230 falls inside it.
    EXPECT_EQ(list.optionRect(2), (Rect{100, 220, 200, 40}));

    tap({150, 230});  // the third option
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.value, 2);
    EXPECT_EQ(chosen, std::vector<int>{2});
    frame();
    EXPECT_EQ(caption.text, "日本語");

    tap({150, 120});
    ASSERT_TRUE(list.isOpen());
    tap({900, 600});  // beside the list: closes, chooses nothing
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(chosen, std::vector<int>{2});

    // Goes from 2 to 0 in silence. Had this not taken effect, the setValue(0) that follows would
    // be a change and would call the handler.
    list.setValueWithoutNotify(0);
    list.setValue(0);  // no change, no call
    EXPECT_EQ(chosen, std::vector<int>{2});
}

// Start, options and exit stand in a column at x = 500; credits stands to the right, level with
// options. The key presses below follow from this layout.
TEST_F(WidgetsTest, TheFocusMovesByKeysAndTheConfirmKeyClicks) {
    auto& focus = engine.createObject("EventSystem").addComponent<fw::UiFocus>();
    std::vector<std::string> clicks;
    const auto button = [&](const std::string& name, Rect r) -> fw::UiButton& {
        auto& b = widget<fw::UiButton>(name, r);
        // The name is captured by value, since the parameter may refer to a temporary string that
        // is gone by the time of the click.
        b.addClickHandler([&clicks, name] { clicks.push_back(name); });
        return b;
    };
    auto& start = button("start", {500, 100, 200, 60});
    button("options", {500, 200, 200, 60});
    auto& exit = button("exit", {500, 300, 200, 60});
    button("credits", {900, 200, 200, 60});
    focus.firstSelected = &start.gameObject();
    frame();
    EXPECT_EQ(focus.selected(), &start.gameObject());
    const auto frames = [&] {
        int n = 0;
        // The start button, (500, 100, 200, 60), grown by 4 on each side. A fill of exactly this
        // size is its highlight frame and not the button itself.
        for (const auto& f : items(fw::GuiItemKind::Fill)) n += f.rect == Rect{496, 96, 208, 68} ? 1 : 0;
        return n;
    };
    EXPECT_EQ(frames(), 1) << "the focused one is drawn on a highlight frame";

    key("down");
    EXPECT_EQ(frames(), 0) << "the frame moves with the focus";
    key("down");
    EXPECT_EQ(focus.selected(), &exit.gameObject());
    key("down");  // nothing further down
    EXPECT_EQ(focus.selected(), &exit.gameObject());
    // Up from exit leads to options, and credits is on the same row to its right.
    key("up");
    key("right");
    EXPECT_EQ(focus.selected()->name(), "credits");
    key("return");
    EXPECT_EQ(clicks, std::vector<std::string>{"credits"});

    exit.interactable = false;
    // Back to options. Exit would be next below, and nothing lies beyond it, so the focus stays
    // where it is.
    key("left");
    key("down");
    EXPECT_EQ(focus.selected()->name(), "options") << "a button that is not interactable is skipped";
}

}  // namespace
