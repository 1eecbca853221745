/*
 * Exercises the calls and status notices that pass between a context and the extension behind it.
 * The registry ties an id to a factory or to a scripted extension; create looks the id up, call
 * and tryCall pass a name and arguments through, and status notices travel back through the
 * TaskQueue to the context's listeners. The tests drain the queue by hand with runPending, which
 * plays the part of the next frame.
 */
#include <gtest/gtest.h>

#include "platform/native/ExtensionContext.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"

using nlohmann::json;
using platform::ExtensionContext;
using platform::ExtensionRegistry;
using platform::StatusEvent;

namespace {

// The registry and the task queue are shared by the whole process, so both are reset before and
// after each test; otherwise extensions, counts or queued notices of one test would reach the
// next.
class ExtensionContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ExtensionRegistry::resetForTests();
        platform::TaskQueue::resetForTests();
    }
    void TearDown() override {
        ExtensionRegistry::resetForTests();
        platform::TaskQueue::resetForTests();
    }
};

// A simulated extension written the way the ad, billing and offerwall stand-ins are.
class EchoExtension : public platform::NativeExtension {
  public:
    json call(const std::string& name, const json& args) override {
        if (name == "isVideo") return "TRUE";
        if (name == "loadVideo") {
            // notify only queues the notice, so loadVideo returns null before a listener hears it.
            notify("VIDEO_AD_LOADED", "");
            return nullptr;
        }
        if (name == "GetDp") return 320;
        // Echoing the arguments lets a test see in what shape call hands them over.
        if (name == "echo") return args;
        return nullptr;
    }
};

TEST_F(ExtensionContextTest, AnUnknownIdGivesNoContext) {
    EXPECT_EQ(ExtensionContext::create("com.ixa.AdIXAANE"), nullptr);
    EXPECT_EQ(ExtensionRegistry::instance().contextsMade("com.ixa.AdIXAANE"), 0);
}

TEST_F(ExtensionContextTest, CallsByNameWithArgumentsAndResults) {
    // The factory must be registered before create, which gives null for an id the registry does
    // not know.
    ExtensionRegistry::instance().add("com.ixa.AdIXAANE", [] { return std::make_unique<EchoExtension>(); });
    auto ctx = ExtensionContext::create("com.ixa.AdIXAANE");
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->extensionId(), "com.ixa.AdIXAANE");
    EXPECT_EQ(ctx->call("isVideo"), "TRUE");
    EXPECT_EQ(ctx->call("GetDp"), 320);
    EXPECT_EQ(ctx->call("echo", json::array({"unit", 2, 14, 10, nullptr})),
              json::array({"unit", 2, 14, 10, nullptr}));
    // A lone argument that is not an array is wrapped in one, so the extension receives
    // ["single"].
    EXPECT_EQ(ctx->call("echo", "single"), json::array({"single"}));
    EXPECT_TRUE(ctx->call("nothing").is_null());
    EXPECT_EQ(ExtensionRegistry::instance().contextsMade("com.ixa.AdIXAANE"), 1);
}

TEST_F(ExtensionContextTest, StatusNoticesArriveOnTheNextFrame) {
    ExtensionRegistry::instance().add("com.ixa.AdIXAANE", [] { return std::make_unique<EchoExtension>(); });
    auto ctx = ExtensionContext::create("com.ixa.AdIXAANE");
    ASSERT_NE(ctx, nullptr);
    std::vector<std::string> heard;
    ctx->addEventListener(StatusEvent::STATUS, [&](platform::Event& e) {
        auto& status = static_cast<StatusEvent&>(e);
        heard.push_back(status.code() + "/" + status.level());
    });
    ctx->call("loadVideo", json::array({"unit"}));
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    platform::TaskQueue::runPending();
    EXPECT_EQ(heard, std::vector<std::string>{"VIDEO_AD_LOADED/"});
}

TEST_F(ExtensionContextTest, ScriptedAnswersRecordedCallsAndEvents) {
    auto script = ExtensionRegistry::instance().script("com.ixa.TnkANE");
    script->answer("is_wifi", "Y");
    script->onCall("tnk_setCustno", [](const json& args) { return "set " + args.at(0).get<std::string>(); });
    // A failing call shows its error id through tryCall; plain call turns the same failure into
    // null.
    script->failCall("test_show", 3500, "not on the desktop");

    auto ctx = ExtensionContext::create("com.ixa.TnkANE");
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(script->attachedContexts(), 1);
    EXPECT_EQ(ctx->call("is_wifi"), "Y");
    EXPECT_EQ(ctx->call("tnk_setCustno", json::array({"A1"})), "set A1");
    auto failed = ctx->tryCall("test_show");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.errorId, 3500);
    EXPECT_TRUE(ctx->call("test_show").is_null());
    // Failed calls are recorded as well, and test_show appears twice because tryCall and call each
    // ran it.
    EXPECT_EQ(script->callNames(),
              (std::vector<std::string>{"is_wifi", "tnk_setCustno", "test_show", "test_show"}));
    EXPECT_EQ(script->calls()[1].args, json::array({"A1"}));

    std::vector<std::string> codes;
    ctx->addEventListener(StatusEvent::STATUS,
                          [&](platform::Event& e) { codes.push_back(static_cast<StatusEvent&>(e).code()); });
    script->emitStatus("tnkOnClose", "x");
    platform::TaskQueue::runPending();
    EXPECT_EQ(codes, std::vector<std::string>{"tnkOnClose"});
}

TEST_F(ExtensionContextTest, ADisposedContextAnswersNullAndHearsNothing) {
    auto script = ExtensionRegistry::instance().script("com.ixa.ContactMgr");
    script->answer("ToastMsg", "ok");
    auto ctx = ExtensionContext::create("com.ixa.ContactMgr");
    ASSERT_NE(ctx, nullptr);
    int heard = 0;
    ctx->addEventListener(StatusEvent::STATUS, [&](platform::Event&) { ++heard; });
    script->emitStatus("X", "");  // queued before the dispose
    // dispose detaches the context at once, and the notice already in the queue must not reach the
    // listener.
    ctx->dispose();
    EXPECT_EQ(script->attachedContexts(), 0);
    platform::TaskQueue::runPending();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(ctx->call("ToastMsg", json::array({"hi"})).is_null());
    EXPECT_FALSE(ctx->tryCall("ToastMsg").ok);

    // A notice queued for a context that is destroyed before the next frame is dropped.
    auto other = ExtensionContext::create("com.ixa.ContactMgr");
    script->emitStatus("Y", "");
    other.reset();
    // The queued task still runs and is counted, hence 1, but it must cope with its context being
    // gone.
    EXPECT_EQ(platform::TaskQueue::runPending(), 1);
}

}  // namespace
