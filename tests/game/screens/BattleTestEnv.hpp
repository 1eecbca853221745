#pragma once

#include <httplib.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/objects/ani/DuziAniTestEnv.hpp"
#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/AWeaEff.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "platform/animation/Juggler.hpp"
#include "screens/InArena.hpp"
#include "server/GameServer.hpp"
#include "ui/ArenaReadyInter.hpp"

/// A battle on the real root's battle screen, the game's managers and actors, started the way
/// the game starts one: the screen drawn in its steps, the pre-battle screen opened, the enemy
/// revealed, the hand-over and the set-up, all on the framework's frames (only the VS intro's
/// wait is cut short). The
/// fighters' records are rewritten from team save objects first (through the records' own
/// initialiser), so a case can stage the fight it needs. With `useServer` the server client's
/// requests go to the in-process server (carried by `carry`), on a clock that runs with the
/// frames.
class BattleTestEnv : public DuziAniTestEnvOf<RoundTripTestEnv> {
  public:
    /// What a side's weapon layer plays now, by the name it was fired with ("mis", "power1" to
    /// "power3", "meteo", "super"); "" when nothing plays.
    static std::string firedWeapon(const AWeaEffSp& weapons) {
        auto plays = [](const AWeaEffPtr& effect) { return effect && effect->playing(); };
        for (int slot : {0, 1}) {
            if (plays(weapons.duziSuperWeaEff(slot))) return "super";
            if (plays(weapons.duziDashWeaEff(slot))) return "meteo";
        }
        if (plays(weapons.misWeaEff())) return "mis";
        if (plays(weapons.powerShootAni())) {
            // The dinopower shot plays "play_0N" for level N.
            const std::string animation = weapons.powerShootAni()->spAni()->state().currentAnimationName();
            return "power" + animation.substr(animation.size() - 1);
        }
        return "";
    }

  protected:
    void SetUp() override {
        DuziAniTestEnvOf<RoundTripTestEnv>::SetUp();
        BuffMgr::getInstance().init();
    }

    void TearDown() override {
        if (arena().isDrawn()) arena().disposeTemporarily();
        DuziAniTestEnvOf<RoundTripTestEnv>::TearDown();
    }

    InArena& arena() { return *game().inArena(); }

    /// A dinobot as another player's save would carry it.
    static nlohmann::json team(const std::string& code, int att = 100, int def = 10, int sta = 1000,
                               int ctp = 100, int ctd = 100, int skill = 0) {
        return {{"dcode", code}, {"lv", 10},   {"att", att}, {"def", def}, {"sta", sta}, {"spd", 100},
                {"ctd", ctd},    {"ctp", ctp}, {"eqpH", ""}, {"eqpB", ""}, {"eqpL", ""}, {"skill", skill}};
    }

    static std::shared_ptr<ArenaDuziData> data(const nlohmann::json& save) {
        auto record = std::make_shared<ArenaDuziData>();
        record->initEnUserData(save);
        return record;
    }

    // ---- the server ----
    /// The in-process server with a new account loaded as the game-info reply loads it.
    void useServer() {
        startServer(seeded(11), "Rexy", "ad-battle");
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mServer->port());
        mClient->set_read_timeout(5);
        httplib::Params params{
            {"myObject",
             nlohmann::json{{"flag", "gameinfo"}, {"custno", mCustno}, {"platform", "android"}}.dump()}};
        const auto res = mClient->Post(server::GameServer::ACTION_PATH, params);
        ASSERT_TRUE(res);
        const nlohmann::json r = nlohmann::json::parse(res->body)["result"];
        DuziMgr::getInstance().setDuziData(r["duzi_list"]);
        DataMgr::getInstance().setUserInfo("gameinfo", r["user_info"], r["tier_list"]);
        mServed = true;
    }
    /// Carries every request the client has waiting to the server and its answer back.
    void carry() {
        for (int round = 0; round < 16 && !fake().pendingIds().empty(); ++round) {
            const auto id = fake().pendingIds().front();
            std::string body;
            for (const auto& s : fake().requests())
                if (s.id == id) body = s.request.field("myObject");
            httplib::Params params{{"myObject", body}};
            const auto res = mClient->Post(server::GameServer::ACTION_PATH, params);
            ASSERT_TRUE(res);
            ASSERT_TRUE(fake().respond(id, res->status, res->body));
        }
    }
    /// The flags of the requests sent so far, in order.
    std::vector<std::string> flags() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < sentCount(); ++i) out.push_back(flagOf(i));
        return out;
    }
    int sentOf(const std::string& flag) const {
        int n = 0;
        for (std::size_t i = 0; i < sentCount(); ++i)
            if (flagOf(i) == flag) ++n;
        return n;
    }

    // ---- frames ----
    /// Framework frames: the animation clock, then the screen's frame handler; the server's
    /// clock follows them.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            frame();
            ++mFrames;
            mNow = START_TIME + mFrames / 60;
        }
    }
    /// Frames until the condition holds; false when it did not within `limit` frames.
    bool framesUntil(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames();
        }
        return done();
    }

    // ---- the road into a battle ----
    /// The root enters the battle screen: it draws in its steps and opens the pre-battle screen.
    void enter() {
        arena().initialize();
        ASSERT_TRUE(framesUntil([this] { return arena().isDrawn(); }));
    }

    /// Stages the records and takes the game's road to the set-up (and, with `start`, the
    /// fight): one a side is a stage battle, two a side an arena battle. The fighters in play
    /// end `gap` pixels apart.
    /// With `rematch` a screen drawn for the same kind of battle is kept and the battle comes
    /// through the result panel's rematch instead.
    void battle(std::vector<nlohmann::json> my, std::vector<nlohmann::json> en, double gap = 400,
                bool start = true, bool rematch = false) {
        const bool arenaBattle = my.size() > 1;
        const bool again =
            rematch && arena().isDrawn() && ArenaMgr::getInstance().isArenaBattle() == arenaBattle;
        // Fresh actors every battle: nothing a fighter counted carries into the next case.
        if (arena().isDrawn() && !again) arena().disposeTemporarily();
        ArenaMgr& state = ArenaMgr::getInstance();
        if (!again) state.initArena(arenaBattle ? ArenaMgr::BTYPE_2ON2 : ArenaMgr::BTYPE_1ON1);
        DataMgr& account = DataMgr::getInstance();
        DuziMgr& roster = DuziMgr::getInstance();
        account.setUserDuzi(DuziMgr::getFrameForCode(my[0]["dcode"].get<std::string>()));
        roster.getMyDuziData()->initEnUserData(my[0]);
        if (arenaBattle) {
            account.setSubDuzi(DuziMgr::getFrameForCode(my[1]["dcode"].get<std::string>()));
            roster.getMySubDuziData()->initEnUserData(my[1]);
        }
        // The buffs a case set stand for the player's picks on the pre-battle screen, which
        // offers the unpaid ones afresh when it opens.
        BuffMgr& buffs = BuffMgr::getInstance();
        std::array<int, 3> picks{};
        for (int b = 0; b < 3; ++b) picks[static_cast<std::size_t>(b)] = buffs.getShopBuff(b);
        if (again)
            arena().reinitArena();
        else
            enter();
        for (int b = 0; b < 3; ++b) buffs.setShopBuff(b, picks[static_cast<std::size_t>(b)]);
        if (arenaBattle) {
            // What the opponent search's reply does; the screen passes it to the pre-battle screen
            // only while a search is out, which the cases do not send.
            roster.makeEnArenaDuziData(en[0], en[1]);
            arena().readyInter()->readyBattle();
        } else {
            arena().readyInter()->readyBattle();
            // The computer's dinobot, staged: the partner index names the actor that shows it.
            account.setSubDuzi(DuziMgr::getFrameForCode(en[0]["dcode"].get<std::string>()));
            roster.getEnDuziData(0)->initEnUserData(en[0]);
            AniMgr::getInstance().getMySubDuzi()->init(DuziAni::ARENA_STATUS_NONE, roster.getEnDuziData(0));
        }
        // The VS intro's 4 s are the pre-battle screen's own (the road's test plays them); a case
        // takes the hand-over once the enemy side is revealed.
        ASSERT_TRUE(
            framesUntil([this] { return arena().readyInter()->phase() == ArenaReadyInter::Phase::INTRO; }));
        arena().readyArena();
        ASSERT_TRUE(framesUntil([this] { return arena().getMyDuzi() != nullptr; }));
        // READY runs its 2 s on the animation clock alone, so the fight begins with no fighter
        // stepped yet: a case counts its fighters' frames from the start.
        for (int i = 0; start && i < 200 && arena().playStatus() != InArena::PLAY_BATTLE; ++i)
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
        if (start) {
            ASSERT_EQ(arena().playStatus(), InArena::PLAY_BATTLE);
        }
        me().setX(0);
        foe().setX(gap);
    }

    DuziAni& me() { return *arena().getMyDuzi(); }
    DuziAni& foe() { return *arena().getEnDuzi(); }

    /// One battle frame stepped by hand: the screen's step, then the skeletons.
    void battleFrame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            arena().enterHandler();
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
        }
    }

    /// Hits the fighter with no damage and the given effect list.
    static bool effect(DuziAni& a, const nlohmann::json& effects) {
        return a.damageAttack("N", 0, effects, 0);
    }

    static nlohmann::json list(const std::string& name) {
        return nlohmann::json::array({nlohmann::json::array({name})});
    }
    static nlohmann::json list(const std::string& name, double value) {
        return nlohmann::json::array({nlohmann::json::array({name, value})});
    }

    std::unique_ptr<httplib::Client> mClient;
    bool mServed = false;
    std::int64_t mFrames = 0;
};
