/*
 * Checks whether a dinobot has room for the fixed starter armour and stores its pieces. grant()
 * does not look at the room itself, so fits() has to be asked first.
 */
#include "server/StartSet.hpp"

#include <algorithm>

namespace server {

bool StartSet::fits(Database& db, std::int64_t custno, std::string_view dcode, std::int64_t slotEqp) {
    const std::int64_t held = ArmourStore(db).count(custno, dcode);
    // With 100 slots or more, 97 held items still fit (97 + 3 = 100) and 98 do not.
    return held + PIECES <= std::min(slotEqp, SLOT_EQP_MAX);
}

std::vector<ArmourRow> StartSet::grant(Database& db, std::int64_t custno, std::string_view dcode) {
    ArmourStore armour(db);
    std::vector<ArmourRow> items;
    for (const Piece& piece : PIECE_LIST) {
        ArmourRow item;
        item.duziCode = dcode;
        item.code = piece.code;
        item.att = piece.att;
        item.def = piece.def;
        item.sta = piece.sta;
        item.idx = armour.insert(custno, item);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace server
