#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/native/ExtensionContext.hpp"
#include "util/Singleton.hpp"

class TapjoyOfferwall;
class TnkANE;
class ContactMgr;
class InGame;
class InArena;

/// The offerwalls (TNK, NAS, Tapjoy): the shop's free tab opens them with the account number as
/// the user id, and their services credit crystals to the account on the server. When the
/// player comes back the server is asked for the balance refresh "upjewel", whose reply
/// announces the credited crystals in a toast.
class OfferwallMgr : public Singleton<OfferwallMgr> {
  public:
    /// The NAS offerwall's extension.
    static constexpr const char* NAS_CONTEXT_ID = "com.nextapps.naswall";

    OfferwallMgr();
    ~OfferwallMgr();

    /// Prepares the three offerwalls; called once by the ad manager's preparation.
    void init();
    /// Sets the Tapjoy user id to the account number and makes the placement.
    void initTapjoy();
    void showTNK();
    void openNas(const std::string& userData);
    void showTapjoy();
    /// Asks for the balance refresh when an offerwall was opened since the last reply (or when
    /// forced). The mark stays until a reply comes, so a lost refresh is asked for again.
    void chkUpRuby(bool force = false);
    /// The "upjewel" reply came: the next refresh waits for the next opening.
    void upJewelArrived();
    /// Announces credited crystals; nothing for 0 or less.
    void makeJewel(int count);
    /// The credits announced this run, in order.
    const std::vector<int>& madeJewel() const { return mMadeJewel; }
    void showToast(const std::string& text);
    void setGame(InGame* inGame, InArena* inArena);

    /// How often the app asked since the start of the run.
    int chkUpRubyCount() const { return mChkUpRubyCount; }
    bool pendingRefresh() const { return mChkUpRubyF; }
    TapjoyOfferwall* tapjoyPlacement() const { return tapjoy.get(); }

  private:
    bool mChkUpRubyF = false;
    TnkANE* mTnkANE = nullptr;
    ContactMgr* cm = nullptr;
    std::unique_ptr<TapjoyOfferwall> tapjoy;
    platform::ExtensionContextPtr mNas;
    platform::ExtensionContextPtr mTapjoySdk;
    InGame* mInGame = nullptr;
    InArena* mInArena = nullptr;
    int mChkUpRubyCount = 0;
    std::vector<int> mMadeJewel;
};
