#pragma once

#include "util/Singleton.hpp"

/// The offerwalls (TNK, NAS, Tapjoy). When the app comes back to the foreground the server is
/// asked for the crystals an offerwall opened meanwhile may have credited.
class OfferwallMgr : public Singleton<OfferwallMgr> {
  public:
    OfferwallMgr();

    /// Asks the server for the current balance if an offerwall was opened since the last check.
    void chkUpRuby();

    /// How often the app asked since the start of the run.
    int chkUpRubyCount() const { return mChkUpRubyCount; }

  private:
    int mChkUpRubyCount = 0;
};
