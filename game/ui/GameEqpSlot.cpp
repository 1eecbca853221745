/*
 * Draws one grid cell as a stack of backgrounds, an item picture and a cover with grade, level,
 * stat and new mark, and switches parts of it on and off. setEqpData stores the item and its
 * picture; update must follow to bring the figures and the worn state in line. update also clears
 * the selection, so setSelect comes after it. The lock is a separate layer that neither of them
 * touches.
 */
#include "ui/GameEqpSlot.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "objects/NumObj.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "util/Lang.hpp"

namespace {

// The pivot sits in the middle, so these layers line up on the cell's own position whatever their
// sizes.
std::shared_ptr<platform::Image> cellImage(const platform::TexturePtr& texture, bool touchable = true) {
    auto image = std::make_shared<platform::Image>(texture);
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    image->setTouchable(touchable);
    return image;
}

constexpr double DIGIT_SCALE = 0.6;
// Where the level's last digit ends and where the stat value centres, from the cell's centre.
constexpr double DIGITS_RIGHT = 44;
constexpr double STAT_CENTRE = 16;

// Every place of a number, from the highest place's left edge to the units' right edge:
// centred numbers keep the same middle whatever their length.
double placesWidth(const NumObj& number) {
    if (number.clips().empty()) return 0;
    // Counts a full step for every place but the last, plus one digit's width. Five places with a
    // step of 10 and a clip 12 wide would give 10 * 4 + 12 = 52, before scaling.
    return number.step() * (number.digits() - 1) + number.clips().front()->width();
}

// Language column of the cell art: Korean 0, English 1, Japanese 2.
int langColumn() {
    return Lang::isKorean() ? 0 : Lang::isJapanese() ? 2 : 1;
}

// An unknown part yields null, which never equals the item of a filled cell, so such an item is
// simply not shown as worn.
EqpMgr::EqpPtr wornOfPart(const EqpData& item) {
    const DuziMgr& roster = DuziMgr::getInstance();
    if (item.type() == "H") return roster.getMyHead();
    if (item.type() == "B") return roster.getMyBody();
    if (item.type() == "L") return roster.getMyLeg();
    return nullptr;
}

}  // namespace

// Builds every layer once and ends in the empty look. Child order is drawing order: the selected
// background lies over the normal and worn ones, and the lock comes last to cover the rest.
GameEqpSlot::GameEqpSlot() {
    const auto atlas = Assets::getGame2();
    const auto frames = Assets::getFrames(atlas, "eqpSlotA", 4);
    usedBg = cellImage(frames[0]);
    normalBg = cellImage(frames[1]);
    selectedBg = cellImage(frames[3]);
    // Same art as the worn background, added onto it with additive blending; fading this layer in
    // setUsedAlpha makes the cell glow.
    effBg = cellImage(frames[0], false);
    effBg->setBlendMode(platform::BlendMode::ADD);
    eqpImg = cellImage(Assets::getFrame(atlas, "thumbHead00000"), false);
    coverSp = std::make_shared<platform::Sprite>();
    coverSp->setTouchable(false);
    gradeMark = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "eqpGradeMark", 5), 1);
    gradeMark->setPosition(-44, -44);
    coverSp->addChild(gradeMark);
    // The level fills the top right corner beside the grade mark: two digits at 0.6 take
    // 26 px, ending just inside the cell's 46 px half width.
    auto lvCaption = std::make_shared<platform::Image>(Assets::getFrame(atlas, "eqpLvTxt0000"));
    lvCaption->setPosition(-8, -42);
    coverSp->addChild(lvCaption);
    lvNumObj = std::make_shared<NumObj>(2, NumObj::GWS, true);
    lvNumObj->setScale(DIGIT_SCALE);
    lvNumObj->setPosition(DIGITS_RIGHT - placesWidth(*lvNumObj) * DIGIT_SCALE, -44);
    coverSp->addChild(lvNumObj);
    const auto statFrames = Assets::getFrames(atlas, "eqpStatTxt", 9);
    std::vector<platform::TexturePtr> ownLang;
    // The nine label frames run in threes, one per language for each stat. Picking clip * 3 +
    // column leaves three frames: 1, 4 and 7 in English. The cap keeps the index on the last frame
    // if the atlas holds fewer.
    for (std::size_t clip = 0; clip < 3; ++clip)
        ownLang.push_back(statFrames[std::min(statFrames.size() - 1, clip * 3 + std::size_t(langColumn()))]);
    statusTxt = std::make_shared<platform::MovieClip>(ownLang, 1);
    statusTxt->setPosition(-44, 30);
    coverSp->addChild(statusTxt);
    // Centred on the room right of the label, so five digits still end inside the cell.
    statusNum = std::make_shared<NumObj>(5, NumObj::GBS, false, NumObj::CENTER);
    statusNum->setScale(DIGIT_SCALE);
    statusNum->setPosition(STAT_CENTRE - placesWidth(*statusNum) * DIGIT_SCALE / 2, 28);
    coverSp->addChild(statusNum);
    newMark = std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getGame(), "newMark", 4), 8);
    newMark->setPosition(10, -20);
    coverSp->addChild(newMark);
    const auto usedFrames = Assets::getFrames(atlas, "eqpUsedTxt", 3);
    usedTxt =
        cellImage(usedFrames[std::min<std::size_t>(usedFrames.size() - 1, std::size_t(langColumn()))], false);
    usedTxt->setY(8);
    unlockBg = cellImage(frames[2]);
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{
             usedBg, normalBg, selectedBg, effBg, eqpImg, coverSp, usedTxt, unlockBg})
        addChild(child);
    unlockBg->setVisible(false);
    update();
}

GameEqpSlot::~GameEqpSlot() = default;

void GameEqpSlot::destroy() {
    removeChildren(0, -1, true);
    mEqpData.reset();
}

void GameEqpSlot::setUnlock(bool locked) {
    unlockBg->setVisible(locked);
}

// The overlay's visibility is itself the lock state; there is no separate flag to keep in step.
bool GameEqpSlot::locked() const {
    return unlockBg && unlockBg->visible();
}

// Changes the picture but no figures or marks. The thumbnail name depends on the dinobot as well
// as the item, so the current dinobot's index is read again on each call.
void GameEqpSlot::setEqpData(const std::shared_ptr<EqpData>& item) {
    mEqpData = item;
    mDuziIdx = DataMgr::getInstance().getUserDuzi();
    if (!item) {
        eqpImg->setVisible(false);
        return;
    }
    eqpImg->setTexture(Assets::getFrame(Assets::getGame2(), EqpMgr::getEqpThumbName(item.get(), mDuziIdx)));
    eqpImg->setVisible(true);
}

// Rebuilds the cell's look from the stored item and resets both flags. Callers that want to keep a
// selection have to apply it again afterwards.
void GameEqpSlot::update() {
    mUsedFlag = false;
    mSelectedFlag = false;
    if (!mEqpData) {
        normalBg->setVisible(true);
        for (const auto& hidden : std::initializer_list<platform::DisplayObjectPtr>{
                 coverSp, usedBg, selectedBg, effBg, usedTxt, eqpImg, newMark})
            hidden->setVisible(false);
        return;
    }
    const EqpData& item = *mEqpData;
    eqpImg->setVisible(true);
    coverSp->setVisible(true);
    lvNumObj->setNum(item.lv());
    // Body shows defence, leg shows stamina, and anything else is treated as head and shows
    // attack. The same index picks the label frame, so label and figure always agree.
    const int part = item.type() == "B" ? 1 : item.type() == "L" ? 2 : 0;
    statusTxt->setCurrentFrame(part);
    statusNum->setNum(part == 0 ? item.att() : part == 1 ? item.def() : item.sta());
    // Grades outside the available frames take the nearest one: with five frames, an order of 7
    // shows frame 4.
    gradeMark->setCurrentFrame(std::clamp(item.gradeOrder(), 0, gradeMark->numFrames() - 1));
    // Compares pointers, so the worn mark depends on the roster holding this very object.
    mUsedFlag = wornOfPart(item) == mEqpData;
    usedBg->setVisible(mUsedFlag);
    effBg->setVisible(mUsedFlag);
    usedTxt->setVisible(mUsedFlag);
    normalBg->setVisible(!mUsedFlag);
    selectedBg->setVisible(false);
    newMark->setVisible(item.newFlag());
}

// Selecting hides the worn background but leaves mUsedFlag alone, so that deselecting can bring it
// back. The worn label and its glow stay visible meanwhile.
void GameEqpSlot::setSelect(bool on) {
    if (on) {
        usedBg->setVisible(false);
        selectedBg->setVisible(true);
        mSelectedFlag = true;
        return;
    }
    selectedBg->setVisible(false);
    mSelectedFlag = false;
    if (mUsedFlag) usedBg->setVisible(true);
}

// Expects values beyond 0..1 and clamps them: 2.4 stays fully visible, -0.5 fully hidden. Cells
// without a worn item ignore the call.
void GameEqpSlot::setUsedAlpha(double value) {
    if (!mUsedFlag) return;
    const double alpha = std::clamp(value, 0.0, 1.0);
    usedTxt->setAlpha(alpha);
    effBg->setAlpha(alpha);
}

// The mark sits inside coverSp, so its own flag is not enough: a hidden cover hides it too.
bool GameEqpSlot::newMarkShown() const {
    return newMark && newMark->visible() && coverSp->visible();
}

long long GameEqpSlot::statusValue() const {
    return statusNum ? statusNum->num() : 0;
}

long long GameEqpSlot::lvValue() const {
    return lvNumObj ? lvNumObj->num() : 0;
}
