#pragma once

#include "util/Singleton.hpp"

/// The game-server client: one sender and reply handler per server action. Start-up ends
/// with its version check.
class ConnectMgr : public Singleton<ConnectMgr> {
public:
    ConnectMgr();

    /// The version check that opens every run ("verchk"); called once, when the logo is over.
    void chkVersion();

    /// How often the version check was asked for.
    int chkVersionCount() const { return mChkVersionCount; }

private:
    int mChkVersionCount = 0;
};
