/*
 * Tracks a state per shop buff and prices the chosen ones: only BUFF_ACTIVE entries count towards
 * the cost, so a BUFF_IN_USE entry adds nothing to it.
 */
#include "gameManager/BuffMgr.hpp"

#include <algorithm>

#include "gameManager/DataMgr.hpp"

namespace {

bool isBuff(int buff) {
    return buff >= 0 && buff < BuffMgr::SHOP_BUFF_NUM;
}

}  // namespace

void BuffMgr::init() {
    if (mCreated) return;
    mCreated = true;
    mStates.fill(BUFF_DEACTIVE);
}

void BuffMgr::initShopBuff() {
    for (auto& state : mStates) {
        if (state == BUFF_ACTIVE) state = BUFF_DEACTIVE;
    }
}

int BuffMgr::getShopBuff(int buff) const {
    return isBuff(buff) ? mStates[static_cast<std::size_t>(buff)] : BUFF_DEACTIVE;
}

void BuffMgr::setShopBuff(int buff, int state) {
    if (isBuff(buff)) mStates[static_cast<std::size_t>(buff)] = state;
}

int BuffMgr::activeCount() const {
    return static_cast<int>(std::count(mStates.begin(), mStates.end(), BUFF_ACTIVE));
}

// The total for all chosen buffs plus one more is compared: with two active, 5 + 5 * 2 = 15
// crystals are needed.
bool BuffMgr::chkShopBuffCash(int /*buff*/) const {
    return DataMgr::getInstance().getJewel() >= SHOP_BUFF_PRICE + SHOP_BUFF_PRICE * activeCount();
}

int BuffMgr::getShopBuffCach() const {
    return SHOP_BUFF_PRICE * activeCount();
}
