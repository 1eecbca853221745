// Enter-frame events reach every listening object on the stage, once a frame, in tree order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace platform;

namespace {

// Builds stage > [a > a1, b > b1] and logs in heard the name of each object whose listener runs.
// The listeners capture this, so a Tree must stay where it was built.
struct Tree {
    StagePtr stage = std::make_shared<Stage>(800, 480);
    SpritePtr a = std::make_shared<Sprite>();
    SpritePtr b = std::make_shared<Sprite>();
    QuadPtr a1 = std::make_shared<Quad>(1, 1);
    QuadPtr b1 = std::make_shared<Quad>(1, 1);
    std::vector<std::string> heard;

    Tree() {
        a->setName("a");
        b->setName("b");
        a1->setName("a1");
        b1->setName("b1");
        stage->setName("stage");
        stage->addChild(a);
        stage->addChild(b);
        a->addChild(a1);
        b->addChild(b1);
    }
    // The tree is the owner of the listener, so a second call for the same object adds nothing,
    // and removeEventListener with the tree's address takes it off again.
    void listen(DisplayObject* o) {
        o->addEventListener(Event::ENTER_FRAME, this, [this, o](Event& e) {
            EXPECT_DOUBLE_EQ(e.passedTime, 1.0 / 60);
            heard.push_back(o->name());
        });
    }
    void frame() { stage->advanceTime(1.0 / 60); }
};

}  // namespace

TEST(EnterFrame, EveryListeningObjectOnStageInTreeOrder) {
    Tree t;
    // Listeners are added out of tree order, so the order in heard can come only from the walk.
    // Sprite a does not listen, yet the walk must still pass through it to reach a1.
    for (DisplayObject* o :
         {static_cast<DisplayObject*>(t.b1.get()), static_cast<DisplayObject*>(t.stage.get()),
          static_cast<DisplayObject*>(t.a1.get()), static_cast<DisplayObject*>(t.b.get())})
        t.listen(o);
    t.frame();
    EXPECT_EQ(t.heard, (std::vector<std::string>{"stage", "a1", "b", "b1"}));
}

TEST(EnterFrame, AddingTheHandlerTwiceKeepsOne) {
    Tree t;
    t.listen(t.a1.get());
    t.listen(t.a1.get());
    t.frame();
    EXPECT_EQ(t.heard, (std::vector<std::string>{"a1"}));
}

TEST(EnterFrame, OffStageObjectsHearNothing) {
    Tree t;
    auto loose = std::make_shared<Sprite>();
    loose->setName("loose");
    t.listen(loose.get());
    t.listen(t.b1.get());
    // Taking b off takes b1 with it; the tree's own pointer keeps the branch alive for the second
    // half.
    t.b->removeFromParent();
    t.frame();
    EXPECT_TRUE(t.heard.empty());
    // Children run in order of adding: loose goes in behind a, and b returns behind loose, so
    // loose is heard before b1.
    t.stage->addChild(loose);
    t.stage->addChild(t.b);
    t.frame();
    EXPECT_EQ(t.heard, (std::vector<std::string>{"loose", "b1"}));
}

TEST(EnterFrame, ObjectTakenOffBeforeItsTurnIsSkipped) {
    Tree t;
    t.listen(t.a1.get());
    t.listen(t.b1.get());
    int owner = 0;
    // A separate owner is needed here, because under the tree's own key this handler would be
    // dropped as a duplicate. It runs on a1, before the walk gets to b1.
    t.a1->addEventListener(Event::ENTER_FRAME, &owner, [&](Event&) { t.b->removeFromParent(); });
    t.frame();
    EXPECT_EQ(t.heard, (std::vector<std::string>{"a1"}));
}

TEST(EnterFrame, ObjectAddedDuringAFrameStartsOnTheNext) {
    Tree t;
    auto late = std::make_shared<Quad>(1, 1);
    late->setName("late");
    t.listen(late.get());
    int owner = 0;
    // Branch b is still ahead of the walk when late joins it, and late must wait all the same. On
    // the second frame the handler adds it again, and it is still heard once.
    t.a1->addEventListener(Event::ENTER_FRAME, &owner, [&](Event&) { t.b->addChild(late); });
    t.frame();
    EXPECT_TRUE(t.heard.empty());
    t.frame();
    EXPECT_EQ(t.heard, (std::vector<std::string>{"late"}));
}

TEST(EnterFrame, HandlerMayDisposeItsOwnObject) {
    Tree t;
    int frames = 0;
    DisplayObject* raw = t.a1.get();
    // The handler captures a raw pointer, since a shared one would let the quad's own listener
    // keep the quad alive.
    raw->addEventListener(Event::ENTER_FRAME, raw, [raw, &frames](Event&) {
        ++frames;
        raw->removeFromParent(true);
    });
    t.a1.reset();  // the sprite holds the only reference
    t.listen(t.b1.get());
    t.frame();
    t.frame();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(t.a->numChildren(), 0);
    // The walk survives losing a1 halfway: b1 is heard in that frame and in the next.
    EXPECT_EQ(t.heard, (std::vector<std::string>{"b1", "b1"}));
}

TEST(EnterFrame, RemovingTheListenerStopsTheEvents) {
    Tree t;
    t.listen(t.a1.get());
    t.frame();
    t.a1->removeEventListener(Event::ENTER_FRAME, &t);
    t.frame();
    EXPECT_EQ(t.heard, (std::vector<std::string>{"a1"}));
    EXPECT_FALSE(t.a1->hasEnterFrameListener());
}

TEST(EnterFrame, HiddenAndUntouchableObjectsStillHearIt) {
    Tree t;
    // The settings are made on the parents, so the leaves are hidden or faded only through them.
    // Neither drawing nor touch rules decide who hears the event.
    t.a->setVisible(false);
    t.b->setTouchable(false);
    t.b->setAlpha(0);
    t.listen(t.a1.get());
    t.listen(t.b1.get());
    t.frame();
    EXPECT_EQ(t.heard, (std::vector<std::string>{"a1", "b1"}));
}

// The count of listening objects in each branch follows listeners and moves of the tree, so the
// stage's walk can leave quiet branches out and still reach every listener.
TEST(EnterFrame, EachBranchCountsItsListenersThroughMovesAndRemovals) {
    Tree t;
    // The order is stage, a, b, a1, b1. Each number covers the object itself and everything below
    // it.
    auto counts = [&t] {
        return std::vector<int>{t.stage->enterFrameListenersInTree(), t.a->enterFrameListenersInTree(),
                                t.b->enterFrameListenersInTree(), t.a1->enterFrameListenersInTree(),
                                t.b1->enterFrameListenersInTree()};
    };
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0}));
    t.listen(t.a1.get());
    t.listen(t.a1.get());  // the same handler again: still one listening object
    t.listen(t.b.get());
    EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1, 1, 0}));

    // A listening leaf moves to the other branch, then the branch leaves the stage and comes back.
    t.b->addChild(t.a1);
    // Adding a1 to b also takes it from a: a drops from 1 to 0, b rises from 1 to 2, and the
    // stage's total stays 2.
    EXPECT_EQ(counts(), (std::vector<int>{2, 0, 2, 1, 0}));
    t.b->removeFromParent();
    // The detached branch keeps its own count of 2, while the stage loses both.
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 2, 1, 0}));
    t.frame();
    EXPECT_TRUE(t.heard.empty());
    t.stage->addChild(t.b);
    t.frame();
    EXPECT_EQ(t.heard, (std::vector<std::string>{"b", "a1"}));

    // Listening below an object already on the stage, then every way of stopping.
    t.listen(t.b1.get());
    EXPECT_EQ(counts(), (std::vector<int>{3, 0, 3, 1, 1}));
    t.b1->removeEventListener(Event::ENTER_FRAME, &t);
    t.a1->removeEventListeners();
    // Only b itself still listens, so 3 falls to 1 on the stage and on b.
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1, 0, 0}));
    t.listen(t.a1.get());
    t.a1->removeFromParent(true);
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1, 0, 0}));
    t.b->dispose();
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0}));
    t.heard.clear();
    t.frame();
    EXPECT_TRUE(t.heard.empty());
}
