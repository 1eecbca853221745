// The screen's drawing: eight steps 0.1 s apart, each reporting its progress to the root's
// overlay first, so no frame of the transition carries the whole screen's making.
#include "Assets.hpp"
#include "Game.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/BgObj.hpp"
#include "objects/arena/ComboObj.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "objects/arena/GroundSp.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/textures/TextureAtlas.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaPauseInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"
#include "util/StageMetrics.hpp"

namespace {

// The dark mask reaches past the screen on every side, so a shake never uncovers an edge.
constexpr double BG_MK_PAD_X = 60;
constexpr double BG_MK_PAD_Y = 10;
// Twice BG_MK_PAD_X: moved 60 to the left, the mask still reaches 60 past the right edge when the
// world is not zoomed.
constexpr double BG_MK_EXTRA_W = 120;
constexpr double BG_MK_H = 500;
// The dinopower light stands this far into the mask, on the screen's centre.
constexpr double POWER_LIGHT_X = 400;
constexpr double POWER_LIGHT_Y = 240;
constexpr double POWER_LIGHT_SCALE = 0.8;
// White covers of the whole screen, a little larger than the widest stage.
constexpr double COVER_W = 900;
constexpr double COVER_H = 500;
constexpr double COVER_X = -24;
// With the sizes above, a cover spans x from -24 to 876 and y from -10 to 490.
constexpr double COVER_Y = -10;
constexpr double MY_COMBO_X = 130;
constexpr double EN_COMBO_X = 640;
constexpr double COMBO_Y = 150;
constexpr double SP_CHAR_Y = 68;
constexpr double CENTER_TXT_Y = 240;
constexpr double LAST_EFF_SCALE = 1;

// Starts fully transparent and lets touches through, so a cover can stay in place for the whole
// visit and only its alpha has to change. The caller places it and adds it.
platform::QuadPtr cover(std::uint32_t colour, double width, double height) {
    auto q = std::make_shared<platform::Quad>(width, height, colour);
    q->setAlpha(0);
    q->setTouchable(false);
    return q;
}

}  // namespace

void InArena::nextDrawStep(int step) {
    mDrawStep = step;
    platform::Tween::delayedCall(
        DRAW_STEP_T,
        [this, step] {
            switch (step) {
                case 1:
                    draw1();
                    break;
                case 2:
                    draw2();
                    break;
                case 3:
                    draw3();
                    break;
                case 4:
                    draw4();
                    break;
                case 5:
                    draw5();
                    break;
                case 6:
                    draw6();
                    break;
                default:
                    draw7();
                    break;
            }
        },
        this);
}

void InArena::placeBgMk() {
    // The mask is a child of the world, which shakes and zooms, so the screen's corner has to be
    // converted into the world's own coordinates first. The light is its sibling and can be placed
    // from the mask's position directly; it is tested because drawGame calls this before draw1 has
    // made it.
    const platform::Point corner = mObjSp->globalToLocal(localToGlobal({0, 0}));
    mBgMk->setPosition(corner.x - BG_MK_PAD_X, corner.y - BG_MK_PAD_Y);
    if (mPowerEffAni) mPowerEffAni->setPosition(mBgMk->x() + POWER_LIGHT_X, mBgMk->y() + POWER_LIGHT_Y);
}

// The order in which the steps add children is the drawing order. Inside the world the mask comes
// right after the background, so it darkens the background while the ground, fighters, shots,
// effects and damage numbers, added later, stay bright in front of it.
void InArena::drawGame() {
    mGame.setLoadingStr("10%");
    mBType = ArenaMgr::getInstance().getBType();
    mShakeobjSp = std::make_shared<ShakeAllSp>(CENTER_PX(), CENTER_PY);
    addChild(mShakeobjSp);
    mObjSp = std::make_shared<AllSp>();
    mShakeobjSp->addChild(mObjSp);
    mBgObj = std::make_shared<BgObj>();
    mBgObj->setPivotY(CENTER_PY);
    // Together with the pivot this puts the background's point (CENTER_PX, CENTER_PY) on the
    // world's origin, so positions in the world are counted from the camera's resting point.
    mBgObj->setX(-CENTER_PX());
    mObjSp->addChild(mBgObj);
    if (!ArenaMgr::getInstance().isArenaBattle()) mBgObj->init(true);
    mBgMk = cover(0x000000, StageMetrics::STAGE_WIDTH() + BG_MK_EXTRA_W, BG_MK_H);
    mObjSp->addChild(mBgMk);
    placeBgMk();
    nextDrawStep(1);
}

void InArena::draw1() {
    mGame.setLoadingStr("20%");
    mGroundSp = std::make_shared<GroundSp>();
    mGroundSp->setTouchable(false);
    mObjSp->addChild(mGroundSp);
    mPowerEffAni = AniMgr::getInstance().getBattleAni("BattleEffSkillLight");
    if (mPowerEffAni) {
        mPowerEffAni->setScale(POWER_LIGHT_SCALE);
        mPowerEffAni->setVisible(false);
        mPowerEffAni->setTouchable(false);
        // Until the set-up places it at the mask's corner.
        mPowerEffAni->setPosition(StageMetrics::STAGE_CENTER_X(), POWER_LIGHT_Y);
        mObjSp->addChild(mPowerEffAni);
        // The skeleton advances only while a juggler drives it, so it is registered here even
        // though it starts hidden.
        platform::Juggler::defaultJuggler().add(mPowerEffAni);
    }
    // The fighter layer made below starts empty, so the lists must not keep fighters from an
    // earlier visit.
    mVMyDuzi.clear();
    mVEnDuzi.clear();
    mDuziSp = std::make_shared<platform::Sprite>();
    mObjSp->addChild(mDuziSp);
    nextDrawStep(2);
}

void InArena::draw2() {
    mGame.setLoadingStr("30%");
    mMyDuziShotSp = std::make_shared<DuziShotSp>(*this, true);
    mEnDuziShotSp = std::make_shared<DuziShotSp>(*this, false);
    for (const auto& shots : {mMyDuziShotSp, mEnDuziShotSp}) {
        shots->setTouchable(false);
        mObjSp->addChild(shots);
    }
    mMyDuziEffSp = std::make_shared<ArenaDuziEffSp>(*this);
    mEnDuziEffSp = std::make_shared<ArenaDuziEffSp>(*this);
    // Mirrors the whole layer, so an effect placed at local x 100 appears 100 to the left of the
    // layer's origin.
    mEnDuziEffSp->setScaleX(-1);
    for (const auto& effects : {mMyDuziEffSp, mEnDuziEffSp}) {
        effects->setTouchable(false);
        mObjSp->addChild(effects);
        effects->init();
    }
    nextDrawStep(3);
}

void InArena::draw3() {
    mGame.setLoadingStr("40%");
    mMyWeaEffSp = std::make_shared<AWeaEffSp>(*this, true);
    mEnWeaEffSp = std::make_shared<AWeaEffSp>(*this, false);
    for (const auto& weapons : {mMyWeaEffSp, mEnWeaEffSp}) {
        weapons->setTouchable(false);
        mObjSp->addChild(weapons);
    }
    nextDrawStep(4);
}

void InArena::draw4() {
    mGame.setLoadingStr("60%");
    mDamageSpObj = std::make_shared<ADamageSpObj>();
    // Last into the world, so the numbers stand in front of fighters and effects and move with the
    // shake and the camera.
    mObjSp->addChild(mDamageSpObj);
    mExSkillMask = cover(0xFFFFFF, COVER_W, COVER_H);
    mExSkillMask->setPosition(COVER_X, COVER_Y);
    // Added to the screen and not to the world, so it covers the world without shaking or zooming.
    // The combo counters, portraits and bars come later and stay in front of it.
    addChild(mExSkillMask);
    // This step only places and adds the combo counters, so both must exist before it runs.
    mMyComboObj->setPosition(MY_COMBO_X, COMBO_Y);
    // The extra width of a wider stage goes to the enemy's side: with a WIDTH_FIX of 10 the
    // counter stands at x 660.
    mEnComboObj->setPosition(EN_COMBO_X + 2 * StageMetrics::WIDTH_FIX(), COMBO_Y);
    for (const auto& combo : {mMyComboObj, mEnComboObj}) {
        combo->setTouchable(false);
        addChild(combo);
    }
    std::vector<platform::TexturePtr> frames;
    if (const auto atlas = Assets::getArena2()) frames = atlas->getTextures("spCharImg");
    // One frame a dinobot in team order; an atlas without them still gives a clip to slide.
    if (frames.empty()) frames.push_back(nullptr);
    mMySpCharImg = std::make_shared<platform::MovieClip>(frames);
    mEnSpCharImg = std::make_shared<platform::MovieClip>(frames);
    // Flipped around its left edge, the portrait extends to the left of its x: one 200 wide at x
    // 800 covers 600 to 800.
    mEnSpCharImg->setScaleX(-1);
    for (const auto& portrait : {mMySpCharImg, mEnSpCharImg}) {
        portrait->setY(SP_CHAR_Y);
        portrait->setTouchable(false);
        addChild(portrait);
    }
    nextDrawStep(5);
}

void InArena::draw5() {
    mGame.setLoadingStr("70%");
    mBotInter = std::make_shared<ArenaBotInter>(this);
    mBotInter->setY(0);
    addChild(mBotInter);
    mTopInter = std::make_shared<ArenaTopInter>(this);
    addChild(mTopInter);
    nextDrawStep(6);
}

void InArena::draw6() {
    mGame.setLoadingStr("80%");
    mResultInter = std::make_shared<ArenaReseltInter>(*this, mGame);
    // The panel's origin is the stage centre.
    mResultInter->setPosition(StageMetrics::STAGE_CENTER_X(), CENTER_TXT_Y);
    addChild(mResultInter);
    mReadyInter = std::make_shared<ArenaReadyInter>(*this, mGame);
    addChild(mReadyInter);
    nextDrawStep(7);
}

void InArena::draw7() {
    mGame.setLoadingStr("90%");
    mCenterTxt = std::make_shared<ACenterTxt>();
    mCenterTxt->setPosition(StageMetrics::STAGE_CENTER_X(), CENTER_TXT_Y);
    mCenterTxt->setTouchable(false);
    addChild(mCenterTxt);
    mTopQd = cover(0xFFFFFF, COVER_W, COVER_H);
    mTopQd->setPosition(COVER_X, COVER_Y);
    // In front of everything added so far, including the bars, both panels and the centre text;
    // only the last effect and the pause panel are added above it.
    addChild(mTopQd);
    mLastEff = AniMgr::getInstance().getBattleAni("BattleEffLastEff");
    if (mLastEff) {
        mLastEff->setScale(LAST_EFF_SCALE);
        mLastEff->setVisible(false);
        mLastEff->setTouchable(false);
        addChild(mLastEff);
        platform::Juggler::defaultJuggler().add(mLastEff);
        platform::SkeletonAnimation* eff = mLastEff.get();
        // The listener holds a bare pointer because a shared one, stored in the effect's own
        // state, would keep the effect alive for good. The id is kept so that the listener can be
        // taken off again.
        mLastEffCompleteId = mLastEff->state().onComplete.add([eff](int, int) { eff->setVisible(false); });
    }
    mPauseInter = std::make_shared<ArenaPauseInter>(*this);
    mPauseInter->setPosition(StageMetrics::STAGE_CENTER_X(), CENTER_TXT_Y);
    addChild(mPauseInter);
    // Must be set before the call below, since initialize draws the screen whenever it is not
    // marked as drawn and would start the eight steps over.
    isDraw = true;
    mDrawStep = 8;
    initialize();
}
