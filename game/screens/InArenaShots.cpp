/*
 * Settles whether a shot or a weapon's box hits in the arena: `mine` picks the enemy's dinobot as
 * defender, otherwise the player's own, and only a defender with hp left whose hit quad meets the
 * box can take damage.
 */
#include <nlohmann/json.hpp>

#include "objects/ani/DuziAni.hpp"
#include "objects/arena/DuziBullet.hpp"
#include "screens/InArena.hpp"

namespace {

nlohmann::json hitEffects(const char* name) {
    return nlohmann::json::array({nlohmann::json::array({name})});
}

// Gives an array within an array, such as [["dash", 0.0]]; a plain braced list of string-first
// pairs would become a json object instead.
nlohmann::json hitEffects(const char* name, double value) {
    return nlohmann::json::array({nlohmann::json::array({name, value})});
}

}  // namespace

bool InArena::chkDuziShotAttack(bool mine, DuziBullet& shot) {
    DuziAni* defender = mine ? mEnDuzi : mMyDuzi;
    if (!hasHp(defender) || !shot.qd()) return false;
    if (!boxesMeet(*shot.qd(), *defender->hitQd())) return false;
    // A false result clears the shot's check flag and counts as no hit, so the ice effect is
    // skipped.
    if (!defender->damageAttack(shot.attArr(), nlohmann::json::array())) {
        shot.setChkFlag(false);
        return false;
    }
    defender->duziEffAni("iceShotEff");
    return true;
}

void InArena::duziWeaponAttack(bool mine, const platform::DisplayObject& box, const std::string& kind,
                               const AttackValue& attack) {
    DuziAni* defender = mine ? mEnDuzi : mMyDuzi;
    if (!hasHp(defender) || !boxesMeet(box, *defender->hitQd())) return;
    if (kind == "mis")
        defender->damageAttack(attack.kind, attack.amount, hitEffects("hit"), attack.charge);
    else if (kind == "meteo_1")
        // The first impact: two fifths of the roll, no dinopower charge.
        defender->damageAttack(attack.kind, attack.amount * 2 / 5, hitEffects("dash", 0), 0);
    else if (kind == "meteo_2")
        defender->damageAttack(attack.kind, attack.amount, hitEffects("dash", 0), 1);
}
