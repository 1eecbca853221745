#include "ui/ArenaTopInter.hpp"

void ArenaTopInter::setPowerOn(bool on, bool /*tween*/) {
    mPowerOn = on;
}

void ArenaTopInter::setPowerBar(double ratio, bool /*tween*/) {
    mPowerBar = ratio;
}
