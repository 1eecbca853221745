#include "ui/GameShopInter.hpp"

#include "gameManager/DataMgr.hpp"
#include "manager/IAPEvent.hpp"
#include "manager/IAPManager.hpp"
#include "net/ConnectMgr.hpp"

GameShopInter::GameShopInter(InGame& inGame) : mInGame(inGame) {
    setVisible(false);
    IAPManager::getInstance().addEventListener(IAPEvent::PURCHASE_PRE_RESULT, this,
                                               &GameShopInter::onPurchaseReady);
    mListening = true;
}

GameShopInter::~GameShopInter() {
    destroy();
}

void GameShopInter::init(const std::string& tab) {
    mShown = true;
    if (!tab.empty()) mTab = tab;
    updateBoxTimer();
    updateAfterInapp();
    setVisible(true);
}

void GameShopInter::hide(bool) {
    mShown = false;
    setVisible(false);
}

void GameShopInter::destroy() {
    hide(false);
    if (mListening && IAPManager::hasInstance())
        IAPManager::getInstance().removeEventListener(IAPEvent::PURCHASE_PRE_RESULT, this,
                                                      &GameShopInter::onPurchaseReady);
    mListening = false;
}

void GameShopInter::activeMenu(const std::string& tab) {
    if (!tab.empty()) mTab = tab;
}

void GameShopInter::updateBoxTimer() {
    const DataMgr& data = DataMgr::getInstance();
    mBoxA = data.getBoxAStr();
    mBoxB = data.getBoxBStr();
}

void GameShopInter::updateAfterInapp() {
    const DataMgr& data = DataMgr::getInstance();
    mPackA = data.pack_a();
    mPackB = data.pack_b();
}

void GameShopInter::onPurchaseReady(platform::Event& event) {
    const auto* iap = dynamic_cast<IAPEvent*>(&event);
    if (!iap || !iap->params || !ConnectMgr::hasInstance()) return;
    const PurchaseDetails& details = *iap->params;
    ConnectMgr::getInstance().connInapp(details.productId, "", details.orderId, details.purchaseData,
                                        details.signature);
}
