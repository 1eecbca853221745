/*
 * Runs the whole application headless against its embedded server and judges it from three sides:
 * the state of the game objects, the server's log and database, and the text or pictures a run
 * puts out. Most tests open an app through the fixture, step it until it finishes or a condition
 * holds, and close it before reading the server's files. Tests that make several runs in one
 * process drop the app and reset the shared state between them. The last test starts the built
 * executable instead and compares two separate processes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Game.hpp"
#include "app/GameApp.hpp"
#include "game/app/AppTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/CommonBtn.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/base/Log.hpp"
#include "platform/core/Framework.hpp"
#include "platform/core/InputEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/net/Http.hpp"
#include "platform/render/NullPainter.hpp"
#include "platform/settings/Settings.hpp"
#include "screens/InGame.hpp"
#include "screens/InSelect.hpp"
#include "screens/InSelectSub.hpp"
#include "support/HeadlessStage.hpp"
#include "ui/InterLoading.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopMsg.hpp"
#include "ui/TopInter.hpp"

namespace fs = std::filesystem;

namespace {

// Gives the raw bytes, so it serves for PNGs as well as logs. A file that cannot be opened gives
// an empty string, which callers have to tell apart from real content.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One request to the loopback server, answered and closed; the body of the answer.
std::string postTo(int port, const std::string& path, const std::string& type, const std::string& body) {
    // A connection that fails leaves the answer empty, and so the returned body too; callers
    // notice it when the JSON does not parse.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        // Connection: close matters to the reading below, which has no other sign of the end than
        // the server closing its side. Content-Length counts the bytes of the body alone.
        const std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                    "Content-Type: " + type +
                                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // Collects the answer piece by piece until recv gives 0 at the close or -1 on an error;
        // one call may return just a part of it.
        char chunk[4096];
        for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;)
            answer.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The body starts after the blank line that ends the headers, 4 bytes past the position found.
    // An answer without that line counts as no body.
    const auto start = answer.find("\r\n\r\n");
    return start == std::string::npos ? std::string() : answer.substr(start + 4);
}

/// The executable's own wiring, headless, with the development settings and the embedded
/// server's folders inside the test's storage folder.
class GameAppTest : public AppTestEnv {
  protected:
    // Uses one fixed file name, so a second call in the same test overwrites the first script. The
    // stream is a temporary and has closed by the time the path is returned.
    fs::path script(const std::string& text) {
        fs::path file = platform::AppStorage::directory() / "script.txt";
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(GameAppTest, TheEmbeddedServerAnswersTheStartUpChain) {
    CommandLine cl;
    cl.frames = 150;
    GameApp& app = open(cl);
    ASSERT_TRUE(app.server());
    const std::string address = app.server()->address();
    EXPECT_GT(app.server()->port(), 0);
    // Opening the app has put the embedded server's address in place of the configured ones, so
    // the start-up requests go to the server started for this run.
    for (const char* key : {"server.version_url", "server.action_url", "server.upload_url"})
        EXPECT_EQ(platform::Settings::instance().text(key), address) << key;
    EXPECT_EQ(platform::Settings::instance().text("server.notice_image_url"), address + "/notice/");
    while (!app.finished()) app.step();
    EXPECT_EQ(app.framework().frameCount(), 150);
    EXPECT_TRUE(app.entry().handedOver());
    app.close();

    // Both start-up requests reached our server and were answered; its state is on disk.
    EXPECT_TRUE(fs::exists(mFolders.data / "dinoserver.sqlite3"));
    const std::string log = fileText(mFolders.log / "server.log");
    EXPECT_NE(log.find("verchk TRUE"), std::string::npos) << log;
    EXPECT_NE(log.find("chk_user_db TRUE"), std::string::npos) << log;
}

// The simulated vendors' status lines are information: a run prints none of them unless asked,
// and what it prints it prints once, without trailing blanks.
TEST_F(GameAppTest, InformationLinesOnlyWhenVerbose) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        CommandLine cl;
        cl.frames = 150;
        cl.verbose = verbose;
        // Loaded before the sink is set, so lines logged while the settings load are not
        // collected.
        GameApp::loadSettings(cl, "dinobots");
        std::vector<std::string> lines;
        platform::Log::setSink(
            [&](const std::string& level, const std::string& text) { lines.push_back(level + ": " + text); });
        GameApp& app = open(cl);
        while (!app.finished()) app.step();
        // The app goes first, with the sink still in place, so lines logged during its shutdown
        // are judged as well. The sink has to go next, because it refers to the lines of this
        // round only.
        mApp.reset();
        platform::Log::setSink(nullptr);
        const auto info = std::count_if(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.rfind("info: ", 0) == 0; });
        if (verbose) {
            // One known line is enough to show that information gets through; without this check
            // the verbose round would pass even if nothing had been printed.
            EXPECT_NE(std::find(lines.begin(), lines.end(), "info: AdIXAANE: INIT_OK"), lines.end());
        } else {
            EXPECT_EQ(info, 0);
        }
        std::set<std::string> once;
        for (const std::string& line : lines) {
            // insert() reports false for a text already in the set, which makes a repeated line
            // fail.
            EXPECT_TRUE(once.insert(line).second) << "twice: " << line;
            // back() is valid here because the sink puts at least a colon and a blank into each
            // line. A line logged with empty text ends in that blank and fails too.
            EXPECT_NE(line.back(), ' ') << line;
        }
        // Brings the next round to the same starting point: shared state cleared, and the
        // settings, which this round's run has changed, loaded again.
        resetAll();
        platform::Http::resetForTests();
        platform::Settings::instance().loadDefaults(fs::path(DINO_SOURCE_DIR) / "settings" /
                                                    "development.json");
    }
}

// A repeatable run plays faster than real time; its server times it by the frames played,
// so what it judges by time (how fast battles can be saved) goes as at 60 frames a second.
TEST_F(GameAppTest, AHeadlessRunsServerCountsItsFramesAsTime) {
    CommandLine cl;
    // Far above the 121 steps taken below, so the run does not reach its own end while the server
    // is being asked.
    cl.frames = 1000;
    GameApp& app = open(cl);
    ASSERT_TRUE(app.server());
    app.step();
    const int port = app.server()->port();
    // Separates the form's parts. Each part opens with two dashes and this text, and the closing
    // line carries two more dashes after it; the same text has to stand in the Content-Type
    // header.
    const std::string boundary = "frames7d1";
    std::string form;
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"flag", "new_user_db"},
                                      {"adid", "ad-frames"},
                                      {"device_id", ""},
                                      {"t_nick", "Frames"}})
        form += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    form += "--" + boundary + "--\r\n";
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // throwing, and the assertion after it then fails the test.
    const nlohmann::json made = nlohmann::json::parse(
        postTo(port, "/game/kz/user_upload.php", "multipart/form-data; boundary=" + boundary, form), nullptr,
        false);
    ASSERT_TRUE(made.is_object() && made.contains("result"));
    const std::string custno = made["result"]["custno"];
    // Asks for the account's game info and takes the server's clock, in seconds, from the answer.
    // It needs the customer number of the account made above. A missing svrtime reads as 0.
    auto serverTime = [&] {
        const nlohmann::json info = {{"flag", "gameinfo"}, {"custno", custno}, {"platform", "android"}};
        std::string encoded = "myObject=";
        // Percent-encodes the JSON for a form body: letters and digits stay, other bytes become %
        // and two hex digits. For '{', 0x7B, the high half gives 7 and the low half 11, so %7B.
        // The unsigned type keeps bytes above 127 from turning into negative indexes.
        for (unsigned char c : info.dump()) {
            static const char* HEX = "0123456789ABCDEF";
            if (std::isalnum(c)) {
                encoded += static_cast<char>(c);
            } else {
                encoded += '%';
                encoded += HEX[c >> 4];
                encoded += HEX[c & 15];
            }
        }
        const nlohmann::json reply = nlohmann::json::parse(
            postTo(port, "/game/kz/action_kz_v1.0.4.php", "application/x-www-form-urlencoded", encoded),
            nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.contains("result"));
        return reply.is_object() ? reply["result"].value("svrtime", std::int64_t{0}) : std::int64_t{0};
    };
    const std::int64_t start = serverTime();
    for (int i = 0; i < 120; ++i) app.step();
    EXPECT_EQ(serverTime(), start + 2) << "120 frames are two seconds, however fast they ran";
}

// The painter still receives and counts the draw calls, so the drawing code is exercised in full,
// but there is no picture to save and snapshot() has to report false.
TEST_F(GameAppTest, ANullVideoRunDrawsEveryFrameAndPutsNoPixelDown) {
    CommandLine cl;
    cl.nullVideo = true;
    cl.frames = 90;
    GameApp& app = open(cl);
    while (!app.finished()) app.step();
    auto* painter = dynamic_cast<platform::NullPainter*>(&app.framework().painter());
    ASSERT_TRUE(painter);
    EXPECT_EQ(painter->counts().frames, 90);
    EXPECT_GT(painter->drawCount(), 0);
    EXPECT_FALSE(app.framework().snapshot(platform::AppStorage::directory() / "none.png"));
}

TEST_F(GameAppTest, SettingsThatNameAnotherServerStartNone) {
    // Has to come before open(), which decides there whether to start a server. The address
    // checked at the end is the configured one, left as it was.
    platform::Settings::instance().applyOverrides({"server.embedded=false"});
    CommandLine cl;
    cl.frames = 1;
    GameApp& app = open(cl);
    EXPECT_FALSE(app.server());
    EXPECT_EQ(platform::Settings::instance().text("server.action_url"), "http://127.0.0.1:8780");
}

TEST_F(GameAppTest, AScriptEndsItsRunTheGivenFramesAfterItsLastCommand) {
    // The frames option counts from the script's last command, here at frame 20: 30 ends the run
    // at 50, 0 ends it at 20 itself, and -1 stands for the default tail of SCRIPT_TAIL_FRAMES.
    struct Case {
        std::int64_t frames;
        std::int64_t lastFrame;
    } cases[] = {{-1, 20 + GameApp::SCRIPT_TAIL_FRAMES}, {30, 50}, {0, 20}};
    for (const auto& c : cases) {
        CommandLine cl;
        cl.inputScript = script("# a comment\n10 key 65\n20 key 66\n").string();
        cl.frames = c.frames;
        GameApp& app = open(cl);
        while (!app.finished()) {
            // The note is about how the run ended, so it stays empty as long as the run goes on.
            EXPECT_EQ(app.endNote(), "") << c.frames;
            app.step();
        }
        EXPECT_EQ(app.framework().frameCount(), c.lastFrame) << c.frames;
        EXPECT_EQ(app.endNote(), "the input script's last command ran at frame 20; the run ended " +
                                     std::to_string(c.lastFrame - 20) + " frames later, at frame " +
                                     std::to_string(c.lastFrame))
            << c.frames;
        // The app is destroyed before the state it uses is reset, and the next case opens a new
        // one.
        mApp.reset();
        resetAll();
    }
}

// A new player types a nickname in the popup and reaches the dinobot selection; on the next
// start the stored account gets in with a tap on the title.
TEST_F(GameAppTest, ANewPlayerTypesANicknameAndTheNextStartGetsInByATap) {
    // The order matters: the second run gets in with the account the first one stored, and its
    // script has no typing in it.
    struct Run {
        const char* name;
        const char* script;
    } runs[] = {{"new player", "200 tap 426 380\n240 tap 426 240\n250 type Rexy\n260 tap 426 340\n"},
                {"stored account", "200 tap 426 300\n"}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // No interstitial before the selection screen: the road through the title is what counts.
        platform::Settings::instance().applyOverrides({"ads.sim.fill=0"});
        CommandLine cl;
        cl.inputScript = script(run.script).string();
        // Counted from the last command, whose tap is released a frame after it is pressed: the
        // first run ends at 261 + 200 = 461, the second at 201 + 200 = 401.
        cl.frames = 200;
        GameApp& app = open(cl);
        while (!app.finished()) app.step();
        ASSERT_NE(app.entry().game(), nullptr);
        EXPECT_EQ(app.entry().game()->getNowScreen(), "Select");
        app.close();
        mApp.reset();
        resetAll();
    }
    const std::string log = fileText(mFolders.log / "server.log");
    EXPECT_NE(log.find("new_user_db TRUE"), std::string::npos) << log;
    // The first and the last match being the same place means a single match, given that the line
    // above has found one. The next check turns this round: different places mean at least two.
    EXPECT_EQ(log.find("new_user_db TRUE"), log.rfind("new_user_db TRUE")) << "one account only";
    EXPECT_NE(log.find("gameinfo TRUE"), log.rfind("gameinfo TRUE")) << "both runs loaded the game";
}

// A new player on the local server buys a locked dinobot on the selection screen, chooses
// it and reaches the base screen; the partner selection opened from there leaves for the battle.
TEST_F(GameAppTest, ANewPlayerBuysADinobotChoosesItAndPicksAPartner) {
    platform::Settings::instance().applyOverrides({"ads.sim.fill=0"});
    CommandLine cl;
    cl.inputScript = script("200 tap 426 380\n240 tap 426 240\n250 type Rexy\n260 tap 426 340\n").string();
    // Only a ceiling. The test does the stepping itself and stops when it has seen enough.
    cl.frames = 100000;
    GameApp& app = open(cl);
    // Tests the condition before each step, so it takes no step when the condition already holds.
    // After the limit it asks once more, so a condition met by the last step still counts. With a
    // condition that is never true it simply plays that many frames.
    auto stepUntil = [&app](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) app.step();
        return done();
    };
    auto tapOn = [&app](platform::DisplayObject& object) {
        const auto bounds = object.getBounds(&app.framework().stage());
        // Press and release fall on two separate frames, each played before the next event. The
        // point is the middle of the object's bounds on the stage, hence inStageUnits.
        for (auto kind : {platform::InputEvent::Kind::PointerDown, platform::InputEvent::Kind::PointerUp}) {
            platform::InputEvent e;
            e.kind = kind;
            e.x = bounds.x + bounds.width / 2;
            e.y = bounds.y + bounds.height / 2;
            e.inStageUnits = true;
            app.framework().inject(e);
            app.step();
        }
    };
    ASSERT_TRUE(stepUntil([&] { return app.entry().game() != nullptr; }, 600));
    Game& game = *app.entry().game();
    InSelect& select = *game.inSelect();
    // A screen takes touches once the overlay has faded away.
    auto settled = [&game](const char* screen) {
        return game.getNowScreen() == screen && !game.isChanging() && !game.interLoading()->visible();
    };
    ASSERT_TRUE(stepUntil([&] { return settled("Select"); }, 1200));
    ASSERT_TRUE(select.isDrawn());
    EXPECT_EQ(select.selectedIdx(), 0);

    // The Mosasaurus is locked and costs the 100 crystals a new account starts with.
    const auto mosa = DuziMgr::getInstance().getMyDuziData(4);
    ASSERT_TRUE(mosa && mosa->lockFlag());
    ASSERT_EQ(DataMgr::getInstance().getJewel(), 100);
    // Tapping the slot only selects the dinobot. Buying starts with the OK button, which opens a
    // popup that asks first.
    tapOn(*select.duziSlots()[4]);
    EXPECT_EQ(select.selectedIdx(), 4);
    tapOn(*select.okButton());
    stepUntil([] { return false; }, 20);
    // Stops here if another popup is up, as the next tap would otherwise confirm the wrong
    // question.
    ASSERT_EQ(PopMsg::getInstance().type(), "buy_duzi");
    tapOn(PopMsg::getInstance().okBtn());
    ASSERT_TRUE(stepUntil([&] { return !mosa->lockFlag(); }, 60));
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 0);
    EXPECT_EQ(select.duziSlots()[4]->currentFrame(), DuziSelectScreen::ICON_OPEN);
    // The same button now chooses instead of buying, so the tap further down leads on to the base
    // screen and opens no second purchase.
    EXPECT_EQ(select.okLabel(), CommonBtn::STR_OK);

    stepUntil([] { return false; }, 20);
    tapOn(*select.okButton());
    ASSERT_TRUE(stepUntil([&] { return game.isChanging(); }, 200));
    EXPECT_EQ(DataMgr::getInstance().getUserDuzi(), 4);
    ASSERT_TRUE(stepUntil([&] { return settled("Game"); }, 600));
    EXPECT_TRUE(game.inGame()->isDrawn());
    EXPECT_FALSE(select.isDrawn());

    // The base screen: the entrance brings the menus and the top bar in, the first visit asks
    // for the balances and the check-in, and nothing holds the input once they answered.
    InGame& base = *game.inGame();
    ASSERT_TRUE(
        stepUntil([&] { return base.interfaceShown() && base.inputArmed() && !game.isMkShown(); }, 600));
    EXPECT_EQ(base.getNowInter(), InGame::INTER_MAIN);
    // Indexes count from 0 and codes from 1, so index 4 shows as D0005.
    EXPECT_EQ(base.duziCode(), "D0005");
    EXPECT_TRUE(game.topInter()->visible());
    EXPECT_EQ(game.topInter()->mode(), 0);
    EXPECT_TRUE(base.leftMenuSp()->visible() && base.rightMenuSp()->visible() && base.botMenuSp()->visible());
    EXPECT_FALSE(base.firstPopPending());
    // Leaves a picture in the output folder for a person to look at. The test checks only that it
    // could be written.
    ASSERT_TRUE(app.framework().snapshot(testsupport::outputDir() / "base_main_app.png"));
    while (PopMsg::getInstance().visible()) PopMsg::getInstance().destroy();
    // The first visit's check-in opened its popup over the screen; the player closes it.
    if (game.popAttend()->visible()) {
        stepUntil([] { return false; }, 30);
        tapOn(game.popAttend()->closeBtn());
    }
    ASSERT_TRUE(stepUntil([&] { return !game.popAttend()->visible(); }, 60));

    // Its arena button: the partner selection, with the main one dimmed.
    stepUntil([] { return false; }, 20);
    tapOn(*base.button("arenaBtn"));
    InSelectSub& sub = *game.inSelectSub();
    ASSERT_TRUE(stepUntil([&] { return settled("SelectSub"); }, 600));
    ASSERT_TRUE(sub.isDrawn());
    EXPECT_EQ(sub.userIdx(), 4);
    // Nothing has been tapped on this screen yet, so 1 is its own preselection. The OK button
    // hands that index on, and DataMgr returns it as the partner.
    EXPECT_EQ(sub.selectedIdx(), 1);
    EXPECT_DOUBLE_EQ(sub.duziAnis()[4]->skeletonAni()->skeleton().r(), 0.5);
    tapOn(*sub.okButton());
    EXPECT_EQ(DataMgr::getInstance().getSubDuzi(), 1);
    // Waits for the screen's name alone, not for the overlay to fade, so the battle screen need
    // not be ready for touches yet.
    ASSERT_TRUE(stepUntil([&] { return game.getNowScreen() == "Arena"; }, 600));
    EXPECT_FALSE(sub.isDrawn());
    app.close();

    // The checks above read the game's own state; these lines show that the purchase, the choice,
    // the balance and the check-in also reached the server and were accepted.
    const std::string log = fileText(mFolders.log / "server.log");
    EXPECT_NE(log.find("buy_duzi TRUE"), std::string::npos) << log;
    EXPECT_NE(log.find("save_char TRUE"), std::string::npos) << log;
    EXPECT_NE(log.find("upjewel TRUE"), std::string::npos) << log;
    EXPECT_NE(log.find("attend TRUE"), std::string::npos) << log;
}

// The executable itself, twice, each time with a fresh player: the same snapshot, byte for byte.
TEST(GameAppRun, TwoHeadlessRunsOfOneScriptGiveTheSameSnapshot) {
    // The process id keeps test processes running side by side out of each other's folder, and
    // remove_all clears what an earlier process with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("dino-runs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "script.txt") << "30 tap 400 240\n90 tap 300 300\n";
    std::string snapshots[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path home = folder / ("home" + std::to_string(run));
        const fs::path shot = folder / ("shot" + std::to_string(run) + ".png");
        // Separate data and state homes make each run a new player. The cd lets the script, the
        // snapshot and the output file go by relative names, and standard error joins the output
        // so that a failure can show both.
        const std::string command = "cd '" + folder.string() + "' && XDG_DATA_HOME='" +
                                    (home / "data").string() + "' XDG_STATE_HOME='" +
                                    (home / "state").string() +
                                    "' SDL_AUDIODRIVER=dummy '" DINO_BUILD_DIR "/game/dinobots' --headless" +
                                    " --input script.txt --frames 60 --snapshot shot" + std::to_string(run) +
                                    ".png > out" + std::to_string(run) + ".txt 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0)
            << fileText(folder / ("out" + std::to_string(run) + ".txt"));
        // The second tap is pressed at frame 90 and released at 91, the script's last event; 60
        // frames more make 151.
        EXPECT_NE(fileText(folder / ("out" + std::to_string(run) + ".txt"))
                      .find("the input script's last command ran at frame 91; the run ended 60 frames later, "
                            "at frame 151"),
                  std::string::npos);
        snapshots[run] = fileText(shot);
        EXPECT_TRUE(fs::exists(home / "data" / "dinobots-server" / "dinoserver.sqlite3"));
    }
    // Two missing snapshots would both read as empty and so count as equal; this check rules that
    // out. The comparison below yields a plain bool, so a mismatch does not print two PNGs.
    EXPECT_FALSE(snapshots[0].empty());
    EXPECT_TRUE(snapshots[0] == snapshots[1]);
    // A failed assertion in the loop returns before this line, which leaves the folder with its
    // output files for a look.
    fs::remove_all(folder);
}

}  // namespace
