/*
 * Builds a stage card and keeps it in step with the player's progress. The constructor creates all
 * the parts and ends in `init`, which fills in a stage and resets stars and cover; `setClear` then
 * reads the progress and may start the unlock. The unlock is a chain of delayed calls, `playLock`,
 * `callBurst`, `openLock`, each scheduling the next and owned by the card, so killing the card's
 * tweens breaks it at any point.
 */
#include "objects/stage/StageSlot.hpp"

#include "Assets.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "objects/stage/StageStar.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/filters/DropShadowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "screens/InStage.hpp"
#include "util/Lang.hpp"

namespace {

constexpr double SLOT_IMG_X = 10;
constexpr double SLOT_IMG_Y = 52;
constexpr double SLOT_STAR_Y = 28;
constexpr double SLOT_STAR_STEP = 50;
constexpr double SLOT_TITLE_Y = 226;
constexpr double SLOT_DESC_Y = 268;
constexpr int SLOT_LOCK_FRAMES = 8;

std::string slotFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

}  // namespace

std::string StageSlot::guideText(int level, const std::string& lang) {
    const std::string n = std::to_string(level);
    if (lang == "ko") return "권장레벨 " + n + "이상";
    if (lang == "ja") return "お勧めレベル " + n + "以上";
    return "Recommended lv: above " + n;
}

StageSlot::StageSlot(InStage& inStage, int index) : mInStage(inStage) {
    const auto atlas = Assets::getStage();
    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "stageSlot0000"));
    addChild(mBg);
    mStageImg =
        std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "stageImg", ArenaMgr::STAGE_COUNT), 1);
    mStageImg->setPosition(SLOT_IMG_X, SLOT_IMG_Y);
    mStageImg->setTouchable(false);
    addChild(mStageImg);
    for (std::size_t d = 0; d < mVStar.size(); ++d) {
        // Centres the three sockets on the card: x is 50, 100 and 150 for a width of 200.
        const double x = WIDTH / 2 + (static_cast<double>(d) - 1) * SLOT_STAR_STEP;
        auto socket = std::make_shared<platform::Image>(Assets::getFrame(atlas, "starBg0000"));
        socket->setPivotX(socket->width() / 2);
        socket->setPivotY(socket->height() / 2);
        socket->setPosition(x, SLOT_STAR_Y);
        socket->setTouchable(false);
        addChild(socket);
        mVStarBg[d] = socket;
        auto star = std::make_shared<StageStar>();
        star->setPosition(x, SLOT_STAR_Y);
        star->setVisible(false);
        addChild(star);
        mVStar[d] = star;
    }
    // One filter object serves both texts.
    mFi = std::make_shared<platform::DropShadowFilter>(2, 45, 0x000000, 0.8, 2, 2);
    mTitleTxt = std::make_shared<platform::TextField>(WIDTH - 20, 40, "", slotFont(), 24, 0xFFFFFF, true);
    mTitleTxt->setAutoScale(true);
    mTitleTxt->setPosition(10, SLOT_TITLE_Y);
    mTitleTxt->setTouchable(false);
    mTitleTxt->setFilter(mFi);
    addChild(mTitleTxt);
    mDescTxt = std::make_shared<platform::TextField>(WIDTH - 20, 30, "", slotFont(), 14, 0xFFE14A, true);
    mDescTxt->setAutoScale(true);
    mDescTxt->setPosition(10, SLOT_DESC_Y);
    mDescTxt->setTouchable(false);
    mDescTxt->setFilter(mFi);
    addChild(mDescTxt);
    mLockSp = std::make_shared<platform::Sprite>();
    mLockSp->setTouchable(false);
    mLockBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "stageLock0000"));
    mLockSp->addChild(mLockBg);
    mLockMark = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "LockMark", SLOT_LOCK_FRAMES),
                                                      LOCK_FPS);
    mLockMark->setLoop(false);
    mLockMark->setPivotX(mLockMark->width() / 2);
    mLockMark->setPivotY(mLockMark->height() / 2);
    mLockMark->setPosition(WIDTH / 2, HEIGHT / 2);
    mLockMark->stop();
    mLockSp->addChild(mLockMark);
    mLockSp->setVisible(false);
    addChild(mLockSp);
    // Comes last because `init` writes to the children made above. With -1 it returns at once and
    // the card has no stage yet.
    init(index);
}

StageSlot::~StageSlot() {
    // The delayed calls capture `this`, so none may outlive the card.
    platform::Tween::killOwnedBy(this);
}

void StageSlot::init(int index) {
    if (index <= -1) return;
    // An unlock still pending for the former stage would otherwise play on the new one.
    platform::Tween::killOwnedBy(this);
    mIdx = index;
    // An index beyond the available pictures falls back to the first.
    mStageImg->setCurrentFrame(index < mStageImg->numFrames() ? index : 0);
    const ArenaMgr& arena = ArenaMgr::getInstance();
    const std::string letter = getBgType();
    mTitleTxt->setText(arena.getTitleTxt(letter, ArenaMgr::BTYPE_1ON1));
    mDescTxt->setText(guideText(arena.getGuideLv(letter), Lang::code()));
    // The last stage has one difficulty: its star sits in the middle socket.
    const bool single = letter == "F";
    for (std::size_t d = 0; d < mVStar.size(); ++d) {
        mVStarBg[d]->setVisible(!single || d == 1);
        // The locked state hides the star and cancels any appearance it was waiting for.
        mVStar[d]->init(DataMgr::STAGE_LOCK);
    }
    mLockSp->setVisible(false);
}

bool StageSlot::setClear() {
    const DataMgr& data = DataMgr::getInstance();
    const std::string letter = getBgType();
    // A card without a stage has no progress to show.
    if (letter.empty()) return false;
    if (letter == "F") {
        mVStar[0]->init(DataMgr::STAGE_LOCK);
        mVStar[2]->init(DataMgr::STAGE_LOCK);
        // The single star shows the result of difficulty 2 although it stands in place 1; the
        // outer two stay hidden.
        mVStar[1]->init(data.isOpenDifficult(letter, 2));
    } else {
        for (std::size_t d = 0; d < mVStar.size(); ++d)
            mVStar[d]->init(data.isOpenDifficult(letter, static_cast<int>(d)));
    }
    const int open = data.isOpenStage(letter);
    if (open == DataMgr::STAGE_UNLOCK) {
        mLockSp->setVisible(false);
        return false;
    }
    mLockSp->setVisible(true);
    mLockMark->stop();
    // Any state other than the two unlock states leaves the card covered for good, with the
    // padlock still.
    if (open != DataMgr::STAGE_UNLOCK_ANI) return false;
    // The card stays covered until the chain ends. Counted from here, the padlock plays at 2.0 s,
    // the burst comes at 2.5 s and the cover goes at 3.3 s.
    platform::Tween::delayedCall(
        UNLOCK_DELAY, [this] { playLock(); }, this);
    return true;
}

void StageSlot::playLock() {
    mLockSp->setVisible(true);
    mLockMark->stop();
    mLockMark->play();
    // The juggler advances the clip, so it is added only for the unlock; `openLock` and `destroy`
    // take it out again.
    platform::Juggler::defaultJuggler().add(mLockMark);
    platform::Tween::delayedCall(
        BURST_DELAY, [this] { callBurst(); }, this);
}

void StageSlot::callBurst() {
    mInStage.actUnlockAni(*this);
    // `OPEN_DELAY` counts from the start of the padlock, so the 0.5 s already spent is subtracted,
    // leaving 0.8 s.
    platform::Tween::delayedCall(
        OPEN_DELAY - BURST_DELAY, [this] { openLock(); }, this);
}

void StageSlot::openLock() {
    mLockSp->setVisible(false);
    mLockMark->stop();
    platform::Juggler::defaultJuggler().remove(mLockMark.get());
}

bool StageSlot::isUnlock() const {
    // Follows the cover, so a card that is unlocking counts as closed until `openLock`. `init`
    // hides the cover too, so the answer reflects the progress only after `setClear`.
    return !mLockSp->visible();
}

std::string StageSlot::getBgType(int index) const {
    return DataMgr::getStageLvToBgStr(index <= -1 ? mIdx : index);
}

void StageSlot::destroy() {
    platform::Tween::killOwnedBy(this);
    // The stars own their tweens themselves, so killing the card's does not stop them.
    for (const auto& star : mVStar) star->cancel();
    if (mLockMark) platform::Juggler::defaultJuggler().remove(mLockMark.get());
    // The texts let go of the shared filter before the card drops its own reference.
    mTitleTxt->setFilter(nullptr);
    mDescTxt->setFilter(nullptr);
    mFi.reset();
}

void StageSlot::dispose() {
    // Runs first because it still works on the children.
    destroy();
    platform::Sprite::dispose();
}
