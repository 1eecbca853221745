#include "manager/AdMgr.hpp"

#include "ui/PopExit.hpp"

AdMgr::AdMgr() = default;

void AdMgr::preLoad() {
    // The ad networks, offerwalls and video providers are set up here once they are wired in.
    ++mPreLoadCount;
}

void AdMgr::showExit() {
    PopExit::getInstance().init();
}
