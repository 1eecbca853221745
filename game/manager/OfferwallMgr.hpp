#pragma once

#include <vector>

#include "util/Singleton.hpp"

/// The offerwalls (TNK, NAS, Tapjoy). When the app comes back to the foreground the server is
/// asked for the crystals an offerwall opened meanwhile may have credited.
class OfferwallMgr : public Singleton<OfferwallMgr> {
  public:
    OfferwallMgr();

    /// Asks the server for the current balance if an offerwall was opened since the last check.
    void chkUpRuby();

    /// Tells the player the crystals the offerwalls credited (the toast comes with the
    /// offerwalls); records the amount.
    void makeJewel(int amount) { mMadeJewel.push_back(amount); }
    const std::vector<int>& madeJewel() const { return mMadeJewel; }

    /// How often the app asked since the start of the run.
    int chkUpRubyCount() const { return mChkUpRubyCount; }

  private:
    int mChkUpRubyCount = 0;
    std::vector<int> mMadeJewel;
};
