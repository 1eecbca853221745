// The base screen's three reveals: a bought armour draw shown item by item out of the box, an
// enhancement's result filling the item's experience level by level, and a chest's reward in
// the reward popup. Every step a reveal schedules is owned by `revealOwner`, so leaving its view
// or the screen cancels the rest of it.
#include <algorithm>

#include "gameManager/DataMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ArrowCircle.hpp"
#include "objects/DrawBgLight.hpp"
#include "objects/StatusSp.hpp"
#include "objects/TopStatusSp.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/base/Log.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "screens/InGame.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/PopMsg.hpp"
#include "ui/TutorialTalk.hpp"
#include "util/Lang.hpp"

namespace Ease = platform::Ease;
using platform::Tween;

namespace {

constexpr double REVEAL_FADE_IN = 0.5;
constexpr double REVEAL_ITEM_AFTER_FLASH = 0.5;
constexpr double REVEAL_ITEM_FADE = 0.3;
constexpr double REVEAL_TAP_AFTER = 0.8;
constexpr double REVEAL_RESULT_FADE = 0.7;
constexpr double REVEAL_RESULT_POP = 0.5;
constexpr double REVEAL_RESULT_HOLD = 1.6;
constexpr double REVEAL_RESULT_OUT = 0.2;
constexpr double REVEAL_STEPS_AFTER = 0.7;
constexpr double REVEAL_EXP_STEP = 0.3;
constexpr double REVEAL_LABEL_RISE = 50;

// The result's picture frame, glow tint and bonus label frame (-1: no label).
struct RevealResult {
    const char* succMode;
    int frame;
    std::uint32_t tint;
    int label;
};
constexpr RevealResult REVEAL_RESULTS[] = {
    {"NORMAL", 0, 0x00FF00, -1},
    {"GOOD", 1, 0x2C1374, 0},
    {"GREAT", 2, 0x1159AA, 1},
};

// The draw light's frame by grade: S the brightest, A and B the middle one, C and D the plain.
int revealLightFrame(const std::string& grade) {
    if (grade == "S") return 2;
    if (grade == "A" || grade == "B") return 1;
    return 0;
}

int revealMainDuzi() {
    return DataMgr::getInstance().getUserDuzi();
}

}  // namespace

// ---- shared ----

void InGame::cancelReveal() {
    Tween::killOwnedBy(revealOwner());
    armLightMask(MASK_NONE);
    if (lightMask) {
        Tween::killTweensOf(lightMask);
        lightMask->setVisible(false);
    }
    if (drawBgLight) drawBgLight->hide();
    if (upgEff) upgEff->stop();
    if (upgTxt) {
        Tween::killTweensOf(upgTxt);
        upgTxt->setVisible(false);
    }
    if (upgTxtEff) {
        Tween::killTweensOf(upgTxtEff);
        upgTxtEff->setVisible(false);
        platform::Juggler::defaultJuggler().remove(upgTxtEff.get());
    }
    if (expPlus) {
        Tween::killTweensOf(expPlus);
        expPlus->setVisible(false);
    }
    tempBuyIdx.clear();
    tempBuyEqpData.reset();
    tempUpgEqpData.reset();
    tempUpgExp = 0;
}

void InGame::armLightMask(MaskTap tap) {
    if (tap == mMaskArmed) return;
    if (lightMask) {
        if (mMaskArmed == MASK_DRAW)
            lightMask->removeEventListener(platform::TouchEvent::TOUCH, this, &InGame::lightMaskHandler);
        if (mMaskArmed == MASK_UPG)
            lightMask->removeEventListener(platform::TouchEvent::TOUCH, this, &InGame::lightMaskHandler2);
        if (tap == MASK_DRAW)
            lightMask->addEventListener(platform::TouchEvent::TOUCH, this, &InGame::lightMaskHandler);
        if (tap == MASK_UPG)
            lightMask->addEventListener(platform::TouchEvent::TOUCH, this, &InGame::lightMaskHandler2);
    }
    mMaskArmed = lightMask ? tap : MASK_NONE;
}

void InGame::fadeFromBlack() {
    Tween::killTweensOf(lightMask);
    lightMask->setColor(0x000000);
    lightMask->setAlpha(1);
    lightMask->setVisible(true);
    Tween::to(lightMask, REVEAL_FADE_IN, {{"alpha", 0.0}}, {.ease = Ease::circOut, .owner = revealOwner()});
}

void InGame::hideLightMask() {
    if (lightMask) lightMask->setVisible(false);
    if (drawBgLight) drawBgLight->hide();
}

// ---- the armour draw ----

void InGame::buyAfterEqp(const std::string& buyType, const std::vector<int>& idxList) {
    if (!isDraw) return;
    cancelReveal();
    tempBuyIdx = idxList;
    if (!takeNextBuyItem()) {
        platform::Log::warn("base screen: the draw names no new item of the main dinobot; nothing to reveal");
        return;
    }
    fadeFromBlack();
    setInterface(INTER_DRAW, buyType);
}

bool InGame::takeNextBuyItem() {
    tempBuyEqpData.reset();
    // Every id should be a new item of the main dinobot; one that is not is passed over.
    while (!tempBuyIdx.empty()) {
        const int idx = tempBuyIdx.front();
        tempBuyIdx.erase(tempBuyIdx.begin());
        if (auto item = EqpMgr::getInstance().getEqpDataByIdx(revealMainDuzi(), idx)) {
            tempBuyEqpData = std::move(item);
            return true;
        }
        platform::Log::warn("base screen: drawn item " + std::to_string(idx) +
                            " is none of the main dinobot's");
    }
    return false;
}

void InGame::showLightMask(double duration) {
    Tween::killTweensOf(lightMask);
    lightMask->setColor(0xFFFFFF);
    lightMask->setVisible(true);
    if (duration > 0) {
        lightMask->setAlpha(0);
        Tween::to(lightMask, duration, {{"alpha", 1.0}}, {.owner = revealOwner()});
    } else {
        lightMask->setAlpha(1);
    }
    Tween::delayedCall(
        duration + REVEAL_ITEM_AFTER_FLASH, [this] { showBuyItem(); }, revealOwner());
}

void InGame::showBuyItem() {
    if (!tempBuyEqpData) return;
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DRAW);
    Tween::to(lightMask, REVEAL_ITEM_FADE, {{"alpha", 0.0}}, {.owner = revealOwner()});
    if (drawBox) drawBox->setVisible(false);
    topStatusSp->setY(TOP_STATUS_Y + DRAW_STATUS_DROP);
    topStatusSp->init(TopStatusSp::STATUS_EQP, tempBuyEqpData);
    botStatusSp->init(StatusSp::STATUS_DRAW, tempBuyEqpData);
    drawEqp->init(tempBuyEqpData, ArrowCircle::MODE_UPG);
    drawBgLight->init(revealLightFrame(tempBuyEqpData->grade()));
    Tween::delayedCall(
        REVEAL_TAP_AFTER, [this] { activeNextItem(); }, revealOwner());
}

void InGame::activeNextItem() {
    // In the tutorial its dialogue takes the next step; without one the tap moves on.
    if (TutorialTalk* talk = handOffToTutorial()) {
        talk->nextStep();
        return;
    }
    armLightMask(MASK_DRAW);
}

void InGame::lightMaskHandler(platform::Event& event) {
    if (!static_cast<platform::TouchEvent&>(event).getTouch(lightMask.get(), platform::TouchPhase::BEGAN))
        return;
    armLightMask(MASK_NONE);
    hideLightMask();
    showNextItem();
}

void InGame::showNextItem() {
    if (takeNextBuyItem()) {
        showLightMask(0);
        return;
    }
    // Back to the shop on the tab it had, the draw tab.
    setInterface(INTER_SHOP);
}

// ---- the enhancement ----

void InGame::afterUpgEqp(const std::string& succMode, int upgIdx, int upgExp, const std::vector<int>&) {
    if (!isDraw) return;
    cancelReveal();
    const auto item = EqpMgr::getInstance().getEqpDataByIdx(revealMainDuzi(), upgIdx);
    eqpInter->afterUpgEqp();
    if (!item) {
        platform::Log::warn(
            "base screen: the enhanced item is none of the main dinobot's; nothing to reveal");
        return;
    }
    const int gained = std::max(0, upgExp);
    // The record already holds the result; the reveal climbs a copy of it from where it was.
    auto shown = std::make_shared<EqpData>(*item);
    shown->incExp(-gained);
    fadeFromBlack();
    setInterface(INTER_UPG, succMode);
    topStatusSp->init(TopStatusSp::STATUS_EQP, shown);
    botStatusSp->init(StatusSp::STATUS_DRAW, shown);
    // The server's client has taken the materials off the lists already.
    drawEqp->init(shown, ArrowCircle::MODE_UPG);
    tempUpgExp = gained;
    tempUpgEqpData = std::move(shown);
}

void InGame::upgAni(const std::string& succMode) {
    if (!tempUpgEqpData) return;
    if (upgEff) upgEff->stop();
    Tween::killTweensOf(lightMask);
    lightMask->setColor(0xFFFFFF);
    lightMask->setAlpha(1);
    lightMask->setVisible(true);
    Tween::to(lightMask, REVEAL_RESULT_FADE, {{"alpha", 0.0}},
              {.ease = Ease::circIn, .owner = revealOwner()});

    const RevealResult* result = &REVEAL_RESULTS[0];
    for (const RevealResult& row : REVEAL_RESULTS)
        if (succMode == row.succMode) result = &row;
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_UPG_END);

    upgTxt->setCurrentFrame(std::min(result->frame, upgTxt->numFrames() - 1));
    upgTxt->setAlpha(1);
    upgTxt->setScale(2.36);
    upgTxt->setVisible(true);
    Tween::to(upgTxt, REVEAL_RESULT_POP, {{"scaleX", 1.0}, {"scaleY", 1.0}},
              {.ease = Ease::bounceOut, .owner = revealOwner()});
    upgTxtEff->setColor(result->tint);
    upgTxtEff->setCurrentFrame(0);
    upgTxtEff->setAlpha(1);
    upgTxtEff->setScale(5.48);
    upgTxtEff->setVisible(true);
    upgTxtEff->play();
    platform::Juggler& clock = platform::Juggler::defaultJuggler();
    if (!clock.contains(upgTxtEff.get())) clock.add(upgTxtEff);
    Tween::to(upgTxtEff, REVEAL_RESULT_POP, {{"scaleX", 2.46}, {"scaleY", 2.46}},
              {.ease = Ease::bounceOut, .owner = revealOwner()});
    if (result->label >= 0) {
        expPlus->setCurrentFrame(std::min(result->label, expPlus->numFrames() - 1));
        expPlus->setY(EXP_PLUS_Y + REVEAL_LABEL_RISE);
        expPlus->setAlpha(1);
        expPlus->setVisible(true);
        Tween::to(expPlus, REVEAL_RESULT_POP, {{"y", EXP_PLUS_Y}},
                  {.ease = Ease::backOut, .owner = revealOwner()});
    }

    Tween::delayedCall(
        REVEAL_RESULT_HOLD,
        [this] {
            Tween::to(upgTxt, REVEAL_RESULT_OUT, {{"scaleX", 1.5}, {"scaleY", 1.5}, {"alpha", 0.0}},
                      {.owner = revealOwner()});
            Tween::to(upgTxtEff, REVEAL_RESULT_OUT, {{"scaleX", 4.0}, {"scaleY", 4.0}, {"alpha", 0.0}},
                      {.owner = revealOwner()});
            // Hidden once they have stood faded for as long again.
            Tween::delayedCall(
                2 * REVEAL_RESULT_OUT,
                [this] {
                    upgTxt->setVisible(false);
                    upgTxtEff->setVisible(false);
                    platform::Juggler::defaultJuggler().remove(upgTxtEff.get());
                },
                revealOwner());
        },
        revealOwner());

    Tween::delayedCall(
        REVEAL_STEPS_AFTER, [this] { incUpgExpAni(); }, revealOwner());
}

void InGame::incUpgExpAni() {
    if (!tempUpgEqpData) return;
    EqpData& item = *tempUpgEqpData;
    // Every level it passes shows.
    topStatusSp->init(TopStatusSp::STATUS_EQP, tempUpgEqpData);
    botStatusSp->init(StatusSp::STATUS_DRAW, tempUpgEqpData);
    const int need = EqpMgr::getExpForLvup(item);
    // At the top level the rest is dropped; an item whose level cannot rise ends the same way.
    if (EqpMgr::isMaxLv(item) || need <= 0) {
        tempUpgExp = 0;
        incUpgExpAniComp();
        return;
    }
    const bool wholeLevel = tempUpgExp >= need;
    const int added = wholeLevel ? need : tempUpgExp;
    tempUpgExp -= added;
    item.incExp(added);
    if (wholeLevel)
        topStatusSp->setExpBar(1, true);
    else
        topStatusSp->setExpBar(EqpMgr::getExpPer(item.grade(), item.lv(), item.exp()), true);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POWERUP);
    Tween::delayedCall(
        REVEAL_EXP_STEP,
        [this, wholeLevel] {
            if (wholeLevel)
                incUpgExpAni();
            else
                incUpgExpAniComp();
        },
        revealOwner());
}

void InGame::incUpgExpAniComp() {
    QuestMgr::getInstance().chkUpgEqpEnd();
    // The mask stays visible at alpha 0 from the result's fade: a tap anywhere goes back.
    lightMask->setVisible(true);
    armLightMask(MASK_UPG);
}

void InGame::lightMaskHandler2(platform::Event& event) {
    if (!static_cast<platform::TouchEvent&>(event).getTouch(lightMask.get(), platform::TouchPhase::BEGAN))
        return;
    // Leaving the view ends the reveal: the mask, the gain and the kept item go with it.
    setInterface(INTER_EQP);
}

// ---- the chest ----

void InGame::afterOpenBox(int upGold, int upEnergy, int upJewel, int upGe, int upEe, const std::string& flag,
                          const std::string& boxType) {
    if (!isDraw) return;
    // The new chest times show at once, before the next tick.
    boxTimerHandler();
    updateLeftBtnNewMark();
    // The first amount above 0 is what the popup shows.
    struct Reward {
        int amount;
        int icon;
        const char* ko;
        const char* ja;
        const char* en;
        bool countAfter;
    };
    const Reward rewards[] = {
        {upGold, 0, "골드", "ゴールド", "Golds", true},
        {upEnergy, 1, "에너지", "エネルギー", "Energys", true},
        {upJewel, 2, "보석", "宝石", "Crystals", true},
        {upGe, 3, "일반장비쿠폰 x", "一般鎧クーポン x", "Normal Armor coupon x", false},
        {upEe, 3, "고급장비쿠폰 x", "高級鎧クーポン x", "Ultimate Armor coupon x", false},
    };
    int icon = 0;
    std::string text;
    for (const Reward& r : rewards) {
        if (r.amount <= 0) continue;
        const std::string word = Lang::isKorean() ? r.ko : Lang::isJapanese() ? r.ja : r.en;
        icon = r.icon;
        text = r.countAfter ? std::to_string(r.amount) + word : word + std::to_string(r.amount);
        break;
    }
    // Only a first opening offers a video for one more.
    PopMsg::getInstance().showPopReward(icon, text, flag == "open_box", boxType);
}
