/*
 * Shows an armour item beside the main dinobot and runs its drag. Call init first: it picks the
 * picture, takes the offsets for the part and arms the touch and frame listeners. Touches only
 * record a position and a flag; onFrame does the moving, fading and distance test, working from
 * the dinobot's current place so that the handle follows it. When a dragged item comes close
 * enough, the handle shuts itself down and then calls the panel. After that a new init is needed
 * to show it again.
 */
#include "objects/ArrowCircle.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Assets.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/display/Image.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/sound/SoundChannel.hpp"
#include "ui/GameEqpInter.hpp"
#include "util/IxaUtil.hpp"

namespace {

// The arrows stand 30 apart, so the four fill a loop of 120, the distance onFrame moves an arrow
// back by.
constexpr std::array<double, 4> ARROW_X = {-70, -40, -10, 20};
constexpr double IMG_SCALE = 1.47;

std::shared_ptr<platform::Image> centred(const platform::TexturePtr& texture) {
    auto image = std::make_shared<platform::Image>(texture);
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    return image;
}

// The index fits both mPartImgs and the frame names: head, body, leg. Any type but "B" and "L"
// counts as the head.
int partIndex(const std::string& type) {
    return type == "B" ? 1 : type == "L" ? 2 : 0;
}

}  // namespace

ArrowCircle::ArrowCircle(GameEqpInter* eqpInter)
    : mEqpInter(eqpInter), mDuziIdx(DataMgr::getInstance().getUserDuzi()) {
    setVisible(false);
    const auto game = Assets::getGame();
    // The part pictures come from the atlas of the dinobot that was chosen when the handle was
    // made; init uses the same index for its textures.
    const auto eqp = Assets::getEqp(mDuziIdx);
    arrowSp = std::make_shared<platform::Sprite>();
    arrowSp->setTouchable(false);
    for (std::size_t i = 0; i < vArrow.size(); ++i) {
        vArrow[i] = std::make_shared<platform::Image>(Assets::getFrame(game, "eqpArrow0000"));
        vArrow[i]->setX(ARROW_X[i]);
        arrowSp->addChild(vArrow[i]);
    }
    // The pivot lies near the left end of the row, so once placed on the anchor the arrows stretch
    // from there towards the item.
    arrowSp->setPivotX(-75);
    arrowSp->setPivotY(vArrow[0]->height() / 2);
    addChild(arrowSp);
    outC = centred(Assets::getFrame(game, "eqpOutC0000"));
    outC->setTouchable(false);
    outC->setVisible(false);
    addChild(outC);
    inC = centred(Assets::getFrame(game, "eqpInC0000"));
    addChild(inC);
    eqpSp = std::make_shared<platform::Sprite>();
    eqpSp->setTouchable(false);
    const std::array<const char*, 3> names = {"eqpHead0000", "eqpBody0000", "eqpLeg0000"};
    for (std::size_t i = 0; i < mPartImgs.size(); ++i) {
        mPartImgs[i] = centred(Assets::getFrame(eqp, names[i]));
        mPartImgs[i]->setScale(IMG_SCALE);
        eqpSp->addChild(mPartImgs[i]);
    }
    addChild(eqpSp);
}

// Both listeners are bound to this object, so they must go before it does.
ArrowCircle::~ArrowCircle() {
    setArmed(false);
}

platform::DisplayObject* ArrowCircle::inCircle() const {
    return inC.get();
}

// Converted anew at each call, since either the dinobot or this sprite may have moved. Without a
// dinobot it gives the default point, and the offsets then count from there.
platform::Point ArrowCircle::duziOrigin() const {
    if (!mDuzi) return {};
    return globalToLocal(mDuzi->getGlobalPos());
}

platform::Point ArrowCircle::anchor() const {
    const platform::Point o = duziOrigin();
    return {o.x + mDx, o.y + mDy};
}

// A null item changes nothing, not even a handle already on show. Calling it again while armed
// swaps the item and resets the drag without adding the listeners twice.
void ArrowCircle::init(const std::shared_ptr<EqpData>& item, int mode) {
    if (!item) return;
    setVisible(true);
    mEqpData = item;
    mDuzi = AniMgr::getInstance().getNowDuzi();
    mArrowMode = mode;
    // Clamped before the cast, as a negative index would turn into a huge unsigned one.
    const int team = std::clamp(DataMgr::getInstance().getUserDuzi(), 0, 7);
    const auto pos =
        DuziMgr::getDuziEqpPos(InGameConst::DUZI_TEAM[static_cast<std::size_t>(team)], item->type());
    // Point 1 of the table is the anchor on the dinobot and point 2 the item's resting place, both
    // counted from the dinobot's origin. Floating mode rests 180 above it instead and leaves the
    // anchor as it was. If the table has no entry in drag mode, the offsets of the previous item
    // stay.
    if (mode == MODE_UPG) {
        mEx = 0;
        mEy = -180;
    } else if (pos) {
        mDx = (*pos)[1].x;
        mDy = (*pos)[1].y;
        mEx = (*pos)[2].x;
        mEy = (*pos)[2].y;
    }
    const int part = partIndex(item->type());
    const char* bases[] = {"eqpHead", "eqpBody", "eqpLeg"};
    char digits[8];
    // Frame names end in four digits, so image frame 7 of a leg part gives "eqpLeg0007".
    std::snprintf(digits, sizeof digits, "%04d", EqpMgr::getEqpImgFrm(item->code()));
    for (int i = 0; i < 3; ++i) mPartImgs[static_cast<std::size_t>(i)]->setVisible(i == part);
    auto& shown = *mPartImgs[static_cast<std::size_t>(part)];
    shown.setTexture(Assets::getFrame(Assets::getEqp(mDuziIdx), bases[part] + std::string(digits)));
    inC->setVisible(mode == MODE_EQP);
    arrowSp->setVisible(mode == MODE_EQP);
    mTnum = 0;
    mTy = 0;
    touchFlag = false;
    outC->setVisible(false);
    // The pieces are put straight at the resting place; otherwise the first frames would show them
    // gliding in from where the last item ended.
    const platform::Point o = duziOrigin();
    for (platform::DisplayObject* object : {static_cast<platform::DisplayObject*>(eqpSp.get()),
                                            static_cast<platform::DisplayObject*>(inC.get()),
                                            static_cast<platform::DisplayObject*>(outC.get())})
        object->setPosition(o.x + mEx, o.y + mEy);
    setArmed(true);
}

// The guard pairs each adding of the listeners with one removal, so init, destroy and the
// destructor can call this in any state.
void ArrowCircle::setArmed(bool on) {
    if (on == mArmed) return;
    mArmed = on;
    if (on) {
        inC->addEventListener(platform::TouchEvent::TOUCH, this, &ArrowCircle::onTouch);
        addEventListener(platform::Event::ENTER_FRAME, this, &ArrowCircle::onFrame);
    } else {
        inC->removeEventListener(platform::TouchEvent::TOUCH, this, &ArrowCircle::onTouch);
        removeEventListener(platform::Event::ENTER_FRAME, this, &ArrowCircle::onFrame);
    }
}

void ArrowCircle::onTouch(platform::Event& event) {
    if (mArrowMode != MODE_EQP) return;
    const platform::Touch* touch = static_cast<platform::TouchEvent&>(event).getTouch(inC.get());
    if (!touch) return;
    if (touch->phase == platform::TouchPhase::BEGAN) {
        touchFlag = true;
        mTouchPos = globalToLocal({touch->globalX, touch->globalY});
        outC->setVisible(true);
        SoundMgr& sound = SoundMgr::getInstance();
        sound.playSound(SoundMgr::SOUND_UP_EQP_CLICK);
        // A channel still held from an earlier press is stopped first, because overwriting it
        // would lose the only handle here to that sound.
        if (sc) sc->stop();
        sc = sound.playSound(SoundMgr::SOUND_UP_EQP_ING, 9999);
    } else if (touch->phase == platform::TouchPhase::MOVED && touchFlag) {
        mTouchPos = globalToLocal({touch->globalX, touch->globalY});
    } else if (touch->phase == platform::TouchPhase::ENDED) {
        // Letting go only clears the flag; onFrame then eases the item back to rest.
        touchFlag = false;
        outC->setVisible(false);
        if (sc) sc->stop();
        sc.reset();
    }
}

void ArrowCircle::onFrame(platform::Event&) {
    if (!mEqpData) return;
    mTnum += 0.03;
    // The bob swings 10 up and down, and at 0.03 a frame one full wave takes about 209 frames. It
    // is added to the picture alone, so the touch circle and the distance test stay steady.
    mTy = std::sin(mTnum) * 10;
    const platform::Point o = duziOrigin();
    const double restX = o.x + mEx;
    const double restY = o.y + mEy;
    if (mArrowMode == MODE_UPG) {
        // Each frame covers a tenth of the way left: from 100 away the steps are 10, then 9, then
        // 8.1.
        inC->setPosition(inC->x() + (restX - inC->x()) / 10, inC->y() + (restY - inC->y()) / 10);
        eqpSp->setPosition(inC->x(), inC->y() + mTy);
        return;
    }
    outC->setRotation(outC->rotation() + 0.03);
    outC->setScale(outC->scaleX() + outCN);
    // The step turns round once the scale leaves the range 1 to 1.15, which makes the ring pulse,
    // about 38 frames each way.
    if (outC->scaleX() < 1 || outC->scaleX() > 1.15) outCN = -outCN;
    for (auto& arrow : vArrow) {
        arrow->setX(arrow->x() - 2);
        // An arrow at -90 moves to -92 and reappears at 28, which keeps the spacing of 30.
        if (arrow->x() < -90) arrow->setX(arrow->x() + 120);
        const double x = arrow->x();
        double alpha = 1;
        // Arrows fade at both ends of the row: alpha is 0 at -80, full from -60 to 0, half at 10
        // and 0 again at 20. The clamp covers the places beyond, such as 28, where the formula
        // gives -0.4.
        if (x <= -60) alpha = (x + 80) * 0.05;
        if (x > 0) alpha = (20 - x) * 0.05;
        arrow->setAlpha(std::clamp(alpha, 0.0, 1.0));
    }
    if (touchFlag)
        inC->setPosition(mTouchPos.x, mTouchPos.y);
    else
        inC->setPosition(inC->x() + (restX - inC->x()) / 10, inC->y() + (restY - inC->y()) / 10);
    outC->setPosition(inC->x(), inC->y());
    eqpSp->setPosition(inC->x(), inC->y() + mTy);
    const double ax = o.x + mDx;
    const double ay = o.y + mDy;
    arrowSp->setPosition(ax, ay);
    // The half turn makes the row's left side, the way the arrows run, face the anchor. With the
    // item straight to the right of it, atan2 gives pi and the rotation is 0.
    arrowSp->setRotation(std::atan2(ay - inC->y(), ax - inC->x()) - std::numbers::pi);
    const double d = IxaUtil::getDistance(ax, ay, inC->x(), inC->y());
    // The arrows are gone within 90 of the anchor and full from about 123; at 100 the alpha is
    // 0.3.
    arrowSp->setAlpha(std::clamp((d - 90) * 0.03, 0.0, 1.0));
    if (touchFlag && d < EQUIP_DISTANCE) {
        touchFlag = false;
        outC->setVisible(true);
        // Item and angle are kept in locals and the panel is called last. If destroy came after
        // eqpAct, it would undo an init the panel made during that call.
        const std::shared_ptr<EqpData> item = mEqpData;
        const double rotation = arrowSp->rotation();
        destroy();
        if (mEqpInter) mEqpInter->eqpAct(item, ax, ay, rotation);
    }
}

// The item and the dinobot stay held, so eqpData still answers afterwards.
void ArrowCircle::destroy() {
    setVisible(false);
    touchFlag = false;
    setArmed(false);
    if (sc) sc->stop();
    sc.reset();
}
