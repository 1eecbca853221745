// Bubbling through the display tree: the chain of parents is fixed when the dispatch begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace platform;

namespace {

// stage > top > middle > leaf, each object logging what it hears under its name.
struct Chain {
    StagePtr stage = std::make_shared<Stage>(800, 480);
    SpritePtr top = std::make_shared<Sprite>();
    SpritePtr middle = std::make_shared<Sprite>();
    QuadPtr leaf = std::make_shared<Quad>(10, 10);
    std::vector<std::string> heard;

    Chain() {
        top->setName("top");
        middle->setName("middle");
        leaf->setName("leaf");
        stage->setName("stage");
        stage->addChild(top);
        top->addChild(middle);
        middle->addChild(leaf);
        // Listening starts on all four objects up front, so an object missing from heard was
        // passed over by the dispatch.
        for (DisplayObject* o : all()) listen(o);
    }
    std::vector<DisplayObject*> all() { return {stage.get(), top.get(), middle.get(), leaf.get()}; }
    // The current target changes at each step of the climb while the target stays the leaf, so
    // tests using this listener must dispatch from the leaf. The chain itself is the owner of the
    // listener.
    void listen(DisplayObject* o) {
        o->addEventListener("hit", this, [this, o](Event& e) {
            EXPECT_EQ(e.currentTarget(), o);
            EXPECT_EQ(e.target(), leaf.get());
            heard.push_back(o->name());
        });
    }
};

}  // namespace

TEST(Bubbling, ClimbsFromTheTargetToTheStage) {
    Chain c;
    // The second argument turns bubbling on; the parents then hear the event from the nearest
    // upward.
    c.leaf->dispatchEventWith("hit", true);
    EXPECT_EQ(c.heard, (std::vector<std::string>{"leaf", "middle", "top", "stage"}));
}

TEST(Bubbling, NonBubblingEventsStayOnTheTarget) {
    Chain c;
    c.leaf->dispatchEventWith("hit", false);
    EXPECT_EQ(c.heard, (std::vector<std::string>{"leaf"}));
}

TEST(Bubbling, StopPropagationLetsTheCurrentObjectFinish) {
    Chain c;
    int late = 0;
    // The addresses of late and heard serve only as distinct owners. Sharing one would drop the
    // second handler as a duplicate.
    c.middle->addEventListener("hit", &late, [](Event& e) { e.stopPropagation(); });
    c.middle->addEventListener("hit", &c.heard, [&](Event&) { c.heard.push_back("middle again"); });
    c.leaf->dispatchEventWith("hit", true);
    // The handler added behind the stopping one still runs on middle, but top and stage are not
    // reached.
    EXPECT_EQ(c.heard, (std::vector<std::string>{"leaf", "middle", "middle again"}));
}

TEST(Bubbling, StopImmediatePropagationEndsEverything) {
    Chain c;
    int stopper = 0;
    // Listeners run in order of adding, so the logging one is removed and put back behind the
    // stopper. Otherwise the leaf would be logged before the stop.
    c.leaf->removeEventListeners();
    c.leaf->addEventListener("hit", &stopper, [](Event& e) { e.stopImmediatePropagation(); });
    c.listen(c.leaf.get());
    c.leaf->dispatchEventWith("hit", true);
    EXPECT_TRUE(c.heard.empty());
}

TEST(Bubbling, RemovingTheTargetDuringDispatchKeepsTheChain) {
    Chain c;
    int owner = 0;
    c.leaf->addEventListener("hit", &owner, [&](Event&) { c.leaf->removeFromParent(); });
    c.leaf->dispatchEventWith("hit", true);
    EXPECT_EQ(c.heard, (std::vector<std::string>{"leaf", "middle", "top", "stage"}));
    // The removal takes effect at once; only the running dispatch keeps to the old chain.
    EXPECT_EQ(c.leaf->parent(), nullptr);
}

TEST(Bubbling, ANewParentAddedDuringDispatchHearsNothing) {
    Chain c;
    auto adopter = std::make_shared<Sprite>();
    adopter->setName("adopter");
    c.stage->addChild(adopter);
    c.listen(adopter.get());
    int owner = 0;
    // Middle moves from top to adopter during its own turn. The running dispatch still goes on to
    // top, and adopter, though it listens, is left out.
    c.middle->addEventListener("hit", &owner, [&](Event&) { adopter->addChild(c.middle); });
    c.leaf->dispatchEventWith("hit", true);
    EXPECT_EQ(c.heard, (std::vector<std::string>{"leaf", "middle", "top", "stage"}));
    c.heard.clear();
    c.leaf->dispatchEventWith("hit", true);
    // The next dispatch builds a new chain, with adopter in the place of top.
    EXPECT_EQ(c.heard, (std::vector<std::string>{"leaf", "middle", "adopter", "stage"}));
}

TEST(Bubbling, BranchDisposedDuringDispatchIsKeptAliveUntilTheEnd) {
    Chain c;
    int owner = 0;
    // The leaf's handler throws its whole branch away; the stage was the branch's last owner.
    Sprite* top = c.top.get();
    // A raw pointer is captured, because a shared one would make the handler another owner of the
    // branch and defeat the test.
    c.leaf->addEventListener("hit", &owner, [top](Event&) { top->removeFromParent(true); });
    c.top.reset();
    c.middle.reset();
    c.leaf->dispatchEventWith("hit", true);
    // Disposed objects lost their listeners; the stage above still hears the event.
    EXPECT_EQ(c.heard, (std::vector<std::string>{"leaf", "stage"}));
    EXPECT_EQ(c.stage->numChildren(), 0);
    // Disposal runs down from top to the leaf. The test still holds the leaf, so it can be
    // questioned afterwards.
    EXPECT_TRUE(c.leaf->isDisposed());
    EXPECT_EQ(c.leaf->parent(), nullptr);
}
