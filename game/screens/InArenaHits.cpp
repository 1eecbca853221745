// Who a fighter's blow reaches, with which box, attack factor, effects and charge, and what the
// screen does around it: the event sounds, the ice shatter's white flash, a dash that stops on a
// blow its defender refused.
#include <nlohmann/json.hpp>

#include "gameManager/AniMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "platform/animation/Tween.hpp"
#include "screens/InArena.hpp"

namespace {

// Two fighters dashing into each other are thrown this far apart along the other's facing.
constexpr double CLASH_PUSH = 150;
constexpr double CLASH_FACTOR = 1.5;
constexpr double SHATTER_FLASH_T = 0.2;

using Json = nlohmann::json;

Json effects(std::initializer_list<Json> entries) {
    Json list = Json::array();
    for (const Json& e : entries) list.push_back(e);
    return list;
}

Json entry(const char* name) {
    return Json::array({name});
}

Json entry(const char* name, double value) {
    return Json::array({name, value});
}

void play(const char* id) {
    SoundMgr::getInstance().playSound(id);
}

bool heavyDasher(const std::string& code) {
    return code == DuziMgr::ANKYLO || code == DuziMgr::MOSA || code == DuziMgr::IRON_TREX;
}

}  // namespace

bool InArena::boxesMeet(const platform::DisplayObject& a, const platform::DisplayObject& b) const {
    return !a.getBounds(this).intersection(b.getBounds(this)).isEmpty();
}

DuziAni* InArena::defenderOf(const DuziAni& attacker) const {
    return &attacker == mMyDuzi ? mEnDuzi : mMyDuzi;
}

void InArena::duziAttack(DuziAni& attacker, const nlohmann::json& effectList) {
    DuziAni* defender = defenderOf(attacker);
    if (!hasHp(defender) || !boxesMeet(*attacker.attQd(), *defender->hitQd())) return;
    defender->damageAttack(attacker.getAtt(1), effectList.is_array() ? effectList : Json::array());
}

void InArena::duziDashAttack(DuziAni& attacker, const std::string& event) {
    // No HP test: the intake refuses a fighter without HP, and the dash then stops.
    DuziAni* defender = defenderOf(attacker);
    if (!defender || !boxesMeet(*attacker.attQd(), *defender->hitQd())) return;
    if (defender->getNowAni() == AniMgr::ANI_DASH_ATTACK && defender->duziCode() != DuziMgr::BRACHIO) {
        // A clash: each takes the other's heavy roll; a knock-out by the first refuses the second.
        defender->damageAttack(attacker.getAtt(CLASH_FACTOR),
                               effects({entry("dash", CLASH_PUSH * attacker.dir())}));
        attacker.damageAttack(defender->getAtt(CLASH_FACTOR),
                              effects({entry("dash", CLASH_PUSH * defender->dir())}));
        play(SoundMgr::SOUND_D_HIT);
        return;
    }
    const std::string& code = attacker.duziCode();
    double factor = 0;
    double push = 0;
    bool charged = true;
    if (event == "hit_1/1") {
        factor = 1.5;
        push = attacker.dashDist1();
    } else if (event == "hit_1/3" || event == "hit_2/3") {
        play(SoundMgr::SOUND_D_DEF_DASH);
        factor = 0.3;
        push = attacker.dashDist1();
        charged = false;
    } else if (event == "hit_3/3") {
        play(SoundMgr::SOUND_D_ATT_1);
        factor = 1.3;
        push = attacker.dashDist2();
    } else if (event == "hit_dash_1") {
        play(SoundMgr::SOUND_D_DEF_DASH);
        if (code == DuziMgr::DARK_TREX) play(SoundMgr::SOUND_LAND);
        factor = heavyDasher(code) ? 0.2 : 0.3;
        push = attacker.dashDist1();
        charged = false;
    } else if (event == "hit_dash_2") {
        play(SoundMgr::SOUND_D_ATT_1);
        if (code == DuziMgr::DARK_TREX) play(SoundMgr::SOUND_MISS_S_1);
        factor = heavyDasher(code) ? 1.2 : code == DuziMgr::DARK_TREX ? 1.4 : 1.5;
        push = attacker.dashDist2();
    } else if (event == "hit_dash_3") {
        play(SoundMgr::SOUND_D_DEF_DASH);
        factor = 0.3;
        charged = false;
    } else {
        return;
    }
    AttackValue value = attacker.getAtt(factor);
    if (!charged) value.charge = 0;
    // A dodging or shielded defender stops the dash where it is; a miss lets it run on.
    if (!defender->damageAttack(value, effects({entry("dash", push)}))) attacker.stopDash();
}

void InArena::chkDuziSuperAttack(DuziAni& attacker, const std::string& event) {
    if (event == "charge_att_1/1") play(SoundMgr::SOUND_D_S_ATT);
    if (event == "super_hit_act") {
        if (mExSkillMask) {
            mExSkillMask->setAlpha(1);
            platform::Tween::to(mExSkillMask, SHATTER_FLASH_T, {{"alpha", 0.0}}, {.owner = this});
        }
        play(SoundMgr::SOUND_ICE0);
    }
    DuziAni* defender = defenderOf(attacker);
    if (!hasHp(defender) || !boxesMeet(*attacker.spAttQd(), *defender->hitQd())) return;
    const Json push = entry("push", attacker.spPushDist());
    const Json hit = entry("hit");
    auto blow = [&](double factor, const Json& list) {
        defender->damageAttack(attacker.getSkillAtt(factor), list);
    };
    if (event == "super_hit_1/3" || event == "super_hit_2/3" || event == "super_hit_3/3") {
        // The Brachiosaurus freezes without damage; the Dark T-Rex strikes; nobody else has these.
        if (attacker.duziCode() == DuziMgr::BRACHIO)
            defender->damageAttack(AttackValue::KIND_NONE, 0, effects({entry("ice")}), 0);
        else if (attacker.duziCode() == DuziMgr::DARK_TREX)
            blow(0.4, effects({push, hit}));
    } else if (event == "charge_att_1/1" || event == "hit_4/4") {
        blow(1, effects({push, hit}));
    } else if (event == "super_hit_act") {
        // The shatter: only a frozen defender takes it, and its "hit" thaws it.
        if (defender->iceFlag()) blow(1, effects({hit}));
    } else if (event == "super_hit_1/5") {
        blow(0.4, effects({hit}));
    } else if (event == "super_hit_5/5") {
        blow(2.4, effects({push, hit}));
    } else {
        blow(1, effects({hit}));
    }
}

void InArena::duziRangeAttack(DuziAni& attacker) {
    DuziShotSp* shots = &attacker == mMyDuzi ? mMyDuziShotSp.get() : mEnDuziShotSp.get();
    if (shots) shots->fire(attacker);
}
