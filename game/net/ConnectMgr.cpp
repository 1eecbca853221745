#include "net/ConnectMgr.hpp"

ConnectMgr::ConnectMgr() = default;

void ConnectMgr::chkVersion() {
    // The request goes out once the server transport is wired in; until then the run stays
    // on the title screen.
    ++mChkVersionCount;
}
