// The engine keeps the list of components to call from one phase to the next while the tree stands
// still: every kind of change to the tree must show in the very next phase.

#include "engine/core/Engine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes "name.phase" into a shared journal.
class Journal : public fw::Component {
public:
    Journal(std::vector<std::string>* out, std::string name) : out_(out), name_(std::move(name)) {}
    void start() override { out_->push_back(name_ + ".start"); }
    void update() override {
        out_->push_back(name_ + ".update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { out_->push_back(name_ + ".late"); }
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* out_;
    std::string name_;
};

class CallListTest : public ::testing::Test {
protected:
    Journal& add(fw::GameObject& o, const std::string& name) {
        return o.addComponent<Journal>(&journal, name);
    }
    std::vector<std::string> frame() {
        journal.clear();
        engine.frame(0.02);
        return journal;
    }
    fw::Engine engine;
    std::vector<std::string> journal;
};

using Calls = std::vector<std::string>;

TEST_F(CallListTest, EveryChangeToTheTreeShowsInTheNextPhase) {
    fw::GameObject& a = engine.createObject("a");
    fw::GameObject& b = engine.createObject("b");
    Journal& ja = add(a, "a");
    Journal& jb = add(b, "b");
    EXPECT_EQ(frame(), (Calls{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
    EXPECT_EQ(frame(), (Calls{"a.update", "b.update", "a.late", "b.late"})) << "nothing changed";

    jb.setEnabled(false);
    EXPECT_EQ(frame(), (Calls{"a.update", "a.late"}));
    jb.setEnabled(true);
    EXPECT_EQ(frame(), (Calls{"a.update", "b.update", "a.late", "b.late"}));

    // Changes made by a call take effect within the same frame.
    ja.onUpdate = [&] { b.setActive(false); };
    EXPECT_EQ(frame(), (Calls{"a.update", "a.late"}));
    ja.onUpdate = [&] { b.setActive(true); };
    EXPECT_EQ(frame(), (Calls{"a.update", "a.late", "b.late"})) << "shown after its update was due";
    ja.onUpdate = nullptr;

    b.setParent(&a);  // now a child of a: still after a in scene order
    fw::GameObject& c = engine.createObject("c");
    add(c, "c");
    EXPECT_EQ(frame(), (Calls{"c.start", "a.update", "b.update", "c.update", "a.late", "b.late", "c.late"}));
    c.setParent(&a);  // last among a's children, after b
    a.setParent(nullptr);
    EXPECT_EQ(frame(), (Calls{"a.update", "b.update", "c.update", "a.late", "b.late", "c.late"}));

    jb.destroy();
    EXPECT_EQ(frame(), (Calls{"a.update", "c.update", "a.late", "c.late"}));
    c.destroy();
    EXPECT_EQ(frame(), (Calls{"a.update", "a.late"}));
    Journal& later = add(a, "a2");
    EXPECT_EQ(frame(), (Calls{"a2.start", "a.update", "a2.update", "a.late", "a2.late"}));
    later.setEnabled(false);
    ja.onUpdate = [&] { later.setEnabled(true); };
    EXPECT_EQ(frame(), (Calls{"a.update", "a.late", "a2.late"}));
}

}  // namespace
