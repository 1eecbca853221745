/*
 * Builds the controls once in the constructor and refreshes them for each battle in init, which is
 * also where the power mark gets its listener. A press on a skill button comes back through
 * clickSkillBtn, which asks the battle screen to act and changes the button only if that
 * succeeded. The power mark reports through onPower instead. enterHandler redraws the masks from
 * the state ArenaMgr holds.
 */
#include "ui/ArenaBotInter.hpp"

#include "Assets.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "screens/InArena.hpp"
#include "util/StageMetrics.hpp"

ArenaBotInter::ArenaBotInter(InArena* screen) : mScreen(screen) {
    auto atlas = Assets::getArena();
    auto strip = std::make_shared<platform::Image>(Assets::getFrame(atlas, "botBg0000"));
    strip->setWidth(STRIP_WIDTH);
    strip->setHeight(STRIP_HEIGHT);
    strip->setY(STRIP_Y);
    strip->setTouchable(false);
    addChild(strip);

    const auto buffFrames = Assets::getFrames(atlas, "buffIconS", 2 * BUFF_NUM);
    for (int i = 0; i < BUFF_NUM; ++i) {
        auto icon = std::make_shared<platform::MovieClip>(buffFrames);
        icon->pause();
        // The first BUFF_NUM frames are the lit icons and the next BUFF_NUM the unlit ones, so
        // icon 1 is frame 1 when lit and frame 4 when not. An icon starts unlit until init reads
        // the buff's state.
        icon->setCurrentFrame(i + BUFF_NUM);
        icon->setPosition(BUFF_X + BUFF_STEP * i, BUFF_Y);
        addChild(icon);
        mBuffIcons[static_cast<std::size_t>(i)] = icon;
    }

    const double fix = 2 * StageMetrics::WIDTH_FIX();
    struct Place {
        int slot;
        double x;
        double y;
    };
    // Built in this order, so the switch button lies under the others.
    for (const Place& p :
         {Place{ArenaMgr::SKILL_CHANGE, CHANGE_X, CHANGE_Y}, Place{ArenaMgr::SKILL_DASH, DASH_X, SKILL_Y},
          Place{ArenaMgr::SKILL_SUPER, SUPER_X, SKILL_Y}, Place{ArenaMgr::SKILL_WEAPON, WEAPON_X, SKILL_Y}}) {
        // The slot number is also the index into mSkillBtns, so the four slot constants must be
        // distinct and lie within 0 to 3.
        auto btn = std::make_shared<ASkillBtnObj>(p.slot, *this);
        btn->setPosition(p.x + fix, p.y);
        addChild(btn);
        mSkillBtns[static_cast<std::size_t>(p.slot)] = btn;
    }

    mPower = std::make_shared<DuziPower>(true);
    mPower->setPosition(POWER_X, POWER_Y);
    addChild(mPower);
}

ArenaBotInter::~ArenaBotInter() {
    // The listener points at this object, so it comes off here, while mPower still exists.
    destroy();
}

void ArenaBotInter::init() {
    ArenaMgr& arena = ArenaMgr::getInstance();
    skillBtn(ArenaMgr::SKILL_CHANGE)->setVisible(arena.getBType() != ArenaMgr::BTYPE_1ON1);
    for (const auto& btn : mSkillBtns) btn->init();
    BuffMgr& buffs = BuffMgr::getInstance();
    for (int i = 0; i < BUFF_NUM; ++i) {
        const int state = buffs.getShopBuff(i);
        const bool lit = state == BuffMgr::BUFF_ACTIVE || state == BuffMgr::BUFF_IN_USE;
        mBuffIcons[static_cast<std::size_t>(i)]->setCurrentFrame(lit ? i : i + BUFF_NUM);
    }
    // init may run for several battles without a destroy between them; the flag keeps onPower from
    // being added twice.
    if (!mArmed) {
        mPower->powerBtn()->addEventListener(platform::Event::TRIGGERED, this, &ArenaBotInter::onPower);
        mArmed = true;
    }
    mPower->setPowerBar(0, false);
    mPower->setPowerOn(false, false);
}

void ArenaBotInter::destroy() {
    if (mArmed)
        mPower->powerBtn()->removeEventListener(platform::Event::TRIGGERED, this, &ArenaBotInter::onPower);
    mArmed = false;
}

// Returns false for a missing screen, an unknown slot or an action the battle screen refuses;
// clickSkillBtn treats the three alike.
bool ArenaBotInter::act(int slot) {
    if (!mScreen) return false;
    switch (slot) {
        case ArenaMgr::SKILL_CHANGE:
            return mScreen->changeMyDuzi();
        case ArenaMgr::SKILL_DASH:
            return mScreen->actDash();
        case ArenaMgr::SKILL_SUPER:
            return mScreen->readySuper();
        case ArenaMgr::SKILL_WEAPON:
            return mScreen->readyWeapon();
        default:
            return false;
    }
}

void ArenaBotInter::clickSkillBtn(int slot) {
    if (!act(slot)) return;
    const ASkillBtnObjPtr& btn = skillBtn(slot);
    // Full cover at once; the next enterHandler replaces it with the scale ArenaMgr reports.
    btn->setMask(1);
    // The bomb was counted off by the battle screen already.
    if (slot == ArenaMgr::SKILL_WEAPON) btn->setNum(ArenaMgr::getInstance().getMyMissNum());
}

void ArenaBotInter::enterHandler() {
    ArenaMgr& arena = ArenaMgr::getInstance();
    for (const auto& btn : mSkillBtns) btn->setMask(arena.getMySkillBtnScale(btn->slot()));
    mPower->enterHandler();
}

void ArenaBotInter::onPower(platform::Event&) {
    if (mScreen) mScreen->useDuziPower();
}

void ArenaBotInter::setPowerOn(bool on, bool tween) {
    mPower->setPowerOn(on, tween);
}

void ArenaBotInter::setPowerBar(double ratio, bool tween) {
    mPower->setPowerBar(ratio, tween);
}
