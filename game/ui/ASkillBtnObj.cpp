/*
 * Builds one skill button from the arena atlas and passes each press to the bar with its slot
 * number. The constructor stops early by slot: the switch button gets a button and a dark cover,
 * other slots also a pressed look, and the weapon slot alone a mark and a number. Parts may
 * therefore be null, and the later methods branch on the slot or the pointer. Presses are passed
 * on only after init.
 */
#include "ui/ASkillBtnObj.hpp"

#include <algorithm>
#include <cmath>

#include "Assets.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "ui/ArenaBotInter.hpp"

ASkillBtnObj::ASkillBtnObj(int slot, ArenaBotInter& bar) : mSlot(slot), mBar(bar) {
    auto atlas = Assets::getArena();
    if (slot == ArenaMgr::SKILL_CHANGE) {
        mBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "changeBtn0000"), "",
                                                  Assets::getFrame(atlas, "changeBtn0001"));
        addChild(mBtn);
        mMk = std::make_shared<platform::Image>(Assets::getFrame(atlas, "changeBtn0002"));
        mMk->setTouchable(false);
        addChild(mMk);
        return;
    }
    const std::string name = "skillBtn" + std::to_string(slot);
    // For slot 2 the up state is "skillBtn20001" and the down state "skillBtn20000"; the switch
    // button numbers its two the other way round.
    mBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, name + "0001"), "",
                                              Assets::getFrame(atlas, name + "0000"));
    addChild(mBtn);
    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, name + "0000"));
    mBg->setTouchable(false);
    addChild(mBg);
    mMk = std::make_shared<platform::Image>(Assets::getFrame(atlas, "skillBtnMask0000"));
    mMk->setPosition(MASK_X, MASK_Y);
    mMk->setTouchable(false);
    addChild(mMk);
    if (slot != ArenaMgr::SKILL_WEAPON) return;
    auto xMark = std::make_shared<platform::Image>(Assets::getFrame(atlas, "xMark0000"));
    xMark->setPosition(X_MARK_X, X_MARK_Y);
    xMark->setTouchable(false);
    addChild(xMark);
    mXNumObj = std::make_shared<NumObj>(1, NumObj::BBSS, true);
    mXNumObj->setPosition(NUM_X, NUM_Y);
    mXNumObj->setTouchable(false);
    addChild(mXNumObj);
}

ASkillBtnObj::~ASkillBtnObj() {
    // btn() shares the button, so it can outlive this object and must not keep a listener into it.
    if (mArmed) mBtn->removeEventListener(platform::Event::TRIGGERED, this, &ASkillBtnObj::onTrigger);
}

void ASkillBtnObj::init() {
    if (!mArmed) {
        mBtn->addEventListener(platform::Event::TRIGGERED, this, &ASkillBtnObj::onTrigger);
        mArmed = true;
    }
    if (mSlot == ArenaMgr::SKILL_WEAPON) setNum(ArenaMgr::getInstance().getMyMissNum());
    setMask(0);
}

void ASkillBtnObj::setMask(double value) {
    // A cool-down longer than its slot's length is shown as just used, never a taller mask.
    const double scale = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    if (mSlot == ArenaMgr::SKILL_CHANGE) {
        mMk->setVisible(scale != 0);
        return;
    }
    if (scale == 0) {
        mBtn->setVisible(true);
        mBg->setVisible(false);
        mMk->setVisible(false);
    } else if (scale == 1) {
        mBtn->setVisible(false);
        mBg->setVisible(true);
        mMk->setVisible(true);
        mMk->setScaleY(1);
    } else {
        // The swap to the pressed look happens only at exactly 1, so a cool-down has to begin with
        // a value of 1 or more before smaller ones can show.
        mMk->setScaleY(scale);
    }
}

void ASkillBtnObj::setNum(int count) {
    if (mXNumObj) mXNumObj->setNum(count);
}

void ASkillBtnObj::onTrigger(platform::Event&) {
    mBar.clickSkillBtn(mSlot);
}
