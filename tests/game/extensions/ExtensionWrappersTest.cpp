/*
 * Checks two extension wrappers against scripted native sides: which calls they send, how they
 * turn answers into C++ values and which native notices they raise as events. A test first scripts
 * the extension under the id the wrapper uses, then works the wrapper and compares what the script
 * recorded or the listeners heard.
 */
#include <gtest/gtest.h>

#include "extensions/ContactMgr.hpp"
#include "extensions/TNKANEEvent.hpp"
#include "extensions/TnkANE.hpp"
#include "game/GameTestEnv.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace {

using Json = nlohmann::json;
using ExtensionWrappersTest = GameTestEnv;

TEST_F(ExtensionWrappersTest, TnkCallsGoOutByTheirNamesAndAnswerText) {
    // Scripted before the wrapper is fetched, so that the native side is there when the calls go
    // out.
    auto native = platform::ExtensionRegistry::instance().script(TnkANE::CONTEXT_ID);
    native->answer("tnk_setCustno", "ok");
    native->answer("get_running_service_cnt", 2);
    TnkANE& tnk = TnkANE::getInstance();
    EXPECT_EQ(tnk.setCustno("1234"), "ok");
    tnk.showAdList("Get free crystal");
    // Without an argument the call still sends one, a null, and not an empty array.
    tnk.showAdList();
    tnk.TnkIncentiveAd();
    tnk.TnkVideoAd();
    tnk.isWifi();
    EXPECT_EQ(tnk.getRunningServiceCnt("svc"), 2);
    tnk.isKeyboard();
    tnk.TestShow();
    // Call order counts as well as content. Some wrappers add a fixed argument: TnkVideoAd() goes
    // out as "tnk_videoAd" with "HAS_AD".
    const std::vector<std::pair<std::string, Json>> expected{
        {"tnk_setCustno", Json::array({"1234"})},
        {"tnk_showAdList", Json::array({"Get free crystal"})},
        {"tnk_showAdList", Json::array({nullptr})},
        {"tnk_incentiveAd", Json::array({"PREPARE_SHOW"})},
        {"tnk_videoAd", Json::array({"HAS_AD"})},
        {"is_wifi", Json::array()},
        {"get_running_service_cnt", Json::array({"svc"})},
        {"is_keyboard", Json::array()},
        {"test_show", Json::array()},
    };
    // Asserted first, since the loop indexes the recorded calls by the expected count.
    ASSERT_EQ(native->calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(native->calls()[i].name, expected[i].first);
        EXPECT_EQ(native->calls()[i].args, expected[i].second) << expected[i].first;
    }
}

TEST_F(ExtensionWrappersTest, TnkNoticesBecomeEventsAndUnknownOnesAreDropped) {
    auto native = platform::ExtensionRegistry::instance().script(TnkANE::CONTEXT_ID);
    std::vector<std::pair<std::string, std::string>> heard;
    for (const char* type :
         {TNKANEEvent::TNK_FULL_ONCLOSE, TNKANEEvent::TNK_FULL_ONLOAD, TNKANEEvent::QUERY_POINT})
        TnkANE::getInstance().addEventListener(type, &heard, [&](platform::Event& event) {
            // An event of another class or without data is noted as "-", so a lost payload shows
            // in the comparison.
            auto* tnk = dynamic_cast<TNKANEEvent*>(&event);
            heard.emplace_back(event.type(), tnk && tnk->data ? *tnk->data : "-");
        });
    native->emitStatus("tnkOnClose", "a");
    native->emitStatus("tnkFullOnLoad", "b");
    // There is a listener for QUERY_POINT, yet this notice raises nothing: three are sent and two
    // are heard.
    native->emitStatus("queryPoint", "c");
    platform::TaskQueue::runPending();
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{"tnkOnClose", "a"},
                                                                       {"tnkFullOnLoad", "b"}}));
}

TEST_F(ExtensionWrappersTest, ContactCallsAnswerInTheirOwnForms) {
    auto native = platform::ExtensionRegistry::instance().script(ContactMgr::CONTEXT_ID);
    native->answer("ToastMsg", "shown");
    // The scripted answers differ in JSON type, text, number and boolean, and each comes back in
    // the matching C++ type.
    native->answer("GetDp", 320);
    native->answer("isInstalledApp", true);
    ContactMgr& contact = ContactMgr::getInstance();
    EXPECT_EQ(contact.toastMsg("hi"), "shown");
    EXPECT_EQ(contact.getDp(), 320);
    EXPECT_TRUE(contact.isInstalledApp("com.x"));
    contact.shareImage("file:///a.png", "Share");
    EXPECT_EQ(native->callNames(),
              (std::vector<std::string>{"ToastMsg", "GetDp", "isInstalledApp", "ShareImage"}));
    // The caller gave two arguments but four are sent; the wrapper fills in the rest.
    EXPECT_EQ(native->calls()[3].args, Json::array({"file:///a.png", "Share", "", ""}));
}

TEST_F(ExtensionWrappersTest, TheSupportQueryIsAskedOnceOnAContextOfItsOwn) {
    // Scripted under EXTENSION_ID, not the CONTEXT_ID that the ordinary calls use.
    auto native = platform::ExtensionRegistry::instance().script(ContactMgr::EXTENSION_ID);
    native->answer("contactEditorIsSupported", true);
    EXPECT_TRUE(ContactMgr::isSupported());
    // The second query is answered from the remembered result, so only one call is recorded.
    EXPECT_TRUE(ContactMgr::isSupported());
    EXPECT_EQ(native->callNames(), (std::vector<std::string>{"contactEditorIsSupported"}));
    // The reset has to clear the remembered answer along with the script, or the next query would
    // still say true.
    resetAll();
    EXPECT_FALSE(ContactMgr::isSupported());  // no extension: false
}

}  // namespace
