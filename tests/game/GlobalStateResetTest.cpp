/*
 * Checks that the registry's single reset brings process-wide state back to its starting values
 * and that the game's singletons are registered with it. The first test changes many pieces,
 * resets once and looks at each; the second scans the game's headers for singleton classes and
 * asks the registry for every name found; the third checks a sheet that is held outside any
 * instance. GlobalState::resetAll also drops the fixture's own clock, storage and cipher, so the
 * tests that call it directly end with the fixture's resetAll to put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AssetEmbeds_1x.hpp"
#include "Main.hpp"
#include "app/SimulatedBillingExtension.hpp"
#include "app/StoreDialog.hpp"
#include "game/GameTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/base/Log.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppClock.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"
#include "platform/sound/Sound.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

using platform::GlobalState;

class GlobalStateResetTest : public GameTestEnv {};

TEST_F(GlobalStateResetTest, OneResetLeavesEveryPieceFresh) {
    // Each piece is first given a value that differs from its starting one; a piece left untouched
    // would pass the checks below even if the reset skipped it.
    DataMgr::getInstance().setGold(900);
    SaveMgr::getInstance().setCustno("1002345");
    SoundMgr::getInstance();
    ConnectMgr::getInstance();
    PopMsg::getInstance();
    Main::LANG = "ko";
    Main::DEVICE_ID = "device";
    Lang::set("ja");
    StageMetrics::setStageWidth(852);
    // One scripted number is left unused on purpose, so that the count of scripted numbers has
    // something to lose.
    platform::Random::gameplay().script({0.5});
    platform::Juggler::defaultJuggler().advanceTime(1.0 / 60);
    // Five seconds never pass in this test, so the call is still pending when the reset comes.
    platform::Tween::delayedCall(5, [] {});
    int heard = 0;
    // The sink writes to a local variable by reference, so it must be replaced before the test
    // returns.
    platform::Log::setSink([&heard](const std::string&, const std::string&) { ++heard; });
    platform::Log::warnOnce("test.once", "once");
    platform::Sound::useRecording();
    platform::Sound::play("btn");
    setMillis(987654321);

    // The registry's reset is called directly. The fixture's resetAll would set the cipher, clock
    // and storage again and so hide whether they had been cleared.
    GlobalState::resetAll();

    for (const char* name : {"DataMgr", "SaveMgr", "SoundMgr", "ConnectMgr", "PopMsg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(GlobalState::has(name));
    }
    // hasInstance is asked because getInstance would make a new object, and the check could then
    // no longer tell a dropped manager from a kept one.
    EXPECT_FALSE(DataMgr::hasInstance());
    EXPECT_FALSE(SaveMgr::hasInstance());
    EXPECT_FALSE(SoundMgr::hasInstance());
    EXPECT_FALSE(ConnectMgr::hasInstance());
    EXPECT_FALSE(PopMsg::hasInstance());
    EXPECT_EQ(Main::LANG, "");
    EXPECT_EQ(Main::DEVICE_ID, "");
    EXPECT_EQ(Lang::code(), "en");
    EXPECT_EQ(StageMetrics::WIDTH_FIX(), 0);
    EXPECT_EQ(StageMetrics::STAGE_WIDTH(), 800);
    EXPECT_EQ(platform::Random::gameplay().scriptedLeft(), 0u);
    EXPECT_EQ(platform::Juggler::defaultJuggler().frameCount(), 0);
    EXPECT_EQ(platform::Tween::pendingCount(), 0);
    EXPECT_FALSE(platform::Settings::instance().has("cipher.key"));
    // The fixture's clock would still answer 987654321 ms, more than eleven days. A smaller number
    // shows that its source has been let go.
    EXPECT_LT(platform::AppClock::millisSinceStart(), 987654321);
    EXPECT_NE(platform::AppStorage::directory(), storagePath(""));
    EXPECT_FALSE(AssetEmbeds_1x::loaded());
    // The cast gives null if the sound output is of another kind, so the line after it must stay
    // an ASSERT to protect the read of the log.
    auto* recording = dynamic_cast<platform::RecordingSoundBackend*>(&platform::Sound::backend());
    ASSERT_TRUE(recording);
    EXPECT_TRUE(recording->played().empty());

    // The old sink is gone and the once-only warning may be printed again.
    std::vector<std::string> after;
    platform::Log::setSink([&after](const std::string&, const std::string& text) { after.push_back(text); });
    platform::Log::warnOnce("test.once", "again");
    // Still 1: the first warning reached the old sink and the second did not. If the once-only
    // memory had survived, the second would have reached no sink at all and the list below would
    // be empty.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(after, std::vector<std::string>{"again"});
    // The sink holds a reference to the local list, so it is taken out before the list goes.
    platform::Log::setSink(nullptr);
    resetAll();
}

// A manager added later registers through its guard; none is left to a hand-kept list.
TEST_F(GlobalStateResetTest, EverySingletonOfTheGameIsRegistered) {
    // Matches a base class written as public Singleton<Foo> or public SharedSingleton<Foo>; the
    // second group is the name, here Foo. A name with a namespace in the brackets is not matched,
    // so a manager has to be declared in the plain form to be found.
    const std::regex guard(R"(public\s+(Shared)?Singleton<(\w+)>)");
    std::vector<std::string> found;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(DINO_SOURCE_DIR) + "/game")) {
        if (entry.path().extension() != ".hpp") continue;
        std::ifstream in(entry.path());
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Kept in a named string because the regex iterators point into it while the loop runs.
        const std::string text = bytes.str();
        for (std::sregex_iterator it(text.begin(), text.end(), guard), end; it != end; ++it)
            found.push_back((*it)[2].str());
    }
    // A lower bound, so adding managers does not break it. It is needed because a scan that found
    // nothing would let the next loop pass without checking anything.
    EXPECT_GE(found.size(), 16u);
    for (const auto& name : found) EXPECT_TRUE(GlobalState::has(name)) << name;
    // Names checked in addition to the scan. The registry is asked for the registration, which is
    // there even when no instance has been made or the last one has been dropped.
    for (const char* name : {"Main",
                             "Lang",
                             "StageMetrics",
                             "Assets",
                             "AssetEmbeds_1x",
                             "AppClock",
                             "AppStorage",
                             "AppRuntime",
                             "NativeLayer",
                             "ExtensionRegistry",
                             "TaskQueue",
                             "Http",
                             "Sound",
                             "Juggler",
                             "TweenManager",
                             "Log",
                             "Random",
                             "Settings",
                             "FontRegistry",
                             "ParticleSystem",
                             "DisplayObject.disposeObservers",
                             "SimulatedBillingExtension.preview"})
        EXPECT_TRUE(GlobalState::has(name)) << name;
}

// The simulated store's look at its sheet outlives any extension; the one reset closes it.
TEST_F(GlobalStateResetTest, TheStorePreviewSheetGoesWithTheReset) {
    // The preview setting is set before the sheet is opened, and the reset clears the settings
    // along with the rest.
    platform::Settings::instance().set("billing.store.preview", "kz_jewel1");
    SimulatedBillingExtension::openPreview();
    // This extra reference keeps the sheet alive past the reset, so the test can see that it was
    // really closed and not just let go.
    const std::shared_ptr<StoreDialog> sheet = SimulatedBillingExtension::preview();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->isOpen());

    GlobalState::resetAll();

    EXPECT_FALSE(SimulatedBillingExtension::preview());
    EXPECT_FALSE(sheet->isOpen());
    resetAll();
}
