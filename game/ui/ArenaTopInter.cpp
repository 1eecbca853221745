#include "ui/ArenaTopInter.hpp"

#include <algorithm>

#include "objects/ani/DuziAni.hpp"

namespace {

void fill(std::array<ArenaTopInter::Bar, 2>& bars, const std::vector<std::shared_ptr<DuziAni>>& side) {
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i] = {1, i < side.size() && side[i] ? side[i]->sta() : 0};
}

ArenaTopInter::Bar bar(double ratio, int hp) {
    return {std::clamp(ratio, 0.0, 1.0), hp};
}

}  // namespace

void ArenaTopInter::init(const std::string& /*bType*/, const std::vector<std::shared_ptr<DuziAni>>& my,
                         const std::vector<std::shared_ptr<DuziAni>>& en) {
    fill(mMyBars, my);
    fill(mEnBars, en);
    mMyShown = mEnShown = 0;
}

void ArenaTopInter::setMyLifeBar(int idx, double ratio, int hp, bool /*tween*/) {
    mMyBars[idx == 0 ? 0 : 1] = bar(ratio, hp);
}

void ArenaTopInter::setEnemyLifeBar(int idx, double ratio, int hp, bool /*tween*/) {
    mEnBars[idx == 0 ? 0 : 1] = bar(ratio, hp);
}

void ArenaTopInter::setPowerOn(bool on, bool /*tween*/) {
    mPowerOn = on;
}

void ArenaTopInter::setPowerBar(double ratio, bool /*tween*/) {
    mPowerBar = ratio;
}
