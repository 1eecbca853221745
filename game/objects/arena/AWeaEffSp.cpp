#include "objects/arena/AWeaEffSp.hpp"

#include "objects/ani/DuziAni.hpp"

void AWeaEffSp::init(const std::shared_ptr<DuziAni>& duzi) {
    if (duzi) mDuzi.push_back(duzi);
}

void AWeaEffSp::fire(const std::string& name, DuziAni& duzi) {
    mFired = name;
    mFiredFrom = &duzi;
}

void AWeaEffSp::destroyEff() {
    mDuzi.clear();
    mFired.clear();
    mFiredFrom = nullptr;
}

int AWeaEffSp::boundCount() const {
    int live = 0;
    for (const auto& duzi : mDuzi)
        if (!duzi.expired()) ++live;
    return live;
}

void AWeaEffSp::destroy() {
    destroyEff();
    removeChildren(0, -1, true);
}
