#include "ui/ArenaBotInter.hpp"

void ArenaBotInter::setPowerOn(bool on, bool /*tween*/) {
    mPowerOn = on;
}

void ArenaBotInter::setPowerBar(double ratio, bool /*tween*/) {
    mPowerBar = ratio;
}
