/*
 * Fills a fixed pool of cells with the armour of the current dinobot, filtered by part, and turns
 * taps on them into either a selection or a set of enhancement materials. nowBotMode decides
 * which: selectEqp and onBotButton branch on it, and setBotBtn changes the visible buttons along
 * with it. Selections and previews go to GameEqpInter, while purchases, sales and enhancements
 * leave through PopMsg, InGame or ConnectMgr. init must run before the grid reacts to taps; hide
 * undoes it and clears selectedType, so that the next init does its full work again.
 */
#include "ui/GameEqpSc.hpp"

#include <algorithm>
#include <cstdio>

#include "Assets.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "objects/SlotNumObj.hpp"
#include "objects/StatusSp.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/events/Event.hpp"
#include "screens/InGame.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/GameEqpSlot.hpp"
#include "ui/PopMsg.hpp"
#include "ui/UpgBtn.hpp"
#include "util/Lang.hpp"
#include "util/ScrollSprite.hpp"

namespace {

// Rounds the slot maximum up to a whole row, so the last row can be padded with locked cells. With
// 3 columns, a maximum of 100 would give (100 + 2) / 3 * 3 = 102 cells.
constexpr int CELL_POOL =
    (InGameConst::SLOT_EQP_MAX + GameEqpSc::COLUMNS - 1) / GameEqpSc::COLUMNS * GameEqpSc::COLUMNS;
// Cells are drawn around their centres, so the list origin is the centre of the first cell. The
// view rectangle starts 47 px to the left of and above that origin, which puts its corner at (0,
// 44); the button bar then starts 8 px below its end, at 44 + 315 + 8 = 367.
constexpr double LIST_X = 47;
constexpr double LIST_Y = 44 + 47;
constexpr double BOT_Y = 44 + GameEqpSc::VIEW_H + 8;
constexpr double LEFT_PLACE_X = 10;
constexpr double RIGHT_PLACE_X = 136;
constexpr double SLOT_NUM_X = 266;

void play(const char* id) {
    SoundMgr::getInstance().playSound(id);
}

// The tab art holds three frames per language: Korean from 0, English from 3, Japanese from 6. The
// cell art orders its languages the same way, but with one frame each.
int langFirstFrame() {
    return Lang::isKorean() ? 0 : Lang::isJapanese() ? 6 : 3;
}

// Compares addresses, not contents: another item with the same type and figures does not count as
// worn.
bool isWorn(const EqpData& item) {
    const DuziMgr& roster = DuziMgr::getInstance();
    return roster.getMyHead().get() == &item || roster.getMyBody().get() == &item ||
           roster.getMyLeg().get() == &item;
}

}  // namespace

GameEqpSc::GameEqpSc(InGame& inGame, GameEqpInter& eqpInter) : mInGame(inGame), mEqpInter(eqpInter) {
    const auto atlas = Assets::getGame();
    eqpSp = std::make_shared<platform::Sprite>();
    addChild(eqpSp);
    eqpSp->addChild(std::make_shared<platform::Image>(Assets::getFrame(atlas, "eqpScBg0000")));

    eqpScSp = std::make_shared<ScrollSprite>();
    eqpScSp->setPosition(LIST_X, LIST_Y);
    std::vector<platform::DisplayObjectPtr> items;
    // Each cell is held twice, in vEqpObj for refilling and in the scroll's item list for display,
    // in the same order. updateEqpSlotPos relies on that order when it turns an index into a row
    // and a column.
    for (int i = 0; i < CELL_POOL; ++i) {
        auto cell = std::make_shared<GameEqpSlot>();
        vEqpObj.push_back(cell);
        items.push_back(cell);
    }
    const platform::Rectangle view{-LIST_X, -LIST_X, VIEW_W, VIEW_H};
    eqpScSp->initData(items, view, ScrollSprite::COL, CELL_STEP, true, view);
    eqpSp->addChild(eqpScSp);
    // Needs both the filled pool and the scroll's data, since it indexes every cell and then asks
    // the scroll to update.
    updateEqpSlotPos();
    eqpSelectLine = std::make_shared<platform::Image>(Assets::getFrame(atlas, "eqpSelectLine0000"));
    eqpSelectLine->setPivotX(eqpSelectLine->width() / 2);
    eqpSelectLine->setPivotY(eqpSelectLine->height() / 2);
    eqpSelectLine->setTouchable(false);
    eqpSelectLine->setVisible(false);
    // Goes into the scroll rather than beside it, so the frame can take a cell's own x and y as
    // its position.
    eqpScSp->addSp(eqpSelectLine);

    double x = 10;
    for (const char* filter : {FILTER_EQP_ALL, FILTER_EQP_HEAD, FILTER_EQP_BODY, FILTER_EQP_LEG}) {
        auto button = std::make_shared<platform::Button>(Assets::getFrame(atlas, filterFrame(filter, 0)), "",
                                                         Assets::getFrame(atlas, filterFrame(filter, 1)));
        button->setPosition(x, 6);
        x += 86;
        eqpSp->addChild(button);
        mFilterBtns.emplace_back(filter, button);
    }

    botBtnSp = std::make_shared<platform::Sprite>();
    botBtnSp->setY(BOT_Y);
    addChild(botBtnSp);
    botBtnSp->addChild(std::make_shared<platform::Image>(Assets::getFrame(atlas, "eqpBotBg0000")));
    emptyLBtn = std::make_shared<platform::Image>(Assets::getFrame(atlas, "eqpEmptyBtn0000"));
    emptyLBtn->setPosition(LEFT_PLACE_X, 7);
    emptyRBtn = std::make_shared<platform::Image>(Assets::getFrame(atlas, "eqpEmptyBtn0000"));
    emptyRBtn->setPosition(RIGHT_PLACE_X, 7);
    botBtnSp->addChild(emptyLBtn);
    botBtnSp->addChild(emptyRBtn);
    // The six buttons share two places, three on the left and three on the right, and start
    // hidden. setBotBtn later shows at most one in each place, so overlapping positions do no
    // harm.
    for (const char* kind : {UpgBtn::BTN_UPG, UpgBtn::BTN_UPG_PROC, UpgBtn::BTN_EVOL, UpgBtn::BTN_CANCEL,
                             UpgBtn::BTN_SELL, UpgBtn::BTN_REMOVE}) {
        auto button = std::make_shared<UpgBtn>(kind);
        // kind is a plain character pointer; converting one side to std::string makes the
        // comparison go by text instead of by address.
        const bool left = kind == std::string(UpgBtn::BTN_UPG) || kind == std::string(UpgBtn::BTN_UPG_PROC) ||
                          kind == std::string(UpgBtn::BTN_EVOL);
        button->setPosition(left ? LEFT_PLACE_X : RIGHT_PLACE_X, 7);
        button->setVisible(false);
        botBtnSp->addChild(button);
        mBotBtns.push_back(button);
    }
    slotNumObj = std::make_shared<SlotNumObj>("B");
    slotNumObj->setPosition(SLOT_NUM_X, 15);
    botBtnSp->addChild(slotNumObj);

    vUpgMatEqp.clear();
    nowEqpFilter = FILTER_EQP_ALL;
    isDraw = true;
    setVisible(false);
}

// After destroy both steps find their flags cleared and do nothing. Without destroy they still
// detach the listeners that point at this object.
GameEqpSc::~GameEqpSc() {
    armButtons(false);
    if (mFrameArmed) removeEventListener(platform::Event::ENTER_FRAME, this, &GameEqpSc::onFrame);
}

// state is 0 for a resting tab, 1 for a pressed one and 2 for the active filter. The Japanese
// active head tab is frame 6 + 2, which gives "eqpFilH0008". An unknown filter gets the art of the
// "all" tab.
std::string GameEqpSc::filterFrame(const std::string& filter, int state) {
    const char* base = filter == FILTER_EQP_HEAD   ? "eqpFilH"
                       : filter == FILTER_EQP_BODY ? "eqpFilB"
                       : filter == FILTER_EQP_LEG  ? "eqpFilL"
                                                   : "eqpFilAll";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", langFirstFrame() + state);
    return base + std::string(digits);
}

// Shows the owned slots plus enough locked cells to complete the last row. With 10 slots, n is 10
// and v is 12: cells 10 and 11 appear locked, and cell 7 lands in column 1, row 2, at (98, 196).
// Clamping keeps a slot count outside the pool from indexing past it.
void GameEqpSc::updateEqpSlotPos() {
    const int n = std::clamp(DataMgr::getInstance().slotEqp(), 0, CELL_POOL);
    const int v = (n + COLUMNS - 1) / COLUMNS * COLUMNS;
    for (int i = 0; i < CELL_POOL; ++i) {
        GameEqpSlot& cell = *vEqpObj[static_cast<std::size_t>(i)];
        if (i < v) {
            cell.setPosition((i % COLUMNS) * CELL_STEP, (i / COLUMNS) * CELL_STEP);
            cell.setVisible(true);
            cell.setUnlock(i >= n);
        } else {
            // Parked on the first cell: a hidden cell never stretches the scroll range.
            cell.setPosition(0, 0);
            cell.setVisible(false);
        }
    }
    eqpScSp->update(false);
}

int GameEqpSc::shownCells() const {
    return static_cast<int>(
        std::count_if(vEqpObj.begin(), vEqpObj.end(), [](const auto& c) { return c->visible(); }));
}

// Repeated calls with the same type stop after arming the frame listener, so they keep the current
// selection. A full pass lists the items, drops the selection and ends enhancement mode before the
// grid is shown.
void GameEqpSc::init(const std::string& type) {
    if (!mFrameArmed) {
        addEventListener(platform::Event::ENTER_FRAME, this, &GameEqpSc::onFrame);
        mFrameArmed = true;
    }
    if (selectedType == type) return;
    selectedType = type;
    if (!mFiltersArmed) {
        for (auto& [filter, button] : mFilterBtns)
            button->addEventListener(platform::Event::TRIGGERED, this, &GameEqpSc::onFilter);
        mFiltersArmed = true;
    }
    setFilterLooks();
    eqpSp->setVisible(true);
    // The scroll reports a plain display object; the cast lets anything that is not a cell pass
    // without effect.
    eqpScSp->init(true, [this](const platform::DisplayObjectPtr& item) {
        if (auto cell = std::dynamic_pointer_cast<GameEqpSlot>(item)) selectEqp(*cell);
    });
    eqpScSp->chkRealVisible();
    slotNumObj->init([this] { extendEqpSlot(); });
    updateEqpObj();
    selectedEqpData.reset();
    // The mode is remembered and reset before the panel is told, so botMode() already reads
    // BOT_MODE_NONE if the panel asks during setUpgMode.
    const bool wasUpg = nowBotMode == BOT_MODE_UPG;
    nowBotMode = BOT_MODE_NONE;
    if (wasUpg) mEqpInter.setUpgMode(false);
    hideSelect();
    armButtons(true);
    setVisible(true);
}

// Leaves the cells and the filter listeners in place, since init reuses them. Clearing
// selectedType is what lets init run fully for the same type next time.
void GameEqpSc::hide() {
    nowEqpFilter = FILTER_EQP_ALL;
    const bool wasUpg = nowBotMode == BOT_MODE_UPG;
    nowBotMode = BOT_MODE_NONE;
    if (wasUpg) mEqpInter.setUpgMode(false);
    vUpgMatEqp.clear();
    selectedEqpData.reset();
    selectedType.clear();
    eqpScSp->destroy();
    slotNumObj->hide();
    if (mFrameArmed) {
        removeEventListener(platform::Event::ENTER_FRAME, this, &GameEqpSc::onFrame);
        mFrameArmed = false;
    }
    armButtons(false);
}

// isDraw makes a second call harmless. hide has to come first, because it detaches listeners from
// buttons that are released further down.
void GameEqpSc::destroy() {
    if (!isDraw) return;
    hide();
    if (mFiltersArmed)
        for (auto& [filter, button] : mFilterBtns)
            button->removeEventListener(platform::Event::TRIGGERED, this, &GameEqpSc::onFilter);
    mFiltersArmed = false;
    for (auto& cell : vEqpObj) cell->destroy();
    eqpScSp->disposeData();
    removeChildren(0, -1, true);
    vEqpObj.clear();
    vUpgMatEqp.clear();
    mBotBtns.clear();
    mFilterBtns.clear();
    isDraw = false;
}

// The flag keeps adding and removing in pairs: arming twice would otherwise register onBotButton
// twice, and one tap would act twice.
void GameEqpSc::armButtons(bool on) {
    if (on == mButtonsArmed) return;
    mButtonsArmed = on;
    for (auto& button : mBotBtns) {
        if (on)
            button->addEventListener(platform::Event::TRIGGERED, this, &GameEqpSc::onBotButton);
        else
            button->removeEventListener(platform::Event::TRIGGERED, this, &GameEqpSc::onBotButton);
    }
}

std::string GameEqpSc::filterPart() const {
    if (nowEqpFilter == FILTER_EQP_HEAD) return "H";
    if (nowEqpFilter == FILTER_EQP_BODY) return "B";
    if (nowEqpFilter == FILTER_EQP_LEG) return "L";
    return "";
}

// Refills the cells from the manager's list without creating or moving any. Outside enhancement
// mode the material list is dropped; inside it survives, so materials hidden by a part filter stay
// chosen and are marked again when their part is listed.
void GameEqpSc::updateEqpObj() {
    if (selectedType != TYPE_EQP) return;
    const bool upg = nowBotMode == BOT_MODE_UPG;
    if (!upg) vUpgMatEqp.clear();
    const EqpMgr& eqp = EqpMgr::getInstance();
    const int duzi = DataMgr::getInstance().getUserDuzi();
    // The enhancement target is handed to the query only in enhancement mode; otherwise the
    // argument is null.
    const EqpMgr::EqpList list =
        eqp.getEqpDataType(duzi, filterPart(), upg ? selectedEqpData.get() : nullptr);
    for (std::size_t i = 0; i < vEqpObj.size(); ++i) {
        GameEqpSlot& cell = *vEqpObj[i];
        if (i < list.size()) {
            cell.setEqpData(list[i]);
            cell.update();
            // Has to follow cell.update(), which clears the selected look.
            if (std::find(vUpgMatEqp.begin(), vUpgMatEqp.end(), list[i]) != vUpgMatEqp.end())
                cell.setSelect(true);
        } else {
            cell.setEqpData(nullptr);
            cell.update();
        }
    }
    slotNumObj->updateSlotNum(eqp.getSlotStr(duzi));
}

// Redraws figures and marks from the data the cells already hold. GameEqpSlot::update drops the
// selected state, so it is read beforehand and put back.
void GameEqpSc::update() {
    for (auto& cell : vEqpObj) {
        const bool chosen = cell->selectedFlag();
        cell->update();
        if (chosen) cell->setSelect(true);
    }
}

// The selection is cleared before setBotBtn, which also empties the material list and puts the
// placeholders back.
void GameEqpSc::hideSelect() {
    eqpSelectLine->setVisible(false);
    selectedEqpData.reset();
    setBotBtn(BOT_MODE_NONE);
}

void GameEqpSc::setFilterLooks() {
    const auto atlas = Assets::getGame();
    for (auto& [filter, button] : mFilterBtns)
        button->setUpState(Assets::getFrame(atlas, filterFrame(filter, filter == nowEqpFilter ? 2 : 0)));
}

// Outside enhancement mode a new filter ends the selection, as its cell may now hold another item.
// In enhancement mode the target and the chosen materials are kept, so materials can be gathered
// across several parts.
void GameEqpSc::setFilter(const std::string& filter) {
    nowEqpFilter = filter;
    setFilterLooks();
    updateEqpObj();
    eqpScSp->update(true);
    play(SoundMgr::SOUND_CLICK);
    if (nowBotMode != BOT_MODE_UPG) {
        hideSelect();
        mEqpInter.hideSelectEqp();
        setBotBtn(BOT_MODE_NONE);
    }
}

void GameEqpSc::onFilter(platform::Event& event) {
    for (auto& [filter, button] : mFilterBtns)
        if (event.target() == button.get()) {
            setFilter(filter);
            return;
        }
}

// Takes the table entry for the top level in the target's grade and subtracts the experience it
// already has. With 1000 needed and 940 held the room is 60; a target past the top gives 0, not a
// negative number.
int GameEqpSc::expRoom() const {
    if (!selectedEqpData) return 0;
    const int grade = selectedEqpData->gradeOrder();
    const int top = EqpMgr::EQP_EXP_TABLE[EqpMgr::EQP_MAX_LV - 1][static_cast<std::size_t>(grade)];
    return std::max(0, top - selectedEqpData->exp());
}

// In enhancement mode a tap adds or removes a material and leaves the target alone. Otherwise it
// makes the cell's item the selection, and an empty or locked cell clears it; the panel is told in
// both cases, with null for nothing.
void GameEqpSc::selectEqp(GameEqpSlot& cell) {
    play(SoundMgr::SOUND_CLICK_S);
    const EqpPtr item = cell.eqpData();
    if (nowBotMode == BOT_MODE_UPG) {
        if (!item || cell.locked()) return;
        const auto chosen = std::find(vUpgMatEqp.begin(), vUpgMatEqp.end(), item);
        if (chosen != vUpgMatEqp.end()) {
            cell.setSelect(false);
            vUpgMatEqp.erase(chosen);
        } else {
            // Once the chosen experience fills the target up to the top level, a further
            // material would be spent for nothing.
            if (upgMatExpSum >= expRoom()) return;
            cell.setSelect(true);
            vUpgMatEqp.push_back(item);
        }
        updateMatGold();
        return;
    }
    selectedEqpData = cell.locked() ? nullptr : item;
    if (selectedEqpData) {
        eqpSelectLine->setPosition(cell.x(), cell.y());
        eqpSelectLine->setVisible(true);
        setBotBtn(isWorn(*selectedEqpData) ? BOT_MODE_USED_EQP : BOT_MODE_SELECT_EQP);
    } else {
        eqpSelectLine->setVisible(false);
        setBotBtn(BOT_MODE_NONE);
    }
    mEqpInter.eqpSelectHandler(selectedEqpData);
}

// Acts like a tap on the first cell, including the sound and whatever the current mode makes of
// it.
void GameEqpSc::tutoSelectEqp() {
    if (!vEqpObj.empty()) selectEqp(*vEqpObj.front());
}

// An unknown kind falls back to the first button. The list must not be empty, so this cannot be
// called after destroy.
UpgBtn& GameEqpSc::button(const std::string& kind) const {
    for (const auto& button : mBotBtns)
        if (button->type() == kind) return *button;
    return *mBotBtns.front();
}

std::string GameEqpSc::leftShown() const {
    for (const char* kind : {UpgBtn::BTN_UPG, UpgBtn::BTN_UPG_PROC, UpgBtn::BTN_EVOL})
        if (button(kind).visible()) return kind;
    return "";
}

std::string GameEqpSc::rightShown() const {
    for (const char* kind : {UpgBtn::BTN_CANCEL, UpgBtn::BTN_SELL, UpgBtn::BTN_REMOVE})
        if (button(kind).visible()) return kind;
    return "";
}

platform::Button& GameEqpSc::filterButton(const std::string& filter) const {
    for (const auto& [name, button] : mFilterBtns)
        if (name == filter) return *button;
    return *mFilterBtns.front().second;
}

// Single place where the mode and the visible buttons change together. Without a selected item any
// request becomes BOT_MODE_NONE, which is why the code further down can dereference
// selectedEqpData. Entering BOT_MODE_UPG starts with an empty material list.
void GameEqpSc::setBotBtn(const std::string& requested) {
    const std::string mode = selectedEqpData ? requested : std::string(BOT_MODE_NONE);
    nowBotMode = mode;
    for (auto& button : mBotBtns) button->setVisible(false);
    emptyLBtn->setVisible(mode == BOT_MODE_NONE);
    emptyRBtn->setVisible(mode == BOT_MODE_NONE);
    if (mode == BOT_MODE_NONE || mode == BOT_MODE_UPG) vUpgMatEqp.clear();
    if (mode == BOT_MODE_NONE) {
        mEqpInter.showDesc(GameEqpInter::DESC_NONE);
        return;
    }
    if (mode == BOT_MODE_UPG) {
        button(UpgBtn::BTN_UPG_PROC).setVisible(true);
        button(UpgBtn::BTN_CANCEL).setVisible(true);
        mEqpInter.showDesc(GameEqpInter::DESC_UPG);
        return;
    }
    // An item at its top level gets the evolution button in place of enhancement, whether it is
    // worn or not.
    button(EqpMgr::isMaxLv(*selectedEqpData) ? UpgBtn::BTN_EVOL : UpgBtn::BTN_UPG).setVisible(true);
    if (mode == BOT_MODE_USED_EQP) {
        button(UpgBtn::BTN_REMOVE).setVisible(true);
        mEqpInter.showDesc(GameEqpInter::DESC_USED);
    } else {
        UpgBtn& sell = button(UpgBtn::BTN_SELL);
        // The price depends on the item, so it is set afresh each time the button appears.
        sell.updatePrice(EqpMgr::getSellPrice(*selectedEqpData));
        sell.setVisible(true);
        mEqpInter.showDesc(GameEqpInter::DESC_EQP);
    }
}

// Recounts both sums from the list instead of adjusting them, so they cannot drift as materials
// come and go. Materials worth 30 and 45 experience give 75, which goes to the stat preview and
// into the description as "(2num. EXP: 75)" in English.
void GameEqpSc::updateMatGold() {
    upgMatPriceSum = 0;
    upgMatExpSum = 0;
    for (const EqpPtr& material : vUpgMatEqp) {
        upgMatPriceSum += EqpMgr::getUpgMatPrice(*material);
        upgMatExpSum += EqpMgr::getUpgMatExp(*material);
    }
    button(UpgBtn::BTN_UPG_PROC).updatePrice(upgMatPriceSum);
    mEqpInter.setInfo(StatusSp::STATUS_UPG, nullptr, upgMatExpSum);
    if (vUpgMatEqp.empty()) {
        mEqpInter.showDesc(GameEqpInter::DESC_UPG);
        return;
    }
    const char* unit = Lang::isKorean() ? "개. EXP: " : Lang::isJapanese() ? "個. EXP: " : "num. EXP: ";
    mEqpInter.showDesc(GameEqpInter::DESC_UPG, "<font color='#ff0000'>(" + std::to_string(vUpgMatEqp.size()) +
                                                   unit + std::to_string(upgMatExpSum) + ")</font>");
}

void GameEqpSc::onBotButton(platform::Event& event) {
    const auto* pressed = dynamic_cast<const UpgBtn*>(event.target());
    if (!pressed) return;
    const std::string& kind = pressed->type();
    PopMsg& box = PopMsg::getInstance();
    if (kind == UpgBtn::BTN_UPG) {
        if (nowBotMode == BOT_MODE_SELECT_EQP || nowBotMode == BOT_MODE_USED_EQP) {
            setBotBtn(BOT_MODE_UPG);
            mEqpInter.setUpgMode(true);
            // setBotBtn has emptied the material list but not the sums. Recounting brings them to
            // 0; left over from an earlier round, they could make selectEqp refuse the first
            // material.
            updateMatGold();
            eqpSelectLine->setVisible(false);
        }
        play(SoundMgr::SOUND_CLICK);
    } else if (kind == UpgBtn::BTN_EVOL) {
        box.reinit("max_level");
    } else if (kind == UpgBtn::BTN_UPG_PROC) {
        if (nowBotMode == BOT_MODE_UPG && selectedEqpData) {
            // A price equal to the gold held passes. With no materials the price is 0, so a player
            // without gold still reaches the message about missing materials.
            if (upgMatPriceSum > DataMgr::getInstance().getGold())
                box.reinit("not_enough_gold_charge");
            else if (vUpgMatEqp.empty())
                box.reinit("not_enough_mat");
            else
                ConnectMgr::getInstance().upgEqp(*selectedEqpData, vUpgMatEqp, upgMatPriceSum, upgMatExpSum);
        }
        play(SoundMgr::SOUND_CLICK);
    } else if (kind == UpgBtn::BTN_CANCEL) {
        if (nowBotMode == BOT_MODE_UPG) {
            hideSelect();
            mEqpInter.hideSelectEqp();
        }
        play(SoundMgr::SOUND_CANCEL);
    } else if (kind == UpgBtn::BTN_REMOVE) {
        if (nowBotMode == BOT_MODE_SELECT_EQP || nowBotMode == BOT_MODE_USED_EQP) mInGame.removeDuziEqp();
        play(SoundMgr::SOUND_CANCEL);
    } else if (kind == UpgBtn::BTN_SELL) {
        if ((nowBotMode == BOT_MODE_SELECT_EQP || nowBotMode == BOT_MODE_USED_EQP) && selectedEqpData)
            box.reinit("sell_eqp_confirm", selectedEqpData, EqpMgr::getSellPrice(*selectedEqpData));
        play(SoundMgr::SOUND_CLICK);
    }
}

// Slots grow by five, so the request is refused once five more would pass the maximum. If that
// were 100, 95 slots could still grow and 96 could not.
void GameEqpSc::extendEqpSlot() {
    if (DataMgr::getInstance().slotEqp() + 5 > InGameConst::SLOT_EQP_MAX)
        PopMsg::getInstance().reinit("max_slot_num");
    else
        PopMsg::getInstance().reinit("ex_eqp_slot_num");
}

void GameEqpSc::afterExSlot(const std::string& slotType) {
    // After destroy the pool is empty, and updateEqpSlotPos would index cells that no longer
    // exist.
    if (slotType != "eqp" || !isDraw) return;
    slotNumObj->updateSlotNum(EqpMgr::getInstance().getSlotStr(DataMgr::getInstance().getUserDuzi()));
    updateEqpSlotPos();
}

// Moves one value back and forth between about -1 and 3 for all cells, so worn marks pulse in
// step. Cells clamp it to 0..1, which turns the overshoot into pauses: at 0.05 a frame, each fade
// takes about 20 frames, full strength lasts about 80 and invisibility about 40.
void GameEqpSc::onFrame(platform::Event&) {
    if (slotAlpha < -1 || slotAlpha > 3) slotAlphaNum = -slotAlphaNum;
    slotAlpha += slotAlphaNum;
    for (auto& cell : vEqpObj) cell->setUsedAlpha(slotAlpha);
}
