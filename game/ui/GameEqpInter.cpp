/*
 * Runs the equipment view: a grid of items on the right, two info boxes and a hint bar on the
 * left, and the effects played over the dinobot. A selected item is kept in selectedEqpData, which
 * drives the boxes, the arrow circle and the enhancement mode. Mounting and removing change the
 * worn part in DuziMgr first, then the actor, the grid and the boxes. isDraw tells whether the
 * children are built; once destroy() clears it, calls that would draw return early. Tweens are
 * owned by the panel, except the tutorial hand-off, which has its own owner so that opening or
 * hiding the view does not cancel it.
 */
#include "ui/GameEqpInter.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ArrowCircle.hpp"
#include "objects/RemEqpEff.hpp"
#include "objects/StatusSp.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "screens/InGame.hpp"
#include "ui/GameEqpSc.hpp"
#include "ui/TutorialTalk.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

using platform::Tween;

namespace {

constexpr double INFO_Y = 410;
constexpr double INFO_L_X = 6;
// Two boxes side by side at 0.8 leave the right half of the screen to the grid.
constexpr double INFO_SCALE = 0.8;
// Left edge 6, plus the scaled width of the first box, plus a gap of 20 that holds the arrow
// between the boxes.
constexpr double INFO_R_X = INFO_L_X + StatusSp::WIDTH * INFO_SCALE + 20;
constexpr double GRID_Y = 48;
// The grid's left edge, from the stage's right edge.
constexpr double GRID_RIGHT = 370;
constexpr double DESC_Y = 380;

// Whatever is neither "H" nor "B" is treated as a leg, unlike in wornOf() and setWorn(), which
// test for "L".
const char* partPosition(const std::string& type) {
    return type == "H" ? InGame::POS_HEAD : type == "B" ? InGame::POS_BODY : InGame::POS_LEG;
}

// Null means either an empty slot or an unknown part type.
GameEqpInter::EqpPtr wornOf(const std::string& type) {
    const DuziMgr& roster = DuziMgr::getInstance();
    if (type == "H") return roster.getMyHead();
    if (type == "B") return roster.getMyBody();
    if (type == "L") return roster.getMyLeg();
    return nullptr;
}

// An unknown part type changes nothing; a null item empties the slot.
void setWorn(const std::string& type, GameEqpInter::EqpPtr item) {
    DuziMgr& roster = DuziMgr::getInstance();
    if (type == "H") roster.setMyHead(std::move(item));
    if (type == "B") roster.setMyBody(std::move(item));
    if (type == "L") roster.setMyLeg(std::move(item));
}

// An unknown kind gives "", which showDesc() takes as an order to leave the bar hidden.
std::string descFor(const std::string& kind) {
    const bool ko = Lang::isKorean();
    const bool ja = Lang::isJapanese();
    if (kind == GameEqpInter::DESC_EQP)
        return ko   ? "장비를 장착하려면 다이노봇에게 드래그해주세요."
               : ja ? "装備を装着するためにダイノボットにドラッグしてください。"
                    : "Drag the equipment to the Dinobot to equip.";
    if (kind == GameEqpInter::DESC_USED)
        return ko   ? "장비를 강화하거나 제거할 수 있습니다."
               : ja ? "装備を強化または解除できます。"
                    : "You can Enhance or Remove the Equipment.";
    if (kind == GameEqpInter::DESC_UPG)
        return ko   ? "강화 재료로 사용할 장비를 선택해주세요."
               : ja ? "強化材料で使用する装備を選択してください。"
                    : "Select equipment for Enhancement Ingredient.";
    return "";
}

}  // namespace

GameEqpInter::GameEqpInter(InGame& inGame, Game& game) : mInGame(inGame), mGame(game) {
    const auto atlas = Assets::getGame();
    // The effect may be missing, so its later uses test the pointer first.
    combineEff = AniMgr::getInstance().getInter("Mounting");
    if (combineEff) {
        combineEff->setTouchable(false);
        combineEff->setVisible(false);
        addChild(combineEff);
    }
    remEqpEff = std::make_shared<RemEqpEff>();
    addChild(remEqpEff);
    arrowCircle = std::make_shared<ArrowCircle>(this);
    addChild(arrowCircle);

    leftMenu = std::make_shared<platform::Sprite>();
    addChild(leftMenu);
    infoL = std::make_shared<StatusSp>();
    infoL->setPosition(INFO_L_X, INFO_Y);
    infoL->setScale(INFO_SCALE);
    leftMenu->addChild(infoL);
    infoR = std::make_shared<StatusSp>();
    infoR->setPosition(INFO_R_X, INFO_Y);
    infoR->setScale(INFO_SCALE);
    leftMenu->addChild(infoR);
    infoArrow = std::make_shared<platform::Image>(Assets::getFrame(atlas, "eqpInfoArrow0000"));
    // The pivot is centred so that setInfo() can mirror the arrow with a scale of -1 without
    // moving it.
    infoArrow->setPivotX(infoArrow->width() / 2);
    infoArrow->setPivotY(infoArrow->height() / 2);
    // 10 px left of the second box is the middle of the 20 px gap; the y is half the scaled height
    // of a box.
    infoArrow->setPosition(INFO_R_X - 10, INFO_Y + StatusSp::HEIGHT * INFO_SCALE / 2);
    infoArrow->setTouchable(false);
    infoArrow->setVisible(false);
    leftMenu->addChild(infoArrow);

    descSp = std::make_shared<platform::Sprite>();
    descSp->setTouchable(false);
    descSp->setPosition(INFO_L_X, DESC_Y);
    descBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "eqpDescBg0000"));
    descSp->addChild(descBg);
    descTxt = std::make_shared<platform::TextField>(
        440, 20, "", Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 14, 0xFFFFFF, true);
    descTxt->setAutoScale(true);
    descTxt->setIsHtml(true);
    descTxt->setPosition(10, 3);
    descTxt->setFilter(std::make_shared<platform::GlowFilter>(0x0066ff, 1, 3, 3, 1));
    descSp->addChild(descTxt);
    descSp->setVisible(false);
    // A stage 960 wide puts the grid at 590, which leaves 590 - 12 = 578 for the bar. A picture
    // 600 wide would then be scaled to about 0.96, and one that fits keeps scale 1.
    mGridX = StageMetrics::STAGE_WIDTH() - GRID_RIGHT;
    // On the narrow stage the bar would run under the grid: it shrinks to the room left of it.
    descSp->setScale(std::min(1.0, (mGridX - 2 * INFO_L_X) / descBg->width()));
    leftMenu->addChild(descSp);

    // Made last because it receives this panel, whose boxes, arrow circle and hint bar exist by
    // now.
    mGameEqpSc = std::make_shared<GameEqpSc>(inGame, *this);
    mGameEqpSc->setPosition(mGridX, GRID_Y);
    addChild(mGameEqpSc);

    selectMenu = SELECT_EQP;
    isDraw = true;
    setVisible(false);
}

GameEqpInter::~GameEqpInter() {
    Tween::killOwnedBy(this);
    // The pending call captures this panel but is filed under another owner, so the kill above
    // does not reach it.
    Tween::killOwnedBy(&mTalkHandOff);
}

// Copies the item count and slot string from EqpMgr. The copies do not follow later changes, so
// the methods that handle a removal, a sale, an enhancement or a slot change call this first.
void GameEqpInter::readList() {
    const EqpMgr& eqp = EqpMgr::getInstance();
    mItemCount = static_cast<int>(eqp.getEqpDataAll().size());
    mSlotStr = eqp.getSlotStr();
}

void GameEqpInter::init() {
    if (!isDraw) return;
    mShown = true;
    // Fetched on each opening, since the current dinobot may have changed since the last one; it
    // can be null and is tested before use.
    duzi = AniMgr::getInstance().getNowDuzi();
    // Also cancels the delayed setVisible(false) of a hide still running, which would make the
    // reopened panel vanish.
    Tween::killOwnedBy(this);
    mGameEqpSc->setX(mGridX + 400);
    Tween::to(mGameEqpSc, SLIDE_TIME, {{"x", mGridX}}, {.ease = platform::Ease::circOut, .owner = this});
    leftMenu->setX(-200);
    Tween::to(leftMenu, SLIDE_TIME, {{"x", 0.0}}, {.ease = platform::Ease::circOut, .owner = this});
    // The flag keeps the effect from being added to the juggler again on each opening; hide()
    // leaves it there and only destroy() takes it off.
    if (combineEff && !mCombineOnClock) {
        platform::Juggler::defaultJuggler().add(combineEff);
        mCombineOnClock = true;
    }
    activeMenu();
    readList();
    setVisible(true);
}

// Puts the view in its starting state: equipment grid, the dinobot's own status, nothing selected
// and the whole body in view.
void GameEqpInter::activeMenu() {
    mGameEqpSc->init(GameEqpSc::TYPE_EQP);
    setInfo(StatusSp::STATUS_DUZI);
    selectedEqpData.reset();
    arrowCircle->destroy();
    mInGame.moveBg(InGame::POS_EQP);
}

void GameEqpInter::hide(bool animate) {
    mShown = false;
    if (!isDraw) {
        setVisible(false);
        return;
    }
    EqpMgr::getInstance().unsetNewFlagEqp(DataMgr::getInstance().getUserDuzi());
    arrowCircle->destroy();
    setInfo(StatusSp::STATUS_NONE);
    mGameEqpSc->hide();
    // Comes after the grid's hide(), so that a fade started by leaving the enhancement mode is
    // dropped too and cannot work against the alpha set at the end.
    Tween::killOwnedBy(this);
    if (animate) {
        Tween::to(mGameEqpSc, SLIDE_TIME, {{"x", mGridX + 400}},
                  {.ease = platform::Ease::circOut, .owner = this});
        Tween::to(leftMenu, HIDE_TIME, {{"x", -400.0}}, {.ease = platform::Ease::circOut, .owner = this});
        // Visibility goes off only after the slide, so the movement can be seen. The panel owns
        // the call, which lets init() cancel it.
        Tween::delayedCall(
            HIDE_TIME, [this] { setVisible(false); }, this);
    } else {
        mGameEqpSc->setX(mGridX + 400);
        leftMenu->setX(-400);
        setVisible(false);
    }
    // Leaving the enhancement mode brought the dinobot back at once, not mid-fade.
    if (duzi) duzi->setAlpha(1);
}

// Takes the children down for good, as nothing here rebuilds them: with isDraw false, init()
// returns at once. A second call only stops tweens and hides the panel.
void GameEqpInter::destroy() {
    mShown = false;
    Tween::killOwnedBy(this);
    Tween::killOwnedBy(&mTalkHandOff);
    if (isDraw) {
        // Must leave the juggler before the children are disposed of below, or the juggler would
        // go on advancing the effect.
        if (combineEff && mCombineOnClock) platform::Juggler::defaultJuggler().remove(combineEff.get());
        mCombineOnClock = false;
        remEqpEff->destroy();
        arrowCircle->destroy();
        mGameEqpSc->destroy();
        // The grid's leaving ends the enhancement mode with a fade of its own; the actor is the
        // animation cache's and comes back next visit, so it is whole again at once.
        Tween::killOwnedBy(this);
        if (duzi) duzi->setAlpha(1);
        infoL->destroy();
        infoR->destroy();
        descTxt->setFilter(nullptr);
        removeChildren(0, -1, true);
        isDraw = false;
    }
    setVisible(false);
}

void GameEqpInter::eqpSelectHandler(const EqpPtr& item) {
    if (!item) {
        hideSelectEqp();
        return;
    }
    // Compares the pointers, so an unworn item equal in type and values to the worn one still
    // counts as different and gets the mounting arrows.
    if (wornOf(item->type()) != item) {
        mInGame.moveBg(partPosition(item->type()));
        arrowCircle->init(item, ArrowCircle::MODE_EQP);
    } else {
        arrowCircle->destroy();
        mInGame.moveBg(InGame::POS_EQP);
    }
    setInfo(StatusSp::STATUS_DUZI, item);
    selectedEqpData = item;
}

void GameEqpInter::hideSelectEqp() {
    // Leaves the enhancement mode first, which also removes the arrows and brings the dinobot back
    // to full alpha.
    setUpgMode(false);
    mInGame.moveBg(InGame::POS_EQP);
    setInfo(StatusSp::STATUS_DUZI);
    selectedEqpData.reset();
}

// Entering needs a selected item, leaving does not; afterUpgEqp() counts on that, as it clears the
// selection first. The dinobot fades out on entering and back in on leaving, while the grid
// redraws its items in both cases.
void GameEqpInter::setUpgMode(bool on) {
    if (on && !selectedEqpData) return;
    if (on) {
        arrowCircle->init(selectedEqpData, ArrowCircle::MODE_UPG);
        setInfo(StatusSp::STATUS_UPG);
        mInGame.moveBg(InGame::POS_EQP);
    } else {
        arrowCircle->destroy();
        setInfo(StatusSp::STATUS_DUZI);
    }
    if (duzi) Tween::to(duzi, FADE_TIME, {{"alpha", on ? 0.0 : 1.0}}, {.owner = this});
    mGameEqpSc->updateEqpObj();
}

// Fills the two boxes by mode. Without an item the status mode shows the dinobot alone; with one
// it sets the worn piece on the left against the candidate on the right. The enhancement mode
// shows the selected item twice, the right box with previewExp applied. An unknown mode changes
// nothing.
void GameEqpInter::setInfo(const std::string& mode, const EqpPtr& item, int previewExp) {
    if (!isDraw) return;
    if (mode == StatusSp::STATUS_NONE) {
        infoL->init(StatusSp::STATUS_NONE);
        infoR->init(StatusSp::STATUS_NONE);
        infoArrow->setVisible(false);
    } else if (mode == StatusSp::STATUS_DUZI && !item) {
        infoL->init(StatusSp::STATUS_DUZI);
        infoR->init(StatusSp::STATUS_NONE);
        infoArrow->setVisible(false);
    } else if (mode == StatusSp::STATUS_DUZI) {
        // Null when the slot is empty, so the left box and the comparison in the right one can
        // receive no item.
        const EqpPtr worn = wornOf(item->type());
        infoL->init(StatusSp::STATUS_EQP, worn);
        infoR->init(StatusSp::STATUS_EQP, item, -1, worn);
        infoArrow->setScaleX(-1);
        infoArrow->setVisible(true);
    } else if (mode == StatusSp::STATUS_UPG) {
        if (!selectedEqpData) {
            infoL->init(StatusSp::STATUS_NONE);
            infoR->init(StatusSp::STATUS_NONE);
            return;
        }
        infoL->init(StatusSp::STATUS_EQP, selectedEqpData);
        infoR->init(StatusSp::STATUS_EQP, selectedEqpData, previewExp);
        infoArrow->setScaleX(1);
        infoArrow->setVisible(true);
    }
}

void GameEqpInter::showDesc(const std::string& kind, const std::string& suffix) {
    if (!isDraw) return;
    // Hidden before the text is looked up, so an unknown kind also clears a hint shown earlier.
    // The suffix is added to the enhancement hint alone.
    descSp->setVisible(false);
    const std::string text = descFor(kind);
    if (text.empty()) return;
    descTxt->setText(kind == DESC_UPG ? text + suffix : text);
    descSp->setVisible(true);
}

// Goes by visibility because the text field keeps its last text after the bar is hidden.
std::string GameEqpInter::descText() const {
    return descSp && descSp->visible() ? descTxt->text() : "";
}

// Mounts an item. The roster is changed before updateDuziStatus(), and that runs before setInfo(),
// so the box shows the status with the new piece. The position and rotation given are used only to
// place the mounting effect.
void GameEqpInter::eqpAct(const EqpPtr& item, double x, double y, double rotation) {
    if (!item || !isDraw) return;
    const std::string& part = item->type();
    setWorn(part, item);
    if (duzi) duzi->changeMyEqp(part, item);
    // Legs shake the screen along the row, the other parts along the column.
    mInGame.shake(part == "L" ? InGame::SHAKE_ROW : InGame::SHAKE_COL);
    DuziMgr::getInstance().updateDuziStatus();
    setInfo(StatusSp::STATUS_DUZI);
    if (duzi) duzi->ani(AniMgr::ANI_ACT);
    mGameEqpSc->hideSelect();
    mGameEqpSc->update();
    if (combineEff) {
        combineEff->setPosition(x, y);
        combineEff->setRotation(rotation - 0.3);
        // Plays once from the start, without looping, so a second mount restarts it.
        combineEff->state().setAnimationByName(0, "play_01", false);
        combineEff->setVisible(true);
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_MOUNT1);
    if (!mInGame.handOffToTutorial()) {
        SaveMgr::getInstance().saveEqpLocal();
        return;
    }
    // The tutorial's armour is not kept on the device: its dialogue goes on once the mount has
    // played. Asked again then, in case the dialogue went meanwhile.
    Tween::delayedCall(
        TALK_DELAY,
        [this] {
            if (TutorialTalk* talk = mInGame.handOffToTutorial()) talk->nextStep();
        },
        &mTalkHandOff);
}

void GameEqpInter::removeDuziEqp() {
    readList();
    if (selectedEqpData && isDraw) {
        const std::string part = selectedEqpData->type();
        if (wornOf(part)) {
            setWorn(part, nullptr);
            if (duzi) duzi->changeMyEqp(part, nullptr);
            mGameEqpSc->hideSelect();
            mGameEqpSc->update();
            DuziMgr::getInstance().updateDuziStatus();
            // Starts from the actor's global position and adds the second point listed for the
            // part: (200, 300) with an offset of (10, -40) gives (210, 260). Without an actor it
            // stays at the global origin.
            platform::Point at = duzi ? duzi->getGlobalPos() : platform::Point{};
            if (duzi)
                if (const auto points = DuziMgr::getDuziEqpPos(duzi->duziCode(), part)) {
                    at.x += (*points)[1].x;
                    at.y += (*points)[1].y;
                }
            // The effect is a child of this panel, so the global point has to be converted to the
            // panel's own coordinates.
            const platform::Point local = globalToLocal(at);
            remEqpEff->init(selectedEqpData, local.x, local.y);
            SaveMgr::getInstance().saveEqpLocal();
            SoundMgr::getInstance().playSound(SoundMgr::SOUND_EQP_REMOVE);
        }
    }
    // Cleared whether or not a piece was taken off, so the view ends with nothing selected and the
    // dinobot's status shown.
    selectedEqpData.reset();
    setInfo(StatusSp::STATUS_DUZI);
}

void GameEqpInter::sellDuziEqp() {
    // Read before the isDraw test, so the counts are brought up to date even when the children are
    // gone.
    readList();
    if (!isDraw) return;
    mGameEqpSc->hideSelect();
    mGameEqpSc->updateEqpObj();
    selectedEqpData.reset();
    arrowCircle->destroy();
    mInGame.moveBg(InGame::POS_EQP);
    setInfo(StatusSp::STATUS_DUZI);
}

void GameEqpInter::afterUpgEqp() {
    readList();
    if (!isDraw) return;
    mGameEqpSc->hideSelect();
    // Dropped before the mode ends; setUpgMode(false) then restores the status box, the arrows'
    // absence and the dinobot's alpha.
    selectedEqpData.reset();
    setUpgMode(false);
}

void GameEqpInter::afterExSlot(const std::string& slotType) {
    // The panel's own slot string is renewed before the grid is told of the new slots.
    readList();
    if (isDraw) mGameEqpSc->afterExSlot(slotType);
}
