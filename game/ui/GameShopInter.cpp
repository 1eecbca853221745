/*
 * Runs a shop panel of four tabs: the constructor builds the card rows, tab buttons and banner
 * once, and opening, changing tabs and closing then show, arm or slide what is there. Tab names,
 * row kinds, buttons, rows and slots are parallel arrays, so one index from tabIndex reaches a
 * tab's parts in each. A tab tap goes through onTab to activeMenu, a card tap through the row's
 * callback to tapSlot and its tab's handler. Tab buttons listen only from armInput until hide,
 * while the purchase listeners do not depend on the panel's life.
 */
#include "ui/GameShopInter.hpp"

#include <cstddef>

#include "Assets.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/IAPEvent.hpp"
#include "manager/IAPManager.hpp"
#include "manager/OfferwallMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopMsg.hpp"
#include "util/CardPanelSlide.hpp"
#include "util/Lang.hpp"

namespace Ease = platform::Ease;
using platform::Tween;

namespace {

constexpr double TAB_Y = 56;
constexpr double TAB_X = 20;
constexpr double TAB_STEP = 150;
constexpr double CARDS_X = 20;
constexpr double CARDS_Y = 124;
// The four tabs start at x 20, 170, 320 and 470, so the banner begins just where a fifth would
// stand (20 + 4 * 150 = 620). Adding a tab means moving it.
constexpr double BANNER_X = 620;
constexpr double BANNER_Y = 56;

// The recipe for one row: the kind string handed to each GameShopSlot and the number of cards.
// {"gold", 8} makes gold cards 0 to 7, and the tap handlers below accept the same index ranges, so
// a new count needs a change there too.
struct RowMake {
    const char* kind;
    int cards;
};
// By tab, in the order of GameShopInter::TABS.
constexpr std::array<RowMake, 4> ROWS{{{"drawE", 6}, {"gold", 8}, {"pack", 6}, {"free", 4}}};
// Stems of the label frames, in the order of TABS. langSuffix completes them: "goldTab" becomes
// "goldTab0002" in Japanese.
constexpr std::array<const char*, 4> TAB_LABELS{"drawETab", "goldTab", "packTab", "freeTab"};

// Any language but Korean and Japanese falls to "0001", so a label needs all three frames in the
// atlas.
std::string langSuffix() {
    if (Lang::isKorean()) return "0000";
    if (Lang::isJapanese()) return "0002";
    return "0001";
}

void warn() {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_WARN);
}

// The billing handlers use nothing of a panel: they report purchases for the whole run, also
// while no shop exists (a battle, another screen). This address only names them as listeners.
constexpr char BILLING_OWNER = 0;

// Passes a finished or restored purchase on to the server. An event of another class, one without
// details, or one that comes while no ConnectMgr exists is dropped here without a report.
void reportPurchase(platform::Event& event) {
    const auto* iap = dynamic_cast<IAPEvent*>(&event);
    if (!iap || !iap->params || !ConnectMgr::hasInstance()) return;
    const PurchaseDetails& details = *iap->params;
    ConnectMgr::getInstance().connInapp(details.productId, "", details.orderId, details.purchaseData,
                                        details.signature);
}

// The error can arrive while no message box exists, so the instance is asked for before it is
// used.
void closeWaitText(platform::Event&) {
    if (PopMsg::hasInstance()) PopMsg::getInstance().hideChargePop();
}

}  // namespace

// Rows are built before tabs, and the banner last, which sets the drawing order: later children
// lie above earlier ones. activeMenu has to come after buildRows and buildTabs because it walks
// both the rows and the buttons.
GameShopInter::GameShopInter(InGame& inGame) : mInGame(inGame) {
    setVisible(false);
    buildRows();
    buildTabs();
    mBannerBg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getShop(), "evtDescBg0000"));
    mBannerBg->setPosition(BANNER_X, BANNER_Y);
    mBannerBg->setTouchable(false);
    addChild(mBannerBg);
    // 12 narrower and 8 lower than its backing, then shifted by 6 and 4, so the text keeps an even
    // margin on all sides.
    mBannerTxt = std::make_shared<platform::TextField>(mBannerBg->width() - 12, mBannerBg->height() - 8, "",
                                                       Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 12,
                                                       0xFFE070, true);
    mBannerTxt->setAutoScale(true);
    mBannerTxt->setPosition(BANNER_X + 6, BANNER_Y + 4);
    mBannerTxt->setTouchable(false);
    addChild(mBannerTxt);
    mBannerBg->setVisible(false);
    mBannerTxt->setVisible(false);
    activeMenu(SELECT_DRAW_E);
    listenToBilling();
}

GameShopInter::~GameShopInter() {
    destroy();
}

// Adds the three billing listeners once a run. The check looks at one event type and stands for
// all three, since they are added together; without it each new panel could report the same
// purchase again.
void GameShopInter::listenToBilling() {
    IAPManager& iap = IAPManager::getInstance();
    if (iap.hasEventListener(IAPEvent::PURCHASE_PRE_RESULT)) return;
    iap.addEventListener(IAPEvent::PURCHASE_PRE_RESULT, &BILLING_OWNER, reportPurchase);
    iap.addEventListener(IAPEvent::PURCHASE_RESTORE_RESULT, &BILLING_OWNER, reportPurchase);
    iap.addEventListener(IAPEvent::CONNECTION_ERROR, &BILLING_OWNER, closeWaitText);
}

// Makes the buttons but leaves them deaf: armTabs adds their listeners once the opening is over.
void GameShopInter::buildTabs() {
    const auto atlas = Assets::getShop();
    mTabSp = std::make_shared<platform::Sprite>();
    addChild(mTabSp);
    for (std::size_t i = 0; i < TABS.size(); ++i) {
        auto button = std::make_shared<platform::Button>(Assets::getFrame(atlas, "tabBg0000"), "",
                                                         Assets::getFrame(atlas, "tabBg0001"));
        // The tab id travels as the button's name; onTab reads it back to know which tab was
        // tapped.
        button->setName(TABS[i]);
        button->setPosition(TAB_X + TAB_STEP * static_cast<double>(i), TAB_Y);
        auto label = std::make_shared<platform::Image>(Assets::getFrame(atlas, TAB_LABELS[i] + langSuffix()));
        label->setPosition((button->width() - label->width()) / 2, (button->height() - label->height()) / 2);
        // The label takes no touches of its own, so a tap on the lettering still counts for the
        // button.
        label->setTouchable(false);
        button->addChild(label);
        mTabSp->addChild(button);
        mTabBtns[i] = button;
        mTabFrames[i] = "tabBg0000";
    }
}

// Stacks the four rows on the same spot, all hidden; activeMenu later shows exactly one of them.
void GameShopInter::buildRows() {
    mCardSp = std::make_shared<platform::Sprite>();
    addChild(mCardSp);
    for (std::size_t t = 0; t < ROWS.size(); ++t) {
        auto row = std::make_shared<CardRow>();
        row->setPosition(CARDS_X, CARDS_Y);
        row->setVisible(false);
        const std::string tab = TABS[t];
        // The tab id is captured by value because the local string ends with this pass of the
        // loop. The row reports only a card index, and the captured id tells tapSlot which tab it
        // belongs to.
        row->setOnTap([this, tab](int index) { tapSlot(tab, index); });
        for (int i = 0; i < ROWS[t].cards; ++i) {
            // Only the draw cards hold the base screen.
            auto slot = std::make_shared<GameShopSlot>(ROWS[t].kind, i, t == 0 ? &mInGame : nullptr);
            row->addCard(slot);
            mSlots[t].push_back(slot);
        }
        mCardSp->addChild(row);
        mRows[t] = row;
    }
}

// Position of a tab id in TABS, or -1 for an unknown one. Callers must test for -1 before casting
// to size_t, where it would turn into a huge index.
int GameShopInter::tabIndex(const std::string& tab) {
    for (std::size_t i = 0; i < TABS.size(); ++i)
        if (tab == TABS[i]) return static_cast<int>(i);
    return -1;
}

CardRow* GameShopInter::row(const std::string& tab) const {
    const int i = tabIndex(tab);
    return i < 0 ? nullptr : mRows[static_cast<std::size_t>(i)].get();
}

const std::vector<GameShopSlotPtr>& GameShopInter::slots(const std::string& tab) const {
    // An unknown tab still needs something to refer to, and this shared empty list outlives the
    // call.
    static const std::vector<GameShopSlotPtr> none;
    const int i = tabIndex(tab);
    return i < 0 ? none : mSlots[static_cast<std::size_t>(i)];
}

platform::Button* GameShopInter::tabButton(int index) const {
    if (index < 0 || index >= static_cast<int>(mTabBtns.size())) return nullptr;
    return mTabBtns[static_cast<std::size_t>(index)].get();
}

bool GameShopInter::bannerShown() const {
    return mBannerBg && mBannerBg->visible();
}

std::string GameShopInter::bannerText() const {
    return mBannerTxt ? mBannerTxt->text() : "";
}

// Opens the panel, or opens it again. Tweens left from an earlier opening or closing are killed
// first; doing that later would also cancel the delayed armInput set up below.
void GameShopInter::init(const std::string& tab) {
    if (!mTabSp) return;
    Tween::killOwnedBy(this);
    CardPanelSlide::slideIn(*this, mTabSp, mCardSp);
    // An empty or unknown tab id leaves mTab alone, so the panel comes back on the tab it last
    // showed.
    if (!tab.empty() && tabIndex(tab) >= 0) mTab = tab;
    activeMenu(mTab);
    setBanner();
    mShown = true;
    setVisible(true);
    Tween::delayedCall(
        OPEN_TIME, [this] { armInput(); }, this);
}

// Runs OPEN_TIME after init, so a tap during the slide cannot change tabs. The mShown test keeps a
// panel that has been hidden meanwhile from being armed.
void GameShopInter::armInput() {
    if (!mShown) return;
    mInputArmed = true;
    armTabs(true);
    // Only the selected row glides; activeMenu moves this on when the tab changes.
    if (CardRow* active = row(mTab)) active->armFrames(true);
}

// Takes input away at once, before the slide, so a closing panel answers no taps. Killing the
// owned tweens also drops an armInput that is still waiting.
void GameShopInter::hide(bool animate) {
    mShown = false;
    mInputArmed = false;
    if (!mTabSp) {
        setVisible(false);
        return;
    }
    Tween::killOwnedBy(this);
    // All rows are disarmed, not just the selected one, so the result does not depend on mTab.
    for (const CardRowPtr& r : mRows) {
        r->armTouch(false);
        r->armFrames(false);
    }
    armTabs(false);
    CardPanelSlide::slideOut(*this, mTabSp, mCardSp, animate);
}

// Hides without animation, then releases the cards from both places that know them: the slot lists
// and the rows. Each slot is destroyed first, so its animations stop before it is let go. The
// destructor calls this again after an explicit call; by then the lists are empty and the loops do
// nothing.
void GameShopInter::destroy() {
    hide(false);
    Tween::killOwnedBy(this);
    for (std::size_t t = 0; t < mRows.size(); ++t) {
        for (const GameShopSlotPtr& slot : mSlots[t]) slot->destroy();
        mSlots[t].clear();
        if (mRows[t]) mRows[t]->clearCards();
    }
}

// Adds or removes the same listener on each button; init and hide must stay balanced through
// armInput for taps to work.
void GameShopInter::armTabs(bool on) {
    for (const auto& button : mTabBtns) {
        if (!button) continue;
        if (on)
            button->addEventListener(platform::Event::TRIGGERED, this, &GameShopInter::onTab);
        else
            button->removeEventListener(platform::Event::TRIGGERED, this, &GameShopInter::onTab);
    }
}

void GameShopInter::onTab(platform::Event& event) {
    const auto* button = dynamic_cast<platform::Button*>(event.currentTarget());
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    // A tap on the tab already selected gives the click sound but no refresh.
    if (!button || button->name() == mTab) return;
    activeMenu(button->name());
}

// Selects a tab in one pass: its row becomes visible and touchable, the others are hidden and
// disarmed, and the buttons take their resting frames. The constructor also calls it, when
// mInputArmed is still false, so no row starts gliding then. An unknown id changes nothing.
void GameShopInter::activeMenu(const std::string& tab) {
    const int selected = tabIndex(tab);
    if (selected < 0) return;
    mTab = tab;
    const auto atlas = Assets::getShop();
    for (std::size_t t = 0; t < mRows.size(); ++t) {
        const bool active = static_cast<int>(t) == selected;
        mRows[t]->setVisible(active);
        mRows[t]->armTouch(active);
        // The glide of a row left behind stops; the new row glides once the opening is over.
        mRows[t]->armFrames(active && mInputArmed);
        // The selected button rests on "tabBg0000", the others on "tabBg0002". The name is kept so
        // that tabFrame can report it.
        mTabFrames[t] = active ? "tabBg0000" : "tabBg0002";
        if (mTabBtns[t]) mTabBtns[t]->setUpState(Assets::getFrame(atlas, mTabFrames[t]));
    }
    const auto& cards = mSlots[static_cast<std::size_t>(selected)];
    if (tab == SELECT_PACK) {
        // For package cards the slot's init leads straight to its update, which sets the chest
        // texts and the sold-out pictures.
        for (const GameShopSlotPtr& slot : cards) slot->init();
        mBoxA = DataMgr::getInstance().getBoxAStr();
        mBoxB = DataMgr::getInstance().getBoxBStr();
        mPackA = DataMgr::getInstance().pack_a();
        mPackB = DataMgr::getInstance().pack_b();
    } else if (tab != SELECT_GOLD) {
        // Draw and free cards are read again here because coupons and the video countdown change.
        // Gold cards are left out: their prices are set when they are built and the slot's update
        // has no case for them.
        for (const GameShopSlotPtr& slot : cards) slot->update();
    }
    mRows[static_cast<std::size_t>(selected)]->resetBounds();
}

// Shows the banner only if the board holds a "grade_s_up" notice; a missing list and an empty one
// both hide it. It is called from init alone, so the time left is the one at opening.
void GameShopInter::setBanner() {
    BoardMgr& board = BoardMgr::getInstance();
    const auto notices = board.getNoticeData("grade_s_up");
    const bool show = notices && !notices->empty();
    mBannerBg->setVisible(show);
    mBannerTxt->setVisible(show);
    if (!show) return;
    const std::string head = Lang::isKorean()     ? "S급 갑옷 등장 확률 x1.5배!\n"
                             : Lang::isJapanese() ? "S等級鎧登場確率x1.5倍!\n"
                                                  : "S-level armor appeared probability x1.5!\n";
    // The first notice supplies the end time and the rest are ignored. With an end of 5000 and a
    // server time of 4400, 600 goes to getLimitTimeTxt.
    mBannerTxt->setText(head + BoardMgr::getLimitTimeTxt(notices->front().edate() - board.getSvrTime()));
}

// Keeps both chest texts current whatever tab is open, but redraws cards only on the shown tab,
// since each redraw stamps texts anew.
void GameShopInter::updateBoxTimer() {
    const DataMgr& data = DataMgr::getInstance();
    mBoxA = data.getBoxAStr();
    mBoxB = data.getBoxBStr();
    if (mTab == SELECT_PACK) {
        // Index 2 is the package tab and 3 the free tab, by the order of TABS. Cards 0 and 1 are
        // the chests, and free card 3 is the video; no others carry a countdown.
        const auto& cards = mSlots[2];
        for (std::size_t i = 0; i < cards.size() && i < 2; ++i) cards[i]->update();
    } else if (mTab == SELECT_FREE && mSlots[3].size() > 3) {
        mSlots[3][3]->update();
    }
}

void GameShopInter::updateAfterInapp() {
    const DataMgr& data = DataMgr::getInstance();
    mPackA = data.pack_a();
    mPackB = data.pack_b();
    // Refreshes the package cards even while another tab is shown, so a bought package reads as
    // sold out when the player comes back.
    for (const GameShopSlotPtr& slot : mSlots[2]) slot->update();
}

void GameShopInter::makePurchase(const std::string& productId) {
    // The wait message goes up before the store is asked, so an answer that comes at once finds it
    // there to close.
    PopMsg::getInstance().init("conn_inapp");
    IAPManager::getInstance().consumable(productId);
}

void GameShopInter::tapSlot(const std::string& tab, int index) {
    if (tab == SELECT_DRAW_E) tapDraw(index);
    if (tab == SELECT_GOLD) tapGold(index);
    if (tab == SELECT_PACK) tapPack(index);
    if (tab == SELECT_FREE) tapFree(index);
}

// Checks room for the new armour before asking for confirmation. The overall maximum is tested
// before the player's own slot count, because buying more slots helps only in the second case.
void GameShopInter::tapDraw(int index) {
    if (index < 0 || index >= static_cast<int>(SLOT_NAME_DRAW_E.size())) return;
    const std::string buyType(SLOT_NAME_DRAW_E[static_cast<std::size_t>(index)]);
    const auto owned = static_cast<int>(EqpMgr::getInstance().getEqpDataAll().size());
    // "eqp_g5" has six characters and a '5' at index 5, so it counts five items; "eqp_g" is only
    // five long and counts one. The size test keeps the index within the string.
    const int count = buyType.size() > 5 && buyType[5] == '5' ? 5 : 1;
    PopMsg& box = PopMsg::getInstance();
    // With 48 items and 50 slots, a five-item draw needs 53 and is refused, while a single draw
    // needs 49 and goes on.
    if (owned + count > InGameConst::SLOT_EQP_MAX) {
        box.init("max_slot_num");
        return;
    }
    if (owned + count > DataMgr::getInstance().slotEqp()) {
        box.init("buy_eqp_not_enought_slot");
        return;
    }
    box.init("buy_eqp_confirm", index, buyType);
}

// Cards 0 to 2 trade crystals for gold through a confirmation; 3 to 7 go to the store.
void GameShopInter::tapGold(int index) {
    if (index < 0 || index > 7) return;
    if (index >= 3) {
        // Shifted by 3 into actArr: card 3 buys "kz_jewel5" and card 7 "kz_jewel1".
        makePurchase(std::string(actArr[static_cast<std::size_t>(index - 3)]));
        return;
    }
    const auto& row = InGameConst::GOLD_JUWEL_PRICE[static_cast<std::size_t>(index)];
    // The confirmation receives the price and the label in the current language, plus a key made
    // of "gold" and the index, such as "gold1".
    PopMsg::getInstance().init("shop_gold_jewel_confirm",
                               PopMsg::Value::List{row.price, std::string(row.label(Lang::code()))},
                               "gold" + std::to_string(index));
}

// Finds out first whether the offer is open, then acts. A closed offer gives only the warning
// sound; an index outside 0 to 5 does nothing at all.
void GameShopInter::tapPack(int index) {
    const DataMgr& data = DataMgr::getInstance();
    bool go = false;
    switch (index) {
        case 0:
            go = data.getBoxA();
            break;
        case 1:
            go = data.getBoxB();
            break;
        case 2:
            go = !AdMgr::getInstance().getAdFreeFlag();
            break;
        case 3:
            // Packages A and B can be bought once: any count above 0 closes the offer, the same
            // test that makes the card show its sold-out picture.
            go = data.pack_a() == 0;
            break;
        case 4:
            go = data.pack_b() == 0;
            break;
        case 5:
            go = true;
            break;
        default:
            return;
    }
    if (!go) {
        warn();
        return;
    }
    // Chests are opened through the server without the store. The others are shifted by 2 into
    // packArr, so card 2 buys "kz_remad" and card 5 "kz_pack_gj".
    if (index <= 1)
        ConnectMgr::getInstance().openBox("open_box", index == 0 ? "A" : "B");
    else
        makePurchase(std::string(packArr[static_cast<std::size_t>(index - 2)]));
}

// Cards 0 to 2 each hand over to an offerwall; only card 3 has a condition to meet first.
void GameShopInter::tapFree(int index) {
    OfferwallMgr& walls = OfferwallMgr::getInstance();
    switch (index) {
        case 0:
            walls.showTNK();
            break;
        case 1:
            // A missing customer number is passed on as an empty string.
            walls.openNas(SaveMgr::getInstance().getCustno().value_or(""));
            break;
        case 2:
            walls.showTapjoy();
            break;
        case 3:
            // A video is offered only when a provider can play one now.
            if (DataMgr::getInstance().getVideoCash() && AdMgr::getInstance().hasVideoAd())
                PopMsg::getInstance().init("ready_video_cash");
            else
                warn();
            break;
        default:
            break;
    }
}
