#include "objects/arena/DuziShotSp.hpp"

#include "objects/ani/DuziAni.hpp"

void DuziShotSp::init(const std::shared_ptr<DuziAni>& duzi, const std::shared_ptr<DuziAni>& partner) {
    mDuzi = duzi;
    mPartner = partner;
}

void DuziShotSp::fire(DuziAni& /*duzi*/) {}

void DuziShotSp::destroy() {
    mDuzi.reset();
    mPartner.reset();
    removeChildren(0, -1, true);
}
