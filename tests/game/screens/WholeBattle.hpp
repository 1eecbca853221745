#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "Game.hpp"
#include "game/roundtrip/InProcessServer.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "platform/display/Button.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"
#include "server/GameServer.hpp"
#include "support/HeadlessStage.hpp"
#include "ui/ASkillBtnObj.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/DuziPower.hpp"

/// One whole battle played headless, as the player plays it: the battle screen's `initialize`
/// and its drawing steps, Start Battle tapped on the pre-battle screen, the search or buff
/// purchase carried to the in-process server, the VS intro and the hand-over, the fight with
/// the player's taps on the bottom bar's buttons at the frames a script names, the knock-out's
/// sequence and the save carried to the server, up to the result panel. Every frame is a whole
/// framework frame (the animation clock, then the screen's frame handler) and nothing is drawn.
///
/// It needs only the game, a headless stage, the fake transport the client talks to and the
/// server the requests are carried to; no test framework. The caller prepares the account and
/// the battle type (`initArena`, the stage and difficulty, the partner) and the root: the
/// driver seeds both random streams, so the same plan gives the same battle.
class WholeBattle {
  public:
    /// Buttons a script can tap: the bottom bar's skill slots (`ArenaMgr::SKILL_DASH` 0 to
    /// `SKILL_CHANGE` 3) and the dinopower mark.
    static constexpr int POWER = 4;
    /// A battle not over after ten minutes of fight has gone wrong.
    static constexpr int TEN_MINUTES = 60 * 60 * 10;
    /// Frames allowed for the road to the fight and for the end sequence to the result panel.
    static constexpr int ROAD_LIMIT = 1200;

    struct Input {
        int frame;   // frames since the fight began (0: before its first frame)
        int button;  // a skill slot or POWER
    };
    struct Plan {
        std::uint64_t gameplaySeed = 1;
        std::uint64_t cosmeticSeed = 2;
        std::vector<Input> inputs;
        int fightLimit = TEN_MINUTES;
        bool recordPositions = false;
        /// Stops once the save has gone out, without carrying it or opening the result panel.
        bool stopAtSave = false;
    };
    struct Outcome {
        bool started = false;      // the fight began
        bool knockedOut = false;   // a side lost its last fighter
        bool saved = false;        // the save request went out
        bool resultShown = false;  // the server took it and the result panel opened
        bool win = false;
        int fightFrames = 0;          // from the fight's first frame to the knock-out
        int frames = 0;               // every framework frame of the run
        std::vector<int> taps;        // frames the script's taps were made at, in order
        nlohmann::ordered_json save;  // the save request's object
        std::vector<int> banners;     // centre banner words in the order they showed
        /// Per fight frame: both fighters in play, x then y, the player's first.
        std::vector<std::array<double, 4>> positions;
    };

    /// `tick` runs after every frame (the server's clock follows the frames there).
    WholeBattle(Game& game, testsupport::HeadlessStage& stage, platform::FakeTransport& fake,
                InProcessServer& server, std::function<void()> tick = {})
        : mGame(game), mStage(stage), mFake(fake), mServer(server), mTick(std::move(tick)) {}

    Outcome run(const Plan& plan) {
        Outcome out;
        platform::Random::gameplay().seed(plan.gameplaySeed);
        platform::Random::cosmetic().seed(plan.cosmeticSeed);
        InArena& arena = *mGame.inArena();
        mSentBefore = mFake.requests().size();
        arena.initialize();
        if (!until(out, [&arena] { return arena.isDrawn() && arena.readyInter()->isOpen(); })) return out;
        tap(arena.readyInter()->battleBtn());
        if (!until(out, [&arena] { return arena.playStatus() == InArena::PLAY_BATTLE; })) return out;
        out.started = true;
        std::size_t next = 0;
        for (int f = 0; f < plan.fightLimit && arena.playStatus() != InArena::PLAY_END; ++f) {
            release();
            while (next < plan.inputs.size() && plan.inputs[next].frame <= f) {
                if (pressButton(arena, plan.inputs[next].button)) out.taps.push_back(f);
                ++next;
            }
            frame(out);
            if (plan.recordPositions) record(arena, out);
            ++out.fightFrames;
        }
        release();
        if (arena.playStatus() != InArena::PLAY_END) return out;
        out.knockedOut = true;
        out.win = arena.winFlag();
        if (!until(out, [this] { return saveSent(); })) return out;
        out.saved = true;
        out.save = lastSave();
        if (plan.stopAtSave) return out;
        carry();
        out.resultShown = until(out, [&arena] { return arena.resultInter()->visible(); });
        return out;
    }

    /// Carries every request the client has waiting to the server and its answer back.
    void carry() {
        if (!mHttp) {
            mHttp = std::make_unique<httplib::Client>("127.0.0.1", mServer.port());
            mHttp->set_read_timeout(5);
        }
        for (int round = 0; round < 16 && !mFake.pendingIds().empty(); ++round) {
            const auto id = mFake.pendingIds().front();
            std::string body;
            for (const auto& s : mFake.requests())
                if (s.id == id) body = s.request.field("myObject");
            const auto res =
                mHttp->Post(server::GameServer::ACTION_PATH, httplib::Params{{"myObject", body}});
            if (!res || !mFake.respond(id, res->status, res->body)) return;
        }
    }

  private:
    static bool isSave(const std::string& flag) {
        return flag == "save_stage_battle" || flag == "save_arena_battle";
    }
    nlohmann::ordered_json objectOf(std::size_t i) const {
        return nlohmann::ordered_json::parse(mFake.requests().at(i).request.field("myObject"), nullptr,
                                             false);
    }
    bool saveSent() const {
        for (std::size_t i = mSentBefore; i < mFake.requests().size(); ++i)
            if (isSave(objectOf(i).value("flag", ""))) return true;
        return false;
    }
    nlohmann::ordered_json lastSave() const {
        for (std::size_t i = mFake.requests().size(); i-- > mSentBefore;)
            if (const auto o = objectOf(i); isSave(o.value("flag", ""))) return o;
        return {};
    }

    /// One framework frame; a request the client sent during it goes to the server at once,
    /// except the save, which the caller carries.
    void frame(Outcome& out) {
        mStage.frame();
        ++out.frames;
        if (mTick) mTick();
        if (!saveSent()) carry();
        watchBanner(*mGame.inArena(), out);
    }
    bool until(Outcome& out, const std::function<bool()>& done, int limit = ROAD_LIMIT) {
        for (int i = 0; i < limit && !done(); ++i) {
            // A press made on the previous frame is let go on this one.
            release();
            frame(out);
        }
        release();
        return done();
    }

    /// Presses a button now; it is let go on the next frame, where the button fires.
    void tap(platform::DisplayObject& button) {
        release();
        const auto bounds = button.getBounds(&mStage.stage());
        mPressed = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
        mStage.down(mPressed->first, mPressed->second);
        mHeld = true;
    }
    void release() {
        if (!mHeld) return;
        mHeld = false;
        mStage.up(mPressed->first, mPressed->second);
    }
    bool pressButton(InArena& arena, int button) {
        ArenaBotInter* bar = arena.botInter();
        if (!bar) return false;
        platform::DisplayObject* target = nullptr;
        if (button == POWER)
            target = bar->power()->powerBtn().get();
        else if (button >= 0 && button < POWER && bar->skillBtn(button))
            target = bar->skillBtn(button)->btn().get();
        if (!target) return false;
        tap(*target);
        return true;
    }

    void record(InArena& arena, Outcome& out) {
        const DuziAni* my = arena.getMyDuzi();
        const DuziAni* en = arena.getEnDuzi();
        out.positions.push_back({my ? my->x() : 0, my ? my->y() : 0, en ? en->x() : 0, en ? en->y() : 0});
    }
    void watchBanner(InArena& arena, Outcome& out) {
        ACenterTxt* banner = arena.centerTxt();
        const bool shows = banner && banner->visible() && banner->word();
        const int word = shows ? banner->word()->currentFrame() : -1;
        if (shows && word != mBanner) out.banners.push_back(word);
        mBanner = word;
    }

    Game& mGame;
    testsupport::HeadlessStage& mStage;
    platform::FakeTransport& mFake;
    InProcessServer& mServer;
    std::function<void()> mTick;
    std::unique_ptr<httplib::Client> mHttp;
    std::size_t mSentBefore = 0;
    bool mHeld = false;
    std::optional<std::pair<double, double>> mPressed;
    int mBanner = -1;
};
