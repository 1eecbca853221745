#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/objects/ani/DuziAniTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Juggler.hpp"
#include "screens/InArena.hpp"

/// A battle on the real screen and actors: fighters made from team save objects, set up by the
/// screen and stepped frame by frame (the screen's step, then the animation clock).
class BattleTestEnv : public DuziAniTestEnv {
  protected:
    void SetUp() override {
        DuziAniTestEnv::SetUp();
        makeGame(false, false);
        mArena = std::make_shared<InArena>(game());
    }

    void TearDown() override {
        mArena->disposeTemporarily();
        mArena.reset();
        DuziAniTestEnv::TearDown();
    }

    InArena& arena() { return *mArena; }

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

    /// A fighter of one side with its record bound, as the pre-battle screen leaves it.
    static std::shared_ptr<DuziAni> fighter(bool mine, const nlohmann::json& save) {
        const std::string code = save["dcode"];
        auto a = mine ? AniMgr::getInstance().getMyDuzi(code) : AniMgr::getInstance().getEnDuzi(code);
        a->init(DuziAni::ARENA_STATUS_NONE, data(save));
        return a;
    }

    /// A stage battle (one a side) or an arena battle (two a side), set up and started, the
    /// fighters in play `gap` pixels apart.
    void battle(std::vector<nlohmann::json> my, std::vector<nlohmann::json> en, double gap = 400,
                bool start = true) {
        // Fresh actors every battle: nothing a fighter counted carries into the next case.
        arena().disposeTemporarily();
        AniMgr::getInstance().removeMyDuziAll();
        AniMgr::getInstance().removeEnDuzi();
        ArenaMgr& state = ArenaMgr::getInstance();
        state.initArena(my.size() > 1 ? ArenaMgr::BTYPE_2ON2 : ArenaMgr::BTYPE_1ON1);
        state.reinitArenaData();
        std::vector<InArena::DuziPtr> mine;
        std::vector<InArena::DuziPtr> theirs;
        for (const auto& save : my) mine.push_back(fighter(true, save));
        for (const auto& save : en) theirs.push_back(fighter(false, save));
        arena().initFighters(mine, theirs);
        me().setX(0);
        foe().setX(gap);
        if (start) arena().startArena();
    }

    DuziAni& me() { return *arena().getMyDuzi(); }
    DuziAni& foe() { return *arena().getEnDuzi(); }

    /// One battle frame: the screen's step, then the skeletons.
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

    std::shared_ptr<InArena> mArena;
};
