/*
 * Pins down the rules of the display tree: who may hold whom, in what order children lie, who owns
 * them and which events a change sends. A child has at most one parent, so adding it elsewhere
 * moves it. A container owns its children through shared pointers, and several tests drop their
 * own pointers so that only the tree keeps an object alive while it is moved or removed. Listeners
 * record into local lists, which makes the order of events checkable as well as their number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace platform;

namespace {

std::vector<std::string> names(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& child : c.children()) out.push_back(child->name());
    return out;
}

DisplayObjectPtr named(const std::string& name) {
    auto q = std::make_shared<Quad>(10, 10);
    q->setName(name);
    return q;
}

}  // namespace

TEST(DisplayObjectContainer, AddChildReparents) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto child = named("c");
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(b->numChildren(), 1);
    EXPECT_EQ(child->parent(), b.get());
    // Adding a child that is already there moves it to the top.
    b->addChild(named("d"));
    b->addChild(child);
    EXPECT_EQ(names(*b), (std::vector<std::string>{"d", "c"}));
    // A container cannot hold itself.
    EXPECT_EQ(b->addChild(b), nullptr);
}

TEST(DisplayObjectContainer, RefusesToHoldItsOwnAncestor) {
    auto top = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    auto bottom = std::make_shared<Sprite>();
    top->addChild(middle);
    middle->addChild(bottom);
    // The ancestor is two levels up, so checking the direct parent is not enough. Accepting it
    // would close a loop of parents, and a walk up to the root would have no end.
    EXPECT_EQ(bottom->addChild(top), nullptr);
    EXPECT_EQ(bottom->addChildAt(middle, 0), nullptr);
    // A refused add leaves the tree as it was: nothing has been detached from its old place.
    EXPECT_EQ(bottom->numChildren(), 0);
    EXPECT_EQ(top->parent(), nullptr);
    EXPECT_EQ(bottom->root(), top.get());
}

TEST(DisplayObjectContainer, ReparentingKeepsAChildWhoseOnlyOwnerWasTheOldParent) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    a->addChild(named("only"));
    DisplayObject* raw = a->getChildAt(0);
    // No variable here holds the child, so the move needs its own reference until b has it;
    // otherwise leaving a would free it halfway.
    b->addChild(a->getChildPtrAt(0));
    ASSERT_EQ(b->numChildren(), 1);
    EXPECT_EQ(b->getChildAt(0), raw);
    EXPECT_EQ(b->getChildAt(0)->name(), "only");
}

TEST(DisplayObjectContainer, AddChildAtAndIndices) {
    auto box = std::make_shared<Sprite>();
    box->addChild(named("a"));
    box->addChild(named("c"));
    box->addChildAt(named("b"), 1);
    // Indices out of range are clamped: -5 inserts at the front, 99 at the end.
    box->addChildAt(named("first"), -5);
    box->addChildAt(named("last"), 99);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"first", "a", "b", "c", "last"}));
    DisplayObject* b = box->getChildByName("b");
    EXPECT_EQ(box->getChildIndex(b), 2);
    box->setChildIndex(b, 0);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"b", "first", "a", "c", "last"}));
    box->setChildIndex(b, 100);
    EXPECT_EQ(box->getChildIndex(b), 4);
    // The order before this is first, a, c, last, b; only the two named children trade places.
    box->swapChildren(box->getChildByName("first"), box->getChildByName("c"));
    EXPECT_EQ(names(*box), (std::vector<std::string>{"c", "a", "first", "last", "b"}));
    Quad stranger(1, 1);
    EXPECT_EQ(box->getChildIndex(&stranger), -1);
    box->setChildIndex(&stranger, 0);  // not a child: nothing happens
    EXPECT_EQ(box->numChildren(), 5);
    EXPECT_EQ(box->getChildAt(-1)->name(), "b");  // negative counts from the end
    EXPECT_EQ(box->getChildAt(5), nullptr);
}

TEST(DisplayObjectContainer, RemoveChildrenByRange) {
    auto box = std::make_shared<Sprite>();
    for (const char* n : {"a", "b", "c", "d", "e"}) box->addChild(named(n));
    // Both ends count: 1 to 2 removes b and c.
    box->removeChildren(1, 2);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"a", "d", "e"}));
    box->removeChildAt(7);  // out of range: nothing happens
    box->removeChildren();
    EXPECT_EQ(box->numChildren(), 0);
}

TEST(DisplayObjectContainer, ContainsLooksDownTheWholeTree) {
    auto top = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    top->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(top->contains(leaf.get()));
    EXPECT_TRUE(top->contains(top.get()));
    EXPECT_FALSE(middle->contains(top.get()));
}

TEST(DisplayObjectContainer, RemoveFromParentWithDispose) {
    auto box = std::make_shared<Sprite>();
    auto group = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    group->addChild(leaf);
    box->addChild(group);
    int leafHeard = 0;
    leaf->addEventListener("ping", &leafHeard, [&](Event&) { ++leafHeard; });
    std::vector<DisplayObject*> disposed;
    // Observers hear about disposals anywhere, not just in this tree, and this one writes to a
    // local list, so it has to be removed before the test ends.
    int observer = DisplayObject::addDisposeObserver([&](DisplayObject* o) { disposed.push_back(o); });

    group->removeFromParent(true);
    DisplayObject::removeDisposeObserver(observer);

    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(group->parent(), nullptr);
    EXPECT_TRUE(group->isDisposed());
    EXPECT_TRUE(leaf->isDisposed());
    // Children are disposed before their container.
    EXPECT_EQ(disposed, (std::vector<DisplayObject*>{leaf.get(), group.get()}));
    leaf->dispatchEventWith("ping");
    EXPECT_EQ(leafHeard, 0);  // disposing removes the listeners
    // Disposing twice tells nobody twice.
    disposed.clear();
    observer = DisplayObject::addDisposeObserver([&](DisplayObject* o) { disposed.push_back(o); });
    group->dispose();
    DisplayObject::removeDisposeObserver(observer);
    EXPECT_TRUE(disposed.empty());
}

TEST(DisplayObjectContainer, RemoveFromParentWithoutDisposeKeepsTheObjectUsable) {
    auto box = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    box->addChild(leaf);
    leaf->removeFromParent();
    EXPECT_FALSE(leaf->isDisposed());
    EXPECT_EQ(leaf->parent(), nullptr);
    leaf->removeFromParent();  // no parent: nothing happens
    box->addChild(leaf);
    EXPECT_EQ(box->numChildren(), 1);
}

TEST(DisplayObjectContainer, DroppingATreeFreesEveryObject) {
    // Objects made elsewhere may still be counted, so the test compares with the starting value
    // and not with zero.
    long before = DisplayObject::liveCount();
    {
        auto stage = std::make_shared<Stage>(800, 480);
        auto box = std::make_shared<Sprite>();
        stage->addChild(box);
        for (int i = 0; i < 10; ++i) box->addChild(named("q"));
        // A listener holding a weak reference to its own object creates no cycle.
        std::weak_ptr<Sprite> weak = box;
        // Capturing box itself would make the object own a listener that owns the object, and the
        // count below would not drop back.
        box->addEventListener(Event::ENTER_FRAME, box.get(), [weak](Event&) { (void)weak.lock(); });
        // One stage, one box and ten quads.
        EXPECT_EQ(DisplayObject::liveCount(), before + 12);
    }
    EXPECT_EQ(DisplayObject::liveCount(), before);
}

TEST(DisplayObjectContainer, AddedAndRemovedEventsBubble) {
    auto top = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    std::vector<std::string> heard;
    top->addEventListener(Event::ADDED, top.get(), [&](Event& e) {
        heard.push_back(std::string("added:") + static_cast<DisplayObject*>(e.target())->name());
    });
    top->addEventListener(Event::REMOVED, top.get(), [&](Event& e) {
        heard.push_back(std::string("removed:") + static_cast<DisplayObject*>(e.target())->name());
    });
    top->addChild(leaf);
    // top hears this too, so the event has to travel up the parents the leaf had before it was
    // unlinked.
    leaf->removeFromParent();
    EXPECT_EQ(heard, (std::vector<std::string>{"added:leaf", "removed:leaf"}));
}

TEST(DisplayObjectContainer, StageEventsReachTheWholeSubtreeOnce) {
    auto stage = std::make_shared<Stage>(800, 480);
    auto group = std::make_shared<Sprite>();
    group->setName("group");
    auto inner = std::make_shared<Sprite>();
    inner->setName("inner");
    auto leaf = named("leaf");
    group->addChild(inner);
    inner->addChild(leaf);
    std::vector<std::string> heard;
    for (DisplayObject* o :
         {static_cast<DisplayObject*>(group.get()), static_cast<DisplayObject*>(inner.get()),
          static_cast<DisplayObject*>(leaf.get())}) {
        // o is captured by value because the loop variable is gone by the time a handler runs;
        // heard outlives the loop and is shared by reference.
        o->addEventListener(Event::ADDED_TO_STAGE, &heard,
                            [&heard, o](Event&) { heard.push_back("on:" + o->name()); });
        o->addEventListener(Event::REMOVED_FROM_STAGE, &heard,
                            [&heard, o](Event&) { heard.push_back("off:" + o->name()); });
    }
    // Off the stage nothing is heard.
    auto offStage = std::make_shared<Sprite>();
    offStage->addChild(group);
    EXPECT_TRUE(heard.empty());

    // The old parent was not on a stage, so no off entries come first. Parents hear the event
    // before their children.
    stage->addChild(group);  // moves it from the off-stage sprite
    EXPECT_EQ(heard, (std::vector<std::string>{"on:group", "on:inner", "on:leaf"}));
    heard.clear();
    // Moving within the stage is leaving and coming back.
    auto other = std::make_shared<Sprite>();
    stage->addChild(other);
    heard.clear();
    // The whole subtree leaves before any of it returns, so both off entries precede both on
    // entries. group, which stays put, hears nothing.
    other->addChild(inner);
    EXPECT_EQ(heard, (std::vector<std::string>{"off:inner", "off:leaf", "on:inner", "on:leaf"}));
    heard.clear();
    other->removeFromParent();
    EXPECT_EQ(heard, (std::vector<std::string>{"off:inner", "off:leaf"}));
    EXPECT_EQ(leaf->stage(), nullptr);
    EXPECT_EQ(group->stage(), stage.get());
}

TEST(DisplayObjectContainer, RemovedFromStageHandlerMayRemoveItsOwnObject) {
    auto stage = std::make_shared<Stage>(800, 480);
    auto box = std::make_shared<Sprite>();
    stage->addChild(box);
    auto leaf = named("leaf");
    box->addChild(leaf);
    DisplayObject* raw = leaf.get();
    // Captures a plain pointer, since a shared one would keep the leaf alive through its own
    // listener. The handler removes the leaf a second time while the first removal is still under
    // way.
    raw->addEventListener(Event::REMOVED_FROM_STAGE, raw, [raw](Event&) { raw->removeFromParent(true); });
    leaf.reset();  // the box holds the only reference now
    // When the handler returns the box may already be empty, so the removal cannot count on index
    // 0 still being the leaf.
    box->removeChildAt(0);
    EXPECT_EQ(box->numChildren(), 0);
}

TEST(DisplayObjectContainer, DisposeAContainerFromItsChildsHandler) {
    auto stage = std::make_shared<Stage>(800, 480);
    auto panel = std::make_shared<Sprite>();
    auto closeMark = named("close");
    panel->addChild(closeMark);
    stage->addChild(panel);
    Sprite* rawPanel = panel.get();
    closeMark->addEventListener("close", rawPanel, [rawPanel](Event&) { rawPanel->removeFromParent(true); });
    panel.reset();
    DisplayObject* raw = closeMark.get();
    // From here the stage owns the panel and the panel owns the mark.
    closeMark.reset();
    // The handler cuts that chain of owners at the top, so the mark has to be kept alive until
    // this call returns. Neither raw nor rawPanel may be used after it.
    raw->dispatchEventWith("close");
    EXPECT_EQ(stage->numChildren(), 0);
}
