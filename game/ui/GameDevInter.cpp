/*
 * Lays out three tabs with one strip of upgrade cards each and turns a tap on a card into an
 * upgrade request. A tap runs from the strip's callback through tapSlot() to one of the upg
 * methods, which check the level cap, and on to buyLevel(), which checks the balance and sends.
 * The level changes only when an afterUpg method stores the answer and refresh() redraws the card
 * from the managers. The row number ties tabs, strips, cards and stored levels together. init()
 * shows the panel at once but arms tabs and gliding only after the opening time, and hide()
 * disarms them again.
 */
#include "ui/GameDevInter.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "Assets.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "ui/PopMsg.hpp"
#include "util/CardPanelSlide.hpp"
#include "util/Lang.hpp"

namespace Ease = platform::Ease;
using platform::Tween;

namespace {

constexpr double LAB_TAB_Y = 56;
// Tab i stands at 20 + 150 * i, so the three tabs start at x 20, 170 and 320.
constexpr double LAB_TAB_X = 20;
constexpr double LAB_TAB_STEP = 150;
constexpr double LAB_CARDS_X = 20;
constexpr double LAB_CARDS_Y = 124;

// By row: the card kind, how many cards, the tab's label frames and the server action.
struct LabRowMake {
    const char* kind;
    int cards;
    // A prefix only: labLabelSuffix() completes it, so the first tab in English uses
    // "devTabD0001".
    const char* label;
    const char* flag;
};
// The order must match both the Row enum and TABS, because one index reads all three. A row can
// hold at most four cards, the width of mLevels.
constexpr std::array<LabRowMake, GameDevInter::ROW_COUNT> LAB_ROWS{{
    {"duzi", 4, "devTabD", "upg_duzi"},
    {"upg", 2, "devTabS", "upg_skill"},
    {"pow", 2, "devTabN", "upg_power"},
}};

// The label art by language: Korean 0, English 1, Japanese 2.
std::string labLabelSuffix() {
    if (Lang::isKorean()) return "0000";
    if (Lang::isJapanese()) return "0002";
    return "0001";
}

// Guards the subscripts into LAB_ROWS and mLevels; the row is tested first because the card count
// is read from it.
bool labInRow(GameDevInter::Row row, int index) {
    return row >= 0 && row < GameDevInter::ROW_COUNT && index >= 0 && index < LAB_ROWS[row].cards;
}

}  // namespace

// The rows and tabs must exist before activeMenu(), which returns early without the tab sprite and
// dereferences the strips. The card area is added before the tabs, so the tabs are drawn above it.
GameDevInter::GameDevInter(InGame& inGame) : mInGame(inGame) {
    setVisible(false);
    buildRows();
    buildTabs();
    activeMenu(SELECT_DUZI);
}

GameDevInter::~GameDevInter() {
    destroy();
}

// A value that is neither skill nor power falls through to the dinobot strip, so row() checks the
// range before it comes here.
CardRowPtr& GameDevInter::strip(Row row) {
    return row == ROW_SKILL ? upgScSp : row == ROW_POWER ? powerScSp : duziScSp;
}

std::vector<GameShopSlotPtr>& GameDevInter::cards(Row row) {
    return row == ROW_SKILL ? vUpgSlot : row == ROW_POWER ? vPowerSlot : vDuziSlot;
}

CardRow* GameDevInter::row(Row which) const {
    if (which < 0 || which >= ROW_COUNT) return nullptr;
    return const_cast<GameDevInter*>(this)->strip(which).get();
}

// The empty vector is static because a reference is returned and must outlive the call.
const std::vector<GameShopSlotPtr>& GameDevInter::slots(Row which) const {
    static const std::vector<GameShopSlotPtr> none;
    if (which < 0 || which >= ROW_COUNT) return none;
    return const_cast<GameDevInter*>(this)->cards(which);
}

platform::Button* GameDevInter::tabButton(int index) const {
    switch (index) {
        case ROW_DUZI:
            return duziBtn.get();
        case ROW_SKILL:
            return upgBtn.get();
        case ROW_POWER:
            return powerBtn.get();
        default:
            return nullptr;
    }
}

// Gives -1 for an unknown name, "" included; init() relies on this to keep the current tab.
int GameDevInter::tabIndex(const std::string& tab) {
    for (std::size_t i = 0; i < TABS.size(); ++i)
        if (tab == TABS[i]) return static_cast<int>(i);
    return -1;
}

void GameDevInter::buildTabs() {
    const auto atlas = Assets::getShop();
    mTabSp = std::make_shared<platform::Sprite>();
    addChild(mTabSp);
    for (std::size_t i = 0; i < TABS.size(); ++i) {
        auto button = std::make_shared<platform::Button>(Assets::getFrame(atlas, "tabBg0002"), "",
                                                         Assets::getFrame(atlas, "tabBg0001"));
        button->setName(TABS[i]);
        button->setPosition(LAB_TAB_X + LAB_TAB_STEP * static_cast<double>(i), LAB_TAB_Y);
        auto label =
            std::make_shared<platform::Image>(Assets::getFrame(atlas, LAB_ROWS[i].label + labLabelSuffix()));
        label->setPosition((button->width() - label->width()) / 2, (button->height() - label->height()) / 2);
        // Touches must reach the button underneath, not the label lying on it.
        label->setTouchable(false);
        button->addChild(label);
        mTabSp->addChild(button);
        mTabFrames[i] = "tabBg0002";
        (i == ROW_DUZI ? duziBtn : i == ROW_SKILL ? upgBtn : powerBtn) = button;
    }
}

void GameDevInter::buildRows() {
    // The strips stand at x 0 of the card area, where their glide keeps them in bounds.
    slotSp = std::make_shared<platform::Sprite>();
    slotSp->setX(LAB_CARDS_X);
    addChild(slotSp);
    for (int r = 0; r < ROW_COUNT; ++r) {
        const auto which = static_cast<Row>(r);
        auto row = std::make_shared<CardRow>();
        row->setY(LAB_CARDS_Y);
        row->setVisible(false);
        row->setOnTap([this, which](int index) { tapSlot(which, index); });
        for (int i = 0; i < LAB_ROWS[r].cards; ++i) {
            auto slot = std::make_shared<GameShopSlot>(LAB_ROWS[r].kind, i);
            row->addCard(slot);
            // The strip and the vector hold the same card at the same index, so the index a tap
            // reports also finds the card here.
            cards(which).push_back(slot);
        }
        slotSp->addChild(row);
        strip(which) = row;
    }
}

// ---- opening and closing ----

void GameDevInter::init(const std::string& tab) {
    if (!mTabSp) return;
    // Drops calls still pending under this owner, such as the arming call of an earlier opening,
    // before new ones are made.
    Tween::killOwnedBy(this);
    CardPanelSlide::slideIn(*this, mTabSp, slotSp);
    if (tabIndex(tab) >= 0) selectMenu = tab;
    activeMenu(selectMenu);
    mShown = true;
    setVisible(true);
    // Owned by the panel, so a hide() during the opening cancels it and the tabs stay unarmed.
    Tween::delayedCall(
        OPEN_TIME, [this] { armInput(); }, this);
}

// Only the current strip starts gliding here. The others get it from activeMenu(), which reads
// mInputArmed when a tab is chosen.
void GameDevInter::armInput() {
    if (!mShown) return;
    mInputArmed = true;
    armTabs(true);
    if (nowSp) nowSp->armFrames(true);
}

void GameDevInter::hide(bool animate) {
    mShown = false;
    mInputArmed = false;
    if (!mTabSp) {
        setVisible(false);
        return;
    }
    // Must come before the slide out, since it removes an arming call that could otherwise switch
    // the tabs on while the panel closes.
    Tween::killOwnedBy(this);
    for (int r = 0; r < ROW_COUNT; ++r) {
        strip(static_cast<Row>(r))->armTouch(false);
        strip(static_cast<Row>(r))->armFrames(false);
    }
    armTabs(false);
    CardPanelSlide::slideOut(*this, mTabSp, slotSp, animate);
}

// Hides first, while the strips still have their cards, then clears the raw selectSlot before the
// cards it may point to are released. The strips themselves remain, so the destructor can run this
// again after an explicit call and just finds empty vectors.
void GameDevInter::destroy() {
    hide(false);
    Tween::killOwnedBy(this);
    selectSlot = nullptr;
    for (int r = 0; r < ROW_COUNT; ++r) {
        const auto which = static_cast<Row>(r);
        for (const GameShopSlotPtr& slot : cards(which)) slot->destroy();
        cards(which).clear();
        if (strip(which)) strip(which)->clearCards();
    }
}

void GameDevInter::armTabs(bool on) {
    for (const auto* button : {&duziBtn, &upgBtn, &powerBtn}) {
        if (!*button) continue;
        if (on)
            (*button)->addEventListener(platform::Event::TRIGGERED, this, &GameDevInter::onTab);
        else
            (*button)->removeEventListener(platform::Event::TRIGGERED, this, &GameDevInter::onTab);
    }
}

// The click sounds even on the tab already open; only the switch is skipped then, which spares
// redrawing the cards.
void GameDevInter::onTab(platform::Event& event) {
    const auto* button = dynamic_cast<platform::Button*>(event.currentTarget());
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    if (!button || button->name() == selectMenu) return;
    activeMenu(button->name());
}

// ---- tabs ----

void GameDevInter::activeMenu(const std::string& tab) {
    // An unknown tab leaves the selection, the strips and the button frames as they were.
    const int selected = tabIndex(tab);
    if (selected < 0 || !mTabSp) return;
    selectMenu = tab;
    const auto atlas = Assets::getShop();
    for (int r = 0; r < ROW_COUNT; ++r) {
        const bool active = r == selected;
        CardRow& row = *strip(static_cast<Row>(r));
        row.setVisible(active);
        row.armTouch(active);
        // A row left behind stops gliding; the new one glides once the opening is over.
        row.armFrames(active && mInputArmed);
        // Kept as well as applied, because tabFrame() reports the name: "tabBg0000" for the open
        // tab and "tabBg0002" for the other two.
        mTabFrames[static_cast<std::size_t>(r)] = active ? "tabBg0000" : "tabBg0002";
        if (platform::Button* button = tabButton(r))
            button->setUpState(Assets::getFrame(atlas, mTabFrames[static_cast<std::size_t>(r)]));
    }
    nowSp = strip(static_cast<Row>(selected)).get();
    // Goes by selectMenu, which is already the new tab here. The tapped card is forgotten
    // afterwards because it may belong to the row just left.
    update();
    selectSlot = nullptr;
    // The strip keeps its x: each tab keeps its scroll position while the panel lives.
    nowSp->resetBounds();
}

void GameDevInter::update() {
    const int selected = tabIndex(selectMenu);
    if (selected < 0) return;
    const auto which = static_cast<Row>(selected);
    for (int i = 0; i < static_cast<int>(cards(which).size()); ++i) refresh(which, i, false);
}

// Redraws one card and records the level it was drawn from, for cardLevel(). The managers must
// hold the new level before this is called. The size of the vector is checked besides the table's
// count, since destroy() empties the vectors while the table still lists the cards.
void GameDevInter::refresh(Row which, int index, bool completed) {
    if (!labInRow(which, index) || static_cast<std::size_t>(index) >= cards(which).size()) return;
    GameShopSlot& card = *cards(which)[static_cast<std::size_t>(index)];
    card.update();
    if (completed) card.showCompAni();
    const DataMgr& data = DataMgr::getInstance();
    int level = 0;
    if (which == ROW_DUZI) {
        const auto record = DuziMgr::getInstance().getMyDuziData();
        // Without a dinobot record the level counts as 0.
        level = record ? record->getDuziUpLv(index) : 0;
    } else {
        level = which == ROW_SKILL ? data.getSkillLv(index) : data.getPowerLv(index);
    }
    mLevels[which][static_cast<std::size_t>(index)] = level;
}

int GameDevInter::cardLevel(Row which, int index) const {
    if (!labInRow(which, index)) return -1;
    return mLevels[which][static_cast<std::size_t>(index)];
}

// ---- buying a level ----

void GameDevInter::tapSlot(Row which, int index) {
    // The selection is set before the purchase is tried, so the card stays selected even when the
    // cap or the balance stops it.
    if (!labInRow(which, index) || static_cast<std::size_t>(index) >= cards(which).size()) return;
    selectSlot = cards(which)[static_cast<std::size_t>(index)].get();
    if (which == ROW_DUZI) upgDuzi(index);
    if (which == ROW_SKILL) upgSkill(index);
    if (which == ROW_POWER) upgPower(index);
}

void GameDevInter::upgDuzi(int index) {
    const auto record = DuziMgr::getInstance().getMyDuziData();
    const int lv = record ? record->getDuziUpLv(index) : 0;
    // The cap is tested before the price is looked up, so no price is asked for a level past the
    // last one.
    if (lv >= DuziMgr::DUZI_UPG_MAX_LV) {
        PopMsg::getInstance().init("max_level");
        return;
    }
    buyLevel(LAB_ROWS[ROW_DUZI].flag, index, lv, DuziMgr::getDuziUpgPrice(index, lv));
}

void GameDevInter::upgSkill(int index) {
    const int lv = DataMgr::getInstance().getSkillLv(index);
    // The index subscripts the cap table unchecked; tapSlot() has already held it to the row's two
    // cards.
    if (lv >= DataMgr::SKILL_MAX_LV[static_cast<std::size_t>(index)]) {
        PopMsg::getInstance().init("max_level");
        return;
    }
    // The bomb's levels are all priced in energy.
    buyLevel(LAB_ROWS[ROW_SKILL].flag, index, lv, std::abs(DataMgr::getSkillUpgPrice(index, lv)));
}

void GameDevInter::upgPower(int index) {
    const int lv = DataMgr::getInstance().getPowerLv(index);
    if (lv >= DataMgr::POWER_MAX_LV[static_cast<std::size_t>(index)]) {
        PopMsg::getInstance().init("max_level");
        return;
    }
    buyLevel(LAB_ROWS[ROW_POWER].flag, index, lv, DataMgr::getPowerUpgPrice(index, lv));
}

// The sign of the price picks the currency: below 0 is gold, 0 and above is energy. A price of
// -500 with 500 gold passes, as 500 > 500 is false, and is sent as "g" with 500. A price of 300
// with 299 energy is refused, and the box gets the jewel value of the full 300. The level sent is
// the current one, not the one being bought.
void GameDevInter::buyLevel(const char* flag, int index, int lv, int price) {
    const DataMgr& data = DataMgr::getInstance();
    PopMsg& box = PopMsg::getInstance();
    // A balance equal to the price is enough.
    if (price < 0) {
        if (-price > data.getGold()) {
            box.init("not_enough_gold_charge");
            return;
        }
        ConnectMgr::getInstance().upgDev(flag, index, lv, "g", -price);
        return;
    }
    if (price > data.getEnergy()) {
        // The crystals stand for the whole price, not for what is missing.
        box.init("not_enough_energy_buy_jewel", DataMgr::convertEnergyToJewel(price),
                 PopMsg::Value::List{std::string(flag), index, lv});
        return;
    }
    ConnectMgr::getInstance().upgDev(flag, index, lv, "e", price);
}

// ---- the server's answers ----

void GameDevInter::afterUpgDuzi(int index, int level) {
    if (!labInRow(ROW_DUZI, index)) return;
    if (const auto record = DuziMgr::getInstance().getMyDuziData()) {
        // Stored before the status is recomputed and the card redrawn, since refresh() reads the
        // level back from this record.
        record->setDuziUpLv(index, level);
        record->updateDuziStatus();
    }
    refresh(ROW_DUZI, index, true);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DEV_UPG);
}

void GameDevInter::afterUpgSkill(int index, int level) {
    if (!labInRow(ROW_SKILL, index)) return;
    // The cap may be read only after the index check above. The clamp keeps the stored level
    // between 0 and the cap: with a cap of 10, an answer of 12 is stored as 10 and -1 as 0.
    const int cap = DataMgr::SKILL_MAX_LV[static_cast<std::size_t>(index)];
    DataMgr::getInstance().setSkillLv(index, std::clamp(level, 0, cap));
    refresh(ROW_SKILL, index, true);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DEV_UPG);
}

void GameDevInter::afterUpgPower(int index, int level) {
    if (!labInRow(ROW_POWER, index)) return;
    const int cap = DataMgr::POWER_MAX_LV[static_cast<std::size_t>(index)];
    // Stored first, because refresh() takes the level it draws and records from DataMgr, not from
    // the argument.
    DataMgr::getInstance().setPowerLv(index, std::clamp(level, 0, cap));
    refresh(ROW_POWER, index, true);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DEV_UPG);
}
