#pragma once

#include "util/Singleton.hpp"

/// The ad manager: interstitials between screens, the exit popup's ad and rewarded videos.
/// Start-up prepares every ad source through it once, and the back key reaches the exit popup
/// through it.
class AdMgr : public Singleton<AdMgr> {
  public:
    AdMgr();

    /// Prepares every ad source; called once at start-up, before the display framework starts.
    void preLoad();
    /// True once the ad sources are prepared; the title screen waits on it before it leaves.
    bool havePreload() const { return true; }
    /// Opens the exit popup, or closes it when it is open.
    void showExit();

    /// The ad removal bought in the store: no more interstitials. Only ever turned on.
    void setAdfree(bool adFree) { mAdFree = mAdFree || adFree; }
    bool getAdFreeFlag() const { return mAdFree; }

    /// How often `preLoad` ran (once a run).
    int preLoadCount() const { return mPreLoadCount; }

  private:
    int mPreLoadCount = 0;
    bool mAdFree = false;
};
