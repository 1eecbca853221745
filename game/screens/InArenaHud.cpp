#include <initializer_list>

#include "gameManager/ArenaMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/ComboObj.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"
#include "util/StageMetrics.hpp"

// The heads-up display of the battle screen and the relays through which fighters reach it.

namespace {

// The player's combo counter stands on the left, the enemy's on the right.
constexpr double MY_COMBO_X = 130;
constexpr double EN_COMBO_X = 640;
constexpr double COMBO_Y = 150;

}  // namespace

// The damage numbers lie over the fighters and their effects; the counters and bars over all.
void InArena::drawHud() {
    if (mArenaTopInter) return;
    mADamageSpObj = std::make_shared<ADamageSpObj>();
    addChild(mADamageSpObj);
    mMyComboObj->setPosition(MY_COMBO_X, COMBO_Y);
    mEnComboObj->setPosition(EN_COMBO_X + 2 * StageMetrics::WIDTH_FIX(), COMBO_Y);
    addChild(mMyComboObj);
    addChild(mEnComboObj);
    mArenaTopInter = std::make_shared<ArenaTopInter>(this);
    mArenaBotInter = std::make_shared<ArenaBotInter>(this);
    // Nothing to show before a battle is set up: the bars come with the fighters.
    mArenaTopInter->setVisible(false);
    mArenaBotInter->setVisible(false);
    addChild(mArenaTopInter);
    addChild(mArenaBotInter);
}

// The world's layers may come after the bars (the fighters' layer is made with the first
// fighters): the HUD goes over them, under the result panel and its banner.
void InArena::stackHud() {
    const std::initializer_list<platform::DisplayObject*> order = {
        mADamageSpObj.get(),  mMyComboObj.get(), mEnComboObj.get(), mArenaTopInter.get(),
        mArenaBotInter.get(), resultInter(),     centerTxt()};
    for (platform::DisplayObject* layer : order)
        if (layer && layer->parent() == this) setChildIndex(layer, numChildren() - 1);
}

void InArena::initHud() {
    drawHud();
    stackHud();
    ArenaMgr& state = ArenaMgr::getInstance();
    mArenaTopInter->init(state.getBType(), mVMyDuzi, mVEnDuzi);
    mArenaBotInter->init();
    mArenaTopInter->setVisible(true);
    mArenaBotInter->setVisible(true);
    state.setArenaBotInter(mArenaBotInter);
    state.setArenaTopInter(mArenaTopInter);
}

void InArena::stepHud(bool shotPlays) {
    if (!mArenaTopInter) return;
    if (shotPlays) {
        mADamageSpObj->enterHandler();
        return;
    }
    mArenaBotInter->enterHandler();
    mArenaTopInter->enterHandler();
    mADamageSpObj->enterHandler();
}

void InArena::disposeHud() {
    if (mArenaTopInter) mArenaTopInter->destroy();
    if (mArenaBotInter) mArenaBotInter->destroy();
    if (mADamageSpObj) mADamageSpObj->destroy();
    mArenaTopInter.reset();
    mArenaBotInter.reset();
    mADamageSpObj.reset();
}

// The relays below keep their note for the recorded fight; the bars are what the player sees.
namespace {

double hpRatio(const DuziAni& f) {
    return f.msta() > 0 ? static_cast<double>(f.sta()) / f.msta() : 0;
}

}  // namespace

void InArena::showHudLifeBar(bool mine, int idx, const DuziAni& f) {
    if (!mArenaTopInter) return;
    if (mine)
        mArenaTopInter->setMyLifeBar(idx, hpRatio(f), f.sta());
    else
        mArenaTopInter->setEnemyLifeBar(idx, hpRatio(f), f.sta());
}

void InArena::showHudDamage(const std::string& kind, int amount, double x, double y) {
    if (mADamageSpObj) mADamageSpObj->show(kind, x, y, amount);
}

void InArena::swapHudLifeBar(bool mine, int comingIn) {
    if (!mArenaTopInter) return;
    if (mine)
        mArenaTopInter->swapMyLifeBar(comingIn);
    else
        mArenaTopInter->swapEnLifeBar(comingIn);
}
