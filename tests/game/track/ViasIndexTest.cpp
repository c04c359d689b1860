// The grid registry: keys, replacement, pieces that are gone, and who is told what when a vehicle
// moves from cell to cell.

#include "TrackFixture.hpp"

#include "game/track/Road.hpp"

namespace {

// Registers rails and roads in the grid index, looks cells up for a vehicle, and compares both the
// piece returned and the enter and exit calls made on the way. JournalRoad and JournalRail write
// those calls into one shared journal, so their order across pieces can be checked. The caller
// passes in the piece it was on before, and the index compares it with the one it finds to decide
// whom to tell.
class JournalRoad : public Road {
public:
    // The journal is borrowed, so it must outlive the road. Here the test fixture holds it.
    explicit JournalRoad(std::vector<std::string>* journal) : journal_(journal) {}
    void OnTriggerEnterNew(fw::GameObject& other) override {
        journal_->push_back(gameObject().name() + ".enter(" + other.name() + ")");
    }
    void OnTriggerExitNew(fw::GameObject& other) override {
        journal_->push_back(gameObject().name() + ".exit(" + other.name() + ")");
    }

private:
    std::vector<std::string>* journal_;
};

class ViasIndexTest : public TrackTest {
protected:
    JournalRail& rail(const std::string& name) {
        return engine.createObject(name).addComponent<JournalRail>(&journal);
    }
    // Empties the journal as it reads it, so calls from one lookup do not leak into the next
    // check.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    ViasIndex& index = ViasIndex::getInstance();
};

TEST_F(ViasIndexTest, KeysAreWrittenInPlainDecimalWithTheirKindsPrefix) {
    // A rail key has three numbers, with the level in the middle, and a road key has two. Minus
    // signs are kept and underscores part the numbers, so neighbouring cells cannot run together.
    EXPECT_EQ(ViasIndex::viaKey(-1, 0, 3), "via_-1_0_3");
    EXPECT_EQ(ViasIndex::viaKey(12, -2, -340), "via_12_-2_-340");
    EXPECT_EQ(ViasIndex::roadKey(0, 0), "road_0_0");
    EXPECT_EQ(ViasIndex::roadKey(-7, 25), "road_-7_25");
}

TEST_F(ViasIndexTest, NothingIsFoundBeforeTheFirstRegistration) {
    fw::GameObject& car = engine.createObject("car");
    // The table does not exist until something is registered, and both lookups have to answer null
    // in that state.
    EXPECT_EQ(index.vias_index, nullptr);
    EXPECT_EQ(index.checkViaIndex(0, 0, 0, car, nullptr), nullptr);
    EXPECT_EQ(index.checkRoadIndex(0, 0, car, nullptr), nullptr);
}

TEST_F(ViasIndexTest, RailAndRoadCellsShareTheTableWithoutColliding) {
    JournalRail& a = rail("A");
    JournalRoad& road = engine.createObject("R").addComponent<JournalRoad>(&journal);
    fw::GameObject& axle = engine.createObject("axle");
    index.addViaIndex(0, 0, 0, &a);
    index.addRoadIndex(0, 0, &road);

    EXPECT_EQ(index.checkViaIndex(0, 0, 0, axle, nullptr), &a);
    EXPECT_EQ(index.checkRoadIndex(0, 0, axle, nullptr), &road);
    EXPECT_EQ(index.checkViaIndex(0, 1, 0, axle, nullptr), nullptr) << "rail cells have a level";
    // Both cells are at 0, 0 and the prefix alone keeps them apart. The lookup at level 1 found
    // nothing and so left no entry.
    EXPECT_EQ(take(), (std::vector<std::string>{"A.enter(axle)", "R.enter(axle)"}));
}

TEST_F(ViasIndexTest, ALaterRegistrationReplacesTheEarlierPiece) {
    JournalRail& a = rail("A");
    JournalRail& b = rail("B");
    fw::GameObject& bogie = engine.createObject("bogie");
    index.addViaIndex(2, 0, 1, &a);
    index.addViaIndex(2, 0, 1, &b);
    EXPECT_EQ(index.checkViaIndex(2, 0, 1, bogie, nullptr), &b);
    // A was replaced before any vehicle stood on it, so it hears nothing, and registering makes no
    // calls by itself.
    EXPECT_EQ(take(), std::vector<std::string>{"B.enter(bogie)"});
}

TEST_F(ViasIndexTest, APieceThatIsGoneReadsAsAbsent) {
    JournalRail& a = rail("A");
    fw::GameObject& bogie = engine.createObject("bogie");
    index.addViaIndex(0, 0, 0, &a);
    a.gameObject().destroy();
    frame();  // removed at the end of the frame

    // Nothing here takes the key out of the index, so the lookup itself must notice that the piece
    // is gone, return null and make no call on it.
    EXPECT_EQ(index.checkViaIndex(0, 0, 0, bogie, nullptr), nullptr);
    EXPECT_TRUE(take().empty());

    // The next level's piece takes the key over.
    JournalRail& b = rail("B");
    index.addViaIndex(0, 0, 0, &b);
    EXPECT_EQ(index.checkViaIndex(0, 0, 0, bogie, nullptr), &b);
}

TEST_F(ViasIndexTest, EnterAndLeaveNotifications) {
    JournalRail& a = rail("A");
    JournalRail& b = rail("B");
    fw::GameObject& bogie = engine.createObject("bogie");
    index.addViaIndex(0, 0, 0, &a);
    index.addViaIndex(1, 0, 0, &a);  // a piece over two cells
    index.addViaIndex(2, 0, 0, &b);

    // Each row supplies its own old piece, as a vehicle would from its last lookup. A call is made
    // only when a piece is found and differs from the old one, with the exit ahead of the enter.
    struct Case {
        const char* what;
        int x;
        Railway* old;
        Railway* found;
        std::vector<std::string> calls;
    } cases[] = {
        {"onto a piece from none", 0, nullptr, &a, {"A.enter(bogie)"}},
        {"within the same piece", 1, &a, &a, {}},
        {"from piece to piece", 2, &a, &b, {"A.exit(bogie)", "B.enter(bogie)"}},
        {"from a piece to nothing: the piece left is never told", 3, &b, nullptr, {}},
        {"from nothing back onto a piece", 2, nullptr, &b, {"B.enter(bogie)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.checkViaIndex(c.x, 0, 0, bogie, c.old), c.found) << c.what;
        EXPECT_EQ(take(), c.calls) << c.what;
    }
}

TEST_F(ViasIndexTest, RoadsFollowTheSameProtocol) {
    JournalRoad& a = engine.createObject("A").addComponent<JournalRoad>(&journal);
    JournalRoad& b = engine.createObject("B").addComponent<JournalRoad>(&journal);
    fw::GameObject& axle = engine.createObject("axle");
    index.addRoadIndex(0, 0, &a);
    index.addRoadIndex(0, 1, &b);

    EXPECT_EQ(index.checkRoadIndex(0, 0, axle, nullptr), &a);
    EXPECT_EQ(index.checkRoadIndex(0, 0, axle, &a), &a);
    EXPECT_EQ(index.checkRoadIndex(0, 1, axle, &a), &b);
    EXPECT_EQ(index.checkRoadIndex(0, 2, axle, &b), nullptr);
    // Four lookups give three entries: the first enters A, the second stays on A silently, the
    // third leaves A for B, and the fourth finds nothing, so B gets no exit.
    EXPECT_EQ(take(), (std::vector<std::string>{"A.enter(axle)", "A.exit(axle)", "B.enter(axle)"}));
}

}  // namespace
