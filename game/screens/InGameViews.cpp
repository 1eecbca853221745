// The base screen's views, menus, camera and the way into battle.
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ArrowCircle.hpp"
#include "objects/InterBg.hpp"
#include "objects/StatusSp.hpp"
#include "objects/TopStatusSp.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/display/Button.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "screens/InGame.hpp"
#include "ui/GameDevInter.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/GameShopInter.hpp"

namespace Ease = platform::Ease;
using platform::Tween;

namespace {

constexpr double VIEW_LEFT_OUT = -500;
// The right menu starts its first entrance from 300 but leaves to 400. Later entrances start from
// wherever slideMenusOut left it.
constexpr double VIEW_RIGHT_IN_FROM = 300;
constexpr double VIEW_RIGHT_OUT = 400;
constexpr double VIEW_BOT_OUT = 300;

// The draw box by the fifth character of the buy type: its skin and its animation.
struct ViewBoxLook {
    char currency;
    const char* skin;
    const char* animation;
};
constexpr ViewBoxLook VIEW_BOX_LOOKS[] = {
    {'g', "C_skin", "B_01"}, {'e', "B_skin", "C_01"}, {'j', "A_skin", "S_01"}};

// Seconds after the draw view opens: two bursts of three, both over before the flash at 1.5.
constexpr double VIEW_BOX_SHAKE_TIMES[] = {0, 0.1, 0.2, 0.6, 0.7, 0.8};
// The draw's white flash, and the enhancement's result, after the box or the particles.
constexpr double VIEW_DRAW_FLASH_AT = 1.5;
// The flash runs from 1.5 to 2.5 seconds, and showLightMask adds 0.5 before the first item, which
// therefore appears 3.0 seconds after the view opens.
constexpr double VIEW_DRAW_FLASH_TIME = 1.0;
// Half a second after the particle ramp in enterView, which takes 2.0 seconds.
constexpr double VIEW_UPG_RESULT_AT = 2.5;

}  // namespace

// ---- the entrance and the menus ----

void InGame::showInterface() {
    // The entrance plays once. A call that comes before the screen is built, or while another
    // screen is current, leaves firstInter set, so a later call can still play it.
    if (!isDraw || mGame.getNowScreen() != "Game" || !firstInter) return;
    firstInter = false;
    // Only the scale tweens are stopped; a camera move on x and y goes on.
    Tween::killTweensOf(allSp, {"scaleX", "scaleY"});
    Tween::to(allSp, MENU_TIME, {{"scaleX", 1.0}, {"scaleY", 1.0}}, {.ease = Ease::circOut, .owner = this});
    // The menus are placed outside first because slideMenusIn tweens from wherever they stand.
    leftMenu->setX(VIEW_LEFT_OUT);
    rightMenu->setX(VIEW_RIGHT_IN_FROM);
    botMenu->setY(botMenuY + VIEW_BOT_OUT);
    slideMenusIn();
    // Set directly, as there is no earlier view to exit. It must be in place before the delayed
    // armButtons runs, since that arms only in the main view.
    nowInter = INTER_MAIN;
    mGame.showTopInter(true, 0);
    showStatusStrip();
    updateAllMarks(true);
}

void InGame::slideMenusIn() {
    for (auto* menu : {&leftMenu, &rightMenu, &botMenu}) (*menu)->setVisible(true);
    Tween::to(leftMenu, MENU_TIME, {{"x", 0.0}}, {.ease = Ease::circOut, .owner = this});
    Tween::to(rightMenu, MENU_TIME, {{"x", 0.0}}, {.ease = Ease::circOut, .owner = this});
    Tween::to(botMenu, MENU_TIME, {{"y", botMenuY}}, {.ease = Ease::circOut, .owner = this});
    Tween::delayedCall(
        INPUT_DELAY, [this] { armButtons(); }, this);
}

void InGame::slideMenusOut() {
    // Disarmed before the slide, so a tap on a departing menu cannot open a second view.
    disarmButtons();
    Tween::to(leftMenu, MENU_TIME, {{"x", VIEW_LEFT_OUT}}, {.ease = Ease::circOut, .owner = this});
    Tween::to(rightMenu, MENU_TIME, {{"x", VIEW_RIGHT_OUT}}, {.ease = Ease::circOut, .owner = this});
    Tween::to(botMenu, MENU_TIME, {{"y", botMenuY + VIEW_BOT_OUT}}, {.ease = Ease::circOut, .owner = this});
    topStatusSp->init(TopStatusSp::STATUS_NONE);
}

void InGame::showStatusStrip() {
    topStatusSp->init(TopStatusSp::STATUS_DUZI);
    topStatusSp->setAlpha(0);
    Tween::to(topStatusSp, MENU_TIME, {{"alpha", 1.0}}, {.owner = this});
}

void InGame::armButtons() {
    // A view opened within the half second leaves the menus unarmed.
    if (mButtonsArmed || !isDraw || nowInter != INTER_MAIN) return;
    // The flag mirrors the listeners: it keeps them from being added twice and lets disarmButtons
    // return when there are none.
    mButtonsArmed = true;
    for (const NamedButton& b : mButtons)
        b.button->addEventListener(platform::Event::TRIGGERED, this, &InGame::onButton);
}

void InGame::disarmButtons() {
    if (!mButtonsArmed) return;
    mButtonsArmed = false;
    for (const NamedButton& b : mButtons)
        b.button->removeEventListener(platform::Event::TRIGGERED, this, &InGame::onButton);
}

void InGame::onButton(platform::Event& event) {
    std::string name;
    // Both sides are compared as EventDispatcher pointers. A target that matches no button leaves
    // the name empty, and no branch below runs.
    for (const NamedButton& b : mButtons)
        if (static_cast<platform::EventDispatcher*>(b.button.get()) == event.currentTarget()) name = b.name;
    if (name == "devBtn") {
        setInterface(INTER_DEV);
    } else if (name == "eqpBtn") {
        setInterface(INTER_EQP);
    } else if (name == "eqpBuyBtn" || name == "drawEvtBtn") {
        setInterface(INTER_SHOP, GameShopInter::SELECT_DRAW_E);
    } else if (name == "shopBtn") {
        setInterface(INTER_SHOP, GameShopInter::SELECT_GOLD);
    } else if (name == "freeBtn") {
        setInterface(INTER_SHOP, GameShopInter::SELECT_FREE);
    } else if (name == "boxBtn") {
        setInterface(INTER_SHOP, GameShopInter::SELECT_PACK);
    } else if (name == "startBtn" || name == "arenaBtn") {
        // The battle type has to be set before actStart, whose last step reads it back to choose
        // the next screen.
        ArenaMgr::getInstance().initArena(name == "startBtn" ? ArenaMgr::BTYPE_1ON1 : ArenaMgr::BTYPE_2ON2);
        actStart();
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_START);
    } else if (name == "vipBtn") {
        mGame.showCustomPopup("vip");
    } else if (name == "questBtn") {
        mGame.showCustomPopup("quest");
    } else if (name == "mailBtn") {
        mGame.showCustomPopup("mail");
    }
}

// ---- views ----

void InGame::setInterface(const std::string& inter, const std::string& argument) {
    // A request for the current view does nothing, its argument included. Otherwise the order
    // matters: exitView must still see the old nowInter, and enterView reads the new one.
    if (!isDraw || inter == nowInter) return;
    exitView(inter);
    nowInter = inter;
    enterView(argument);
}

void InGame::exitView(const std::string& next) {
    if (nowInter == INTER_MAIN) {
        slideMenusOut();
    } else if (nowInter == INTER_EQP) {
        // The flag is false only when the enhancement reveal takes over, from which a tap leads
        // back to this view. The shop does the same for the draw.
        eqpInter->hide(next != INTER_UPG);
    } else if (nowInter == INTER_DEV) {
        devInter->hide();
    } else if (nowInter == INTER_SHOP) {
        shopInter->hide(next != INTER_DRAW);
    } else if (nowInter == INTER_DRAW || nowInter == INTER_UPG) {
        // Whatever of the reveal is still to come ends with its view.
        cancelReveal();
        // From here on the exit undoes what the reveal changed: the top bar hidden by enterView,
        // the box, the item picture and both status panels.
        mGame.showTopInter(true, 1);
        if (drawBox) drawBox->setVisible(false);
        drawEqp->destroy();
        topStatusSp->init(TopStatusSp::STATUS_NONE);
        // showBuyItem lowers the strip by DRAW_STATUS_DROP; without this reset it would stay low
        // in the next view.
        topStatusSp->setY(TOP_STATUS_Y);
        botStatusSp->init(StatusSp::STATUS_NONE);
    }
}

void InGame::borrowBackdrop() {
    const InterBgPtr& backdrop = mGame.getInterBg();
    if (!backdrop) return;
    // Directly above the world, under everything else of the screen.
    backdrop->lendTo(*this, getChildIndex(allSp.get()) + 1, true);
}

void InGame::hideBackdrop() {
    const InterBgPtr& backdrop = mGame.getInterBg();
    // The backdrop is shared through Game, so it is taken down only while this screen is its
    // parent.
    if (backdrop && backdrop->parent() == this) backdrop->destroy();
}

void InGame::enterView(const std::string& argument) {
    SoundMgr& sound = SoundMgr::getInstance();
    if (nowInter == INTER_EQP) {
        mGame.showTopInter(false, 1);
        hideBackdrop();
        eqpInter->init();
        moveBg(POS_EQP);
        if (duzi) duzi->setVisible(true);
        sound.playSound(SoundMgr::SOUND_EQP_INTER);
    } else if (nowInter == INTER_MAIN) {
        mGame.showTopInter(false, 0);
        hideBackdrop();
        slideMenusIn();
        showStatusStrip();
        moveBg(POS_DEFAULT);
        if (duzi) duzi->setVisible(true);
        sound.playSound(SoundMgr::SOUND_BASE_BACK);
        updateAllMarks(false);
    } else if (nowInter == INTER_DEV || nowInter == INTER_SHOP) {
        mGame.showTopInter(false, 1);
        borrowBackdrop();
        if (nowInter == INTER_DEV)
            devInter->init();
        else
            shopInter->init(argument);
        if (duzi) duzi->setVisible(false);
        sound.playSound(SoundMgr::SOUND_SHOP_INTER);
    } else if (nowInter == INTER_DRAW) {
        hideBackdrop();
        moveBg(POS_DRAW);
        if (duzi) duzi->setVisible(false);
        mGame.hideTopInter(false);
        if (drawBox) {
            drawBox->setVisible(true);
            // The fifth character exists only in a type of five or more; anything shorter falls
            // back to 'j', which gives A_skin and S_01. A character with no row leaves the box's
            // skin and animation as they were.
            const char currency = argument.size() > 4 ? argument[4] : 'j';
            for (const ViewBoxLook& look : VIEW_BOX_LOOKS) {
                if (look.currency != currency) continue;
                drawBox->skeleton().setSkin(look.skin);
                // A new skin does not replace the attachments already in the slots; going back to
                // the setup pose does, and it also clears what the previous animation left on the
                // bones.
                drawBox->skeleton().setBonesToSetupPose();
                drawBox->skeleton().setSlotsToSetupPose();
                drawBox->state().setAnimationByName(0, look.animation, false);
            }
        }
        // These calls belong to revealOwner, not to the screen, so cancelReveal drops the ones
        // still waiting when the view is left early.
        for (double at : VIEW_BOX_SHAKE_TIMES)
            Tween::delayedCall(
                at, [] { SoundMgr::getInstance().playSound(SoundMgr::SOUND_BOX_SHAKE); }, revealOwner());
        Tween::delayedCall(
            VIEW_DRAW_FLASH_AT, [this] { showLightMask(VIEW_DRAW_FLASH_TIME); }, revealOwner());
    } else if (nowInter == INTER_UPG) {
        moveBg(POS_DRAW);
        if (duzi) duzi->setVisible(false);
        mGame.hideTopInter(false);
        if (upgEff) {
            // The count is reset first because the previous run's ramp may have left it as high as
            // 76.
            upgEff->setMaxNumParticles(1);
            upgEff->start();
            Tween::to(upgEff, 2.0, {{"maxNumParticles", 76.0}},
                      {.ease = Ease::circIn, .owner = revealOwner()});
        }
        sound.playSound(SoundMgr::SOUND_UPG);
        // The argument is captured by value: it arrives as a reference, and the call fires long
        // after enterView has returned.
        Tween::delayedCall(
            VIEW_UPG_RESULT_AT, [this, argument] { upgAni(argument); }, revealOwner());
    }
}

void InGame::gotoMainMenu() {
    shakeIdx = -1;
    mGame.gotoMainMenu();
    if (nowInter != INTER_MAIN) setInterface(INTER_MAIN);
}

// ---- the camera ----

void InGame::moveBg(const std::string& position) {
    if (!allSp) return;
    // A running shake sets the position every frame from its saved origin and would fight the
    // move, so it ends here, even for a position name that is then ignored.
    shakeIdx = -1;
    double x = BG_OX();
    double y = BG_OY;
    if (position == POS_DRAW) {
        // The reveals jump instead of gliding, as fadeFromBlack has already blacked out the view.
        // Any older move is stopped first, or it would pull the world away again.
        Tween::killTweensOf(allSp, {"x", "y"});
        allSp->setPosition(x, y);
        return;
    }
    if (position == POS_EQP) {
        x -= 200;
    } else if (position == POS_HEAD || position == POS_BODY || position == POS_LEG) {
        const char* part = position == POS_HEAD ? "H" : position == POS_BODY ? "B" : "L";
        // The part's first point is added to the base position: a point of (30, -40) leads to
        // BG_OX() + 30 and BG_OY - 40. With no points found the camera goes to the base position.
        if (const auto points = DuziMgr::getDuziEqpPos(nowDuziCode, part)) {
            x += (*points)[0].x;
            y += (*points)[0].y;
        }
    } else if (position != POS_DEFAULT) {
        return;
    }
    Tween::to(allSp, MENU_TIME, {{"x", x}, {"y", y}}, {.ease = Ease::circOut, .owner = this});
}

void InGame::shake(int kind) {
    if (!allSp) return;
    const auto& table = shakeTable(kind);
    if (table.empty()) return;
    shakeArr = &table;
    shakeType = kind;
    // The table holds offsets, so the current position is kept as the origin they are added to and
    // as the place to return to.
    shakeSx = allSp->x();
    shakeSy = allSp->y();
    shakeIdx = 0;
}

void InGame::armShake() {
    if (mShakeArmed) return;
    mShakeArmed = true;
    // The listener stays on between shakes; a negative shakeIdx makes onShakeFrame return at once.
    addEventListener(platform::Event::ENTER_FRAME, this, &InGame::onShakeFrame);
}

void InGame::disarmShake() {
    if (!mShakeArmed) return;
    mShakeArmed = false;
    removeEventListener(platform::Event::ENTER_FRAME, this, &InGame::onShakeFrame);
}

void InGame::onShakeFrame(platform::Event&) {
    if (shakeIdx < 0 || !shakeArr || !allSp) return;
    if (shakeIdx >= static_cast<int>(shakeArr->size())) {
        // The index is cleared before the position is restored. Armour shakes then glide back to
        // the armour view's camera position, while the battle start's shake leaves the camera to
        // actStart.
        shakeIdx = -1;
        allSp->setPosition(shakeSx, shakeSy);
        if (shakeType == SHAKE_ROW || shakeType == SHAKE_COL) moveBg(POS_EQP);
        return;
    }
    // One entry is used per frame. With an origin x of 100, a row shake shows 111.5, then 106,
    // then 100.5.
    const auto& offset = (*shakeArr)[static_cast<std::size_t>(shakeIdx)];
    allSp->setPosition(shakeSx + offset[0], shakeSy + offset[1]);
    ++shakeIdx;
}

// ---- the way into battle ----

void InGame::actStart() {
    if (!isDraw) return;
    // Only the menus leave; nowInter keeps its value, as no other view opens.
    if (nowInter == INTER_MAIN) slideMenusOut();
    mGame.hideTopInter(false);
    shake(SHAKE_OUT);
    if (botEff) botEff->stop();
    const DuziMgr& roster = DuziMgr::getInstance();
    // All three pieces must be worn for the slide; with one missing the dinobot walks instead.
    const bool armoured = roster.getMyHead() && roster.getMyBody() && roster.getMyLeg();
    Tween::delayedCall(
        0.2,
        [this, armoured] {
            if (armoured && duzi) duzi->ani(AniMgr::ANI_SLIDE_IN);
            // The zoom starts from the base position and takes 0.3 seconds, from 0.2 to 0.5, so it
            // is done just before the sideways move at 0.52.
            allSp->setPosition(BG_OX(), BG_OY);
            Tween::to(allSp, 0.3,
                      {{"scaleX", WORLD_ENTRY_SCALE}, {"scaleY", WORLD_ENTRY_SCALE}, {"y", BG_OY + 30}},
                      {.ease = Ease::circOut, .owner = this});
        },
        this);
    Tween::delayedCall(
        0.52,
        [this, armoured] {
            Tween::to(allSp, 1.4, {{"x", BG_OX() - 180}}, {.ease = Ease::circIn, .owner = this});
            if (!duzi) return;
            if (armoured) {
                // The slide ends at 1.52 seconds, before the screen changes at 1.7. The walk below
                // would need until 4.52, so the change cuts it short.
                Tween::to(duzi, 1.0, {{"x", 1000.0}}, {.ease = Ease::cubicIn, .owner = this});
            } else {
                duzi->ani(AniMgr::ANI_WALK);
                Tween::to(duzi, 4.0, {{"x", 1000.0}}, {.ease = Ease::quadOut, .owner = this});
            }
        },
        this);
    Tween::delayedCall(
        1.7,
        [this] {
            // Stops the walk, which is still under way at this point.
            if (duzi) Tween::killTweensOf(duzi);
            const bool stage = ArenaMgr::getInstance().getBType() == ArenaMgr::BTYPE_1ON1;
            NavigationEvent change = NavigationEvent::changeScreen(stage ? "gameToStage" : "gameToSelectSub");
            dispatchEvent(change);
        },
        this);
}
