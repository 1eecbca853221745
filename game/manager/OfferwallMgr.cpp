#include "manager/OfferwallMgr.hpp"

OfferwallMgr::OfferwallMgr() = default;

void OfferwallMgr::chkUpRuby() {
    // No offerwall can have been opened yet, so there is no balance to ask for.
    ++mChkUpRubyCount;
}
