/*
 * Plays an experience gain as a bar that fills level by level. init stores the gain in mTExp and
 * schedules incUpgExpAni, which moves it into mSExp one level per step and schedules itself again
 * until the rest no longer fills a level or the top level is reached. The fill is never stretched:
 * setBarWidth changes the clip window over it, and tweens reach that width through
 * resolveTweenProperty.
 */
#include "ui/DuziExp.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"

using platform::Tween;

namespace {

constexpr double EXP_BAR_X = 48;
constexpr double EXP_BAR_Y = 26;
constexpr double EXP_LEVELUP_X = 46;
constexpr double EXP_LEVELUP_Y = 20;

// The experience at which a level begins; levels outside 1..60 read the nearest end.
int expLevelStart(int level) {
    const auto& table = DuziMgr::getDuziExpTable();
    // Level 1 reads entry 0. The level after the last reads the last entry again, which fillRatio
    // relies on. The table must not be empty.
    const int index = std::clamp(level - 1, 0, static_cast<int>(table.size()) - 1);
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

DuziExp::DuziExp(int slot) : mSlot(slot) {
    const auto atlas = Assets::getPopupCommon();
    mPortrait =
        std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "duziImgM", DuziMgr::DUZI_COUNT));
    mPortrait->pause();
    mPortrait->setTouchable(false);
    addChild(mPortrait);

    const auto bar = Assets::getFrames(atlas, "barS", 2);
    mBarBg = std::make_shared<platform::Image>(bar[0]);
    mBarBg->setPosition(EXP_BAR_X, EXP_BAR_Y);
    addChild(mBarBg);
    mFillSp = std::make_shared<platform::Sprite>();
    mFillSp->setPosition(EXP_BAR_X, EXP_BAR_Y);
    mFill = std::make_shared<platform::Image>(bar[1]);
    mFillSp->addChild(mFill);
    addChild(mFillSp);

    mStar = std::make_shared<platform::Image>(Assets::getFrame(atlas, "starMarkS0000"));
    mStar->setPosition(mPortrait->width() - mStar->width() / 2 - 4, -mStar->height() / 2 + 4);
    addChild(mStar);
    mLevelNum = std::make_shared<NumObj>(2, NumObj::CYS, false, NumObj::CENTER);
    mLevelNum->setScale(0.9);
    mLevelNum->setPosition(mStar->x() + (mStar->width() - mLevelNum->width()) / 2,
                           mStar->y() + (mStar->height() - mLevelNum->height()) / 2);
    addChild(mLevelNum);

    mLevelUpImg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "levelupS0000"));
    mLevelUpY = EXP_LEVELUP_Y;
    mLevelUpImg->setPosition(EXP_LEVELUP_X, mLevelUpY);
    mLevelUpImg->setVisible(false);
    addChild(mLevelUpImg);

    setTouchable(false);
    setBar(0);
}

DuziExp::~DuziExp() {
    stop();
}

// The delayed calls capture this, so they must be gone before the object is. Killing by target as
// well catches tweens that were started without this owner.
void DuziExp::stop() {
    Tween::killOwnedBy(this);
    Tween::killTweensOf(this);
    Tween::killTweensOf(mLevelUpImg);
}

void DuziExp::init(int frame, int level, int startExp, int endExp) {
    stop();
    mLevelUpImg->setVisible(false);
    mPortrait->setCurrentFrame(std::clamp(frame, 0, mPortrait->numFrames() - 1));
    mTLv = level;
    mLevelNum->setNum(mTLv);
    mSExp = startExp;
    mEExp = endExp;
    mTExp = endExp - startExp;
    setBar(fillRatio());
    Tween::delayedCall(
        START_T, [this] { incUpgExpAni(false); }, this);
}

// With level starts of 100 and 300, 150 experience gives (150 - 100) / 200 = 0.25. Past the
// table's end both lookups give the same entry, and the zero span returns 0 instead of dividing.
double DuziExp::fillRatio() const {
    const int from = expLevelStart(mTLv);
    const int span = expLevelStart(mTLv + 1) - from;
    if (span <= 0) return 0;
    return std::clamp(static_cast<double>(mSExp - from) / span, 0.0, 1.0);
}

int DuziExp::getExpForLvup() const {
    if (mTLv >= DuziMgr::DUZI_MAX_LV) return 0;
    return expLevelStart(mTLv + 1) - mSExp;
}

double DuziExp::barRatio() const {
    return mBarWidth / BAR_W;
}

void DuziExp::setBarWidth(double width) {
    mBarWidth = std::clamp(width, 0.0, BAR_W);
    mFillSp->setClipRect(platform::Rectangle{BAR_SX, 0, mBarWidth, mFill->height()});
}

void DuziExp::setBar(double ratio, bool animate) {
    const double width = BAR_W * std::clamp(ratio, 0.0, 1.0);
    // A tween still running would overwrite a width set at once. Only barWidth is named, so other
    // tweens of this object go on.
    Tween::killTweensOf(this, {"barWidth"});
    if (!animate) {
        setBarWidth(width);
        return;
    }
    Tween::to(this, BAR_T, {{"barWidth", width}}, {.ease = platform::Ease::circOut, .owner = this});
}

// Traced at level 1 with level starts of 0, 100 and 300, from 50 to 180 experience: the gain of
// 130 covers the 50 needed, so the bar fills and 80 remain. After 0.32 s the level is 2 and the
// bar empty; 80 is short of 200, so the bar climbs to 0.4 and the chain ends.
void DuziExp::incUpgExpAni(bool levelUp) {
    if (levelUp) {
        ++mTLv;
        mLevelNum->setNum(mTLv);
        showLevelUp();
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_LEVELUP);
        setBar(0);
    } else {
        setBar(fillRatio());
    }
    // At the top level the chain stops here, and the rest of the gain stays in mTExp.
    if (mTLv >= DuziMgr::DUZI_MAX_LV) return;
    const int need = getExpForLvup();
    if (mTExp >= need) {
        mTExp -= need;
        mSExp += need;
        setBar(1, true);
        Tween::delayedCall(
            STEP_T, [this] { incUpgExpAni(true); }, this);
        return;
    }
    mSExp += mTExp;
    mTExp = 0;
    setBar(fillRatio(), true);
}

// The picture starts again from below at every level crossed and stays once risen.
void DuziExp::showLevelUp() {
    Tween::killTweensOf(mLevelUpImg);
    mLevelUpImg->setVisible(true);
    mLevelUpImg->setAlpha(0);
    mLevelUpImg->setY(mLevelUpY);
    Tween::to(mLevelUpImg, LEVELUP_T, {{"y", mLevelUpY - LEVELUP_RISE}, {"alpha", 1.0}},
              {.ease = platform::Ease::circOut, .owner = this});
}

bool resolveTweenProperty(DuziExp* object, std::string_view name, platform::TweenAccessor& out) {
    // The cast picks the overload for display objects; without it the call would come back here
    // without end.
    if (name != "barWidth")
        return resolveTweenProperty(static_cast<platform::DisplayObject*>(object), name, out);
    out.object = object;
    out.get = [](void* o) { return static_cast<DuziExp*>(o)->barWidth(); };
    out.set = [](void* o, double v) { static_cast<DuziExp*>(o)->setBarWidth(v); };
    out.color = false;
    return true;
}
