/*
 * Checks where the id that DeviceIdExtension answers with comes from, how it arrives and when it
 * is replaced. Each request opens a context, listens for the status event, makes the call and then
 * drains the task queue, because the answer comes as a queued task. Registry and queue are
 * process-wide, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "Main.hpp"
#include "app/DeviceIdExtension.hpp"
#include "game/GameTestEnv.hpp"
#include "platform/native/ExtensionContext.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/StatusEvent.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace {

class DeviceIdExtensionTest : public GameTestEnv {
  protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        // A registration left over from an earlier test would answer the first ask(), which
        // expects nothing to be installed.
        platform::ExtensionRegistry::resetForTests();
        platform::TaskQueue::resetForTests();
    }
    void TearDown() override {
        platform::ExtensionRegistry::resetForTests();
        platform::TaskQueue::resetForTests();
        GameTestEnv::TearDown();
    }

    /// Asks as the entry object asks and returns the id the notice carried ("" for none).
    static std::string ask() {
        auto context = platform::ExtensionContext::create(Main::ADID_EXTENSION);
        if (!context) return "";
        std::string delivered;
        context->addEventListener(platform::StatusEvent::STATUS, &delivered, [&](platform::Event& e) {
            auto* status = dynamic_cast<platform::StatusEvent*>(&e);
            if (status && status->code() == Main::ADID_STATUS) delivered = status->level();
        });
        context->call(Main::ADID_CALL);
        EXPECT_EQ(delivered, "");  // never inside the call
        // Has to run before the return: the listener writes through a reference to the local
        // string.
        platform::TaskQueue::runPending();
        return delivered;
    }
};

TEST_F(DeviceIdExtensionTest, AnswersLaterWithAnIdKeptFromRunToRun) {
    EXPECT_EQ(ask(), "");  // not installed
    DeviceIdExtension::install();
    std::string first = ask();
    ASSERT_EQ(first.size(), 36u);
    // UUID text is grouped 8-4-4-4-12, so index 14 opens the third group and holds the version
    // digit.
    EXPECT_EQ(first[14], '4');
    EXPECT_EQ(first[8], '-');
    EXPECT_TRUE(storedFile(DeviceIdExtension::FILE_NAME));
    EXPECT_EQ(ask(), first);
    EXPECT_EQ(DeviceIdExtension::advertisingId(), first);
}

TEST_F(DeviceIdExtensionTest, ASettingNamesTheIdAndABrokenFileIsMadeAnew) {
    DeviceIdExtension::install();
    platform::Settings::instance().set("device.advertising_id", "fixed-id");
    EXPECT_EQ(ask(), "fixed-id");
    platform::Settings::instance().set("device.advertising_id", "");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // ask() runs.
    std::ofstream(storagePath(DeviceIdExtension::FILE_NAME)) << "not an id";
    std::string made = ask();
    EXPECT_EQ(made.size(), 36u);
    EXPECT_NE(made, "not an id");
}

}  // namespace
