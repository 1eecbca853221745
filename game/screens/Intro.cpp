/*
 * Draws the title screen, plays its opening animation and polls SaveMgr to choose which way into
 * the game it shows. Control runs through a chain of delayed calls: initialize, introAni,
 * titleAni, then chkStartBtn, which reschedules itself until it finds an account or a temporary
 * user. A tap asks ConnectMgr for the game info; the answer comes back through gameInfoLoaded or
 * gameInfoRefused, and chkAndGoGame finally dispatches the screen change. The drawn parts are null
 * unless mIsDraw is set, so the answers test it first. The delayed calls belong to this object and
 * must be killed before the parts are released.
 */
#include "screens/Intro.hpp"

#include <cmath>

#include "Assets.hpp"
#include "Game.hpp"
#include "Main.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/HouseAdMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/events/Touch.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopProfile.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

constexpr double STAGE_HEIGHT = 480;
constexpr double TITLE_Y = 150;
constexpr double BUTTON_Y = 380;
constexpr double TAP_Y = 390;

// The frame of a picture in the player's language: Korean, Japanese or English.
std::string byLang(const char* ko, const char* ja, const char* other) {
    return Lang::isKorean() ? ko : Lang::isJapanese() ? ja : other;
}

// The pivot is in the object's unscaled coordinates, so this gives the centre only while the scale
// is still 1. Positions set afterwards then mean the centre of the object.
template <class T>
void centrePivot(T& object) {
    object.setPivotX(object.width() / 2);
    object.setPivotY(object.height() / 2);
}

std::shared_ptr<platform::Button> makeButton(const std::string& up, const std::string& down) {
    const auto atlas = Assets::getIntro();
    auto button =
        std::make_shared<platform::Button>(Assets::getFrame(atlas, up), "", Assets::getFrame(atlas, down));
    centrePivot(*button);
    return button;
}

// The key names both the configuration and the texture. A configuration that cannot be turned into
// a system gives null, which the callers have to skip.
std::shared_ptr<platform::ParticleSystem> makeParticles(const std::string& key) {
    const EmbeddedAsset config = Assets::create(key);
    auto system = platform::ParticleSystem::fromXml(config.text, Assets::getParticleTexture(key));
    if (!system) return nullptr;
    // The particles lie over the background, which must still get the tap.
    system->setTouchable(false);
    system->setEmitterX(StageMetrics::STAGE_CENTER_X());
    system->setEmitterY(STAGE_HEIGHT);
    return system;
}

}  // namespace

Intro::Intro(Game& game) : mGame(game) {
    setVisible(false);
}

// Pending delayed calls capture this and would run on a dead object.
Intro::~Intro() {
    platform::Tween::killOwnedBy(this);
}

std::string Intro::versionString() {
    return std::string("Ver. ") + Main::GAME_PUB + Main::GAME_VERSION_STR;
}

void Intro::initialize() {
    if (!mIsDraw) drawScreen();
    // setMain has to come before initialize, or the popup is handed a null pointer.
    profilePop->setMain(mMain);
    // The object outlives a visit, so the counters start over here; otherwise a later visit would
    // have fewer tries left to wait for an ad.
    mChkAndGoCnt = 0;
    mPollCount = 0;
    // All three ways in stay hidden until chkStartBtn knows which one applies.
    tapStart->setVisible(false);
    continueBtn->setVisible(false);
    newGameBtn->setVisible(false);
    for (auto* button : {moreGameBtn.get(), newGameBtn.get(), continueBtn.get()})
        button->addEventListener(platform::Event::TRIGGERED, this, &Intro::onButton);
    platform::Tween::delayedCall(
        INTRO_ANI_DELAY, [this] { introAni(); }, this);
    SoundMgr::getInstance().playMusic(SoundMgr::BGM_INTRO);
    setVisible(true);
}

// Parts are added from back to front: the background first, the nickname popup last and so above
// everything else.
void Intro::drawScreen() {
    const auto atlas = Assets::getIntro();
    const double centreX = StageMetrics::STAGE_CENTER_X();

    bg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "bg0000"));
    centrePivot(*bg);
    bg->setX(centreX);
    bg->setY(STAGE_HEIGHT / 2);
    addChild(bg);

    // The frame numbers do not follow the order of the arguments: 0002 is the Japanese picture and
    // 0001 the one for other languages.
    title = std::make_shared<platform::Image>(
        Assets::getFrame(atlas, byLang("titleTxt0000", "titleTxt0002", "titleTxt0001")));
    centrePivot(*title);
    title->setX(centreX);
    title->setY(TITLE_Y);
    title->setVisible(false);
    title->setTouchable(false);
    addChild(title);

    titleEffB =
        std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getIntro2(), "titleEffB", 30), 30);
    titleEffB->setScale(2);
    // The width already includes the scale of 2, so a quarter of it is half the unscaled width: a
    // frame 100 wide reports 200, and the pivot is 50.
    titleEffB->setPivotX(titleEffB->width() / 4);
    titleEffB->setPivotY(titleEffB->height() / 4);
    titleEffB->setX(centreX);
    titleEffB->setY(TITLE_Y);
    titleEffB->setBlendMode(platform::BlendMode::ADD);
    titleEffB->setVisible(false);
    titleEffB->setTouchable(false);
    addChild(titleEffB);

    moreGameBtn = makeButton(byLang("moreBtn0000", "moreBtn0004", "moreBtn0002"),
                             byLang("moreBtn0001", "moreBtn0005", "moreBtn0003"));
    // With the pivot at the centre this leaves a gap of 10 to the left edge: a button 80 wide sits
    // at x = 50 and covers 10 to 90. The height works the same way.
    moreGameBtn->setX(moreGameBtn->width() / 2 + 10);
    moreGameBtn->setY(moreGameBtn->height() / 2 + 10);
    // The button is visible but fully transparent until chkStartBtn fades it in.
    moreGameBtn->setAlpha(0);
    addChild(moreGameBtn);

    newGameBtn = makeButton(byLang("newBtn0000", "newBtn0004", "newBtn0002"),
                            byLang("newBtn0001", "newBtn0005", "newBtn0003"));
    continueBtn = makeButton(byLang("continueBtn0000", "continueBtn0004", "continueBtn0002"),
                             byLang("continueBtn0001", "continueBtn0005", "continueBtn0003"));
    for (auto* button : {newGameBtn.get(), continueBtn.get()}) {
        button->setX(centreX);
        button->setY(BUTTON_Y);
    }
    addChild(newGameBtn);
    addChild(continueBtn);

    // Japanese shares frame 0001 with the other languages here.
    tapStart = std::make_shared<platform::Image>(
        Assets::getFrame(atlas, byLang("touchTxt0000", "touchTxt0001", "touchTxt0001")));
    centrePivot(*tapStart);
    tapStart->setX(centreX);
    tapStart->setY(TAP_Y);
    tapStart->setTouchable(false);
    addChild(tapStart);

    particle1 = makeParticles("ParticleConfigIntro1");
    particle2 = makeParticles("ParticleConfigIntro2");
    for (const auto& system : {particle1, particle2}) {
        if (!system) continue;
        addChild(system);
        // The juggler drives the system's clock; emission begins only when titleAni calls start.
        platform::Juggler::defaultJuggler().add(system);
    }

    verTxt = std::make_shared<platform::TextField>(220, 20, versionString(), Assets::FONT_GODO, 12, 0xFFFFFF);
    verTxt->setHAlign(platform::HAlign::RIGHT);
    // The field is 220 wide, so 226 from the right edge leaves a margin of 6, the same as at the
    // top.
    verTxt->setX(StageMetrics::STAGE_WIDTH() - 226);
    verTxt->setY(6);
    verTxt->setTouchable(false);
    addChild(verTxt);

    profilePop = std::make_shared<PopProfile>();
    profilePop->setX(centreX);
    profilePop->setY(STAGE_HEIGHT / 2);
    addChild(profilePop);

    mIsDraw = true;
}

void Intro::introAni() {
    platform::Tween::delayedCall(
        TITLE_ANI_DELAY, [this] { titleAni(); }, this);
}

void Intro::titleAni() {
    title->setVisible(true);
    // The slide ends at the x that drawScreen gave the title, read here before the tween moves it
    // to its start off the left side.
    platform::Tween::fromTo(title, TITLE_SLIDE, {{"x", -412.0}}, {{"x", title->x()}},
                            {.ease = platform::Ease::circOut, .owner = this});
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_READY_START);
    // Starting near the end of the 30 frames, the looping clip soon wraps round to its beginning.
    titleEffB->setCurrentFrame(28);
    titleEffB->setVisible(true);
    titleEffB->setLoop(true);
    titleEffB->play();
    platform::Juggler::defaultJuggler().add(titleEffB);
    for (const auto& system : {particle1, particle2})
        if (system) system->start();
    // The first poll comes 0.5 + 0.68 + 0.7 = 1.88 seconds after initialize.
    platform::Tween::delayedCall(
        FIRST_POLL_DELAY,
        [this] {
            SoundMgr::getInstance().playSound(SoundMgr::SOUND_STAR);
            chkStartBtn();
        },
        this);
}

void Intro::fadeIn(platform::DisplayObject& object) {
    platform::Tween::to(&object, FADE_IN, {{"alpha", 1.0}}, {.owner = this});
}

// The order of the checks matters: an account number wins over a pending reset, and a reset wins
// over a temporary user. Polling ends once a way in is shown; the other two paths schedule the
// next poll.
void Intro::chkStartBtn() {
    ++mPollCount;
    SaveMgr& save = SaveMgr::getInstance();
    if (save.getCustno()) {
        fadeIn(*moreGameBtn);
        tapStart->setVisible(true);
        startBlink();
        armTap();
        return;
    }
    if (save.getResetFlag()) {
        // A logout or an account reset left the files to go: the device starts as a new one.
        save.resetAllLocal();
        save.resetCustnoLocal();
        // With the flag left set, the next poll, 0.3 seconds on, would wipe the data and ask the
        // server again.
        save.setResetFlag(false);
        ConnectMgr::getInstance().chkUserDataDB();
        platform::Tween::delayedCall(
            POLL_AFTER_RESET, [this] { chkStartBtn(); }, this);
        return;
    }
    if (const auto temp = save.getTempUser()) {
        fadeIn(*moreGameBtn);
        // The text "none" as account number selects New Game; any other value selects Continue.
        platform::Button& offer = temp->custno == "none" ? *newGameBtn : *continueBtn;
        // These buttons are drawn opaque, so the fade needs its start value set first.
        offer.setAlpha(0);
        offer.setVisible(true);
        fadeIn(offer);
        return;
    }
    // The number of tries has no limit; mPollCount only counts them. Leaving the screen ends the
    // loop.
    platform::Tween::delayedCall(
        POLL_RETRY, [this] { chkStartBtn(); }, this);
}

void Intro::startBlink() {
    if (mBlinking) return;
    mBlinking = true;
    addEventListener(platform::Event::ENTER_FRAME, this, [this](platform::Event&) {
        // A step of 0.06 makes a cycle of about 105 frames. The sine is at least 0.5 for a third
        // of it and at most -0.5 for another third, so the prompt is fully shown for about 35
        // frames and hidden for about 35.
        mAng += mAngPlus;
        // The framework keeps opacity within 0..1: fully shown or hidden for part of a cycle.
        tapStart->setAlpha(0.5 + std::sin(mAng));
    });
}

void Intro::stopBlink() {
    if (!mBlinking) return;
    mBlinking = false;
    // The handler is a lambda with no name to pass, so it is removed by its owner.
    removeEventListener(platform::Event::ENTER_FRAME, this);
}

void Intro::armTap() {
    if (mTapArmed) return;
    mTapArmed = true;
    // The title, its effect, the prompt, the particles and the version text are untouchable, so
    // touches over them still reach the background.
    bg->addEventListener(platform::TouchEvent::TOUCH, this, &Intro::onBgTouch);
}

void Intro::onBgTouch(platform::Event& event) {
    auto& touchEvent = static_cast<platform::TouchEvent&>(event);
    if (!touchEvent.getTouch(bg.get(), platform::TouchPhase::BEGAN)) return;
    // The tap works once: it is disarmed before the request goes out, so a second touch cannot
    // send another. gameInfoRefused arms it again.
    mTapArmed = false;
    bg->removeEventListener(platform::TouchEvent::TOUCH, this, &Intro::onBgTouch);
    tapStart->setVisible(false);
    stopBlink();
    PopMsg::getInstance().showLoading();
    ConnectMgr::getInstance().getGameInfo();
}

void Intro::gameInfoRefused() {
    // Only the tap leads here with the prompt gone; Continue stays armed by itself.
    if (!mIsDraw || !SaveMgr::getInstance().getCustno() || mTapArmed) return;
    if (newGameBtn->visible() || continueBtn->visible()) return;
    tapStart->setVisible(true);
    startBlink();
    armTap();
}

void Intro::gameInfoLoaded() {
    // An answer that arrives after the screen was taken down is dropped.
    if (mIsDraw) chkAndGoGame();
}

void Intro::onButton(platform::Event& event) {
    if (event.target() == moreGameBtn.get()) {
        ConnectMgr::getInstance().linkMoreGames();
    } else if (event.target() == newGameBtn.get()) {
        profilePop->init(PopProfile::TYPE_INPUT_NICK);
    } else if (event.target() == continueBtn.get()) {
        ConnectMgr::getInstance().continueUserDataDB();
    }
}

void Intro::chkAndGoGame() {
    ++mChkAndGoCnt;
    // Without a preloaded ad the calls come at 0, 1, 2, 3 and 4 seconds, and the fifth leaves
    // anyway, so the wait is 4 seconds at most. With adFlag off the first call leaves at once.
    if (AdMgr::getInstance().havePreload() || mChkAndGoCnt >= CHK_AND_GO_MAX || !Main::adFlag) {
        PopMsg::getInstance().hideLoading();
        SoundMgr::getInstance().stopAll();
        HouseAdMgr::getInstance().hide();
        // The nickname popup leaves with the title now, as the loading overlay comes up: its
        // text field lies on the native layer above the stage and would stay over the overlay.
        if (profilePop) profilePop->destroy();
        NavigationEvent go = NavigationEvent::changeScreen("introToSelect");
        dispatchEvent(go);
        return;
    }
    platform::Tween::delayedCall(
        CHK_AND_GO_RETRY, [this] { chkAndGoGame(); }, this);
}

void Intro::disposeTemporarily() {
    setVisible(false);
    // This comes before the resets below, because the pending calls and tweens use the parts that
    // are about to be released.
    platform::Tween::killOwnedBy(this);
    stopBlink();
    if (mIsDraw) {
        for (auto* button : {moreGameBtn.get(), newGameBtn.get(), continueBtn.get()})
            button->removeEventListener(platform::Event::TRIGGERED, this, &Intro::onButton);
        if (mTapArmed) bg->removeEventListener(platform::TouchEvent::TOUCH, this, &Intro::onBgTouch);
        profilePop->destroy();
        for (const auto& system : {particle1, particle2}) {
            if (!system) continue;
            system->stop(true);
            // The juggler is shared and would go on holding and advancing the system after this
            // screen let go of it.
            platform::Juggler::defaultJuggler().remove(system.get());
        }
        platform::Juggler::defaultJuggler().remove(titleEffB.get());
    }
    mTapArmed = false;
    removeChildren(0, -1, true);
    bg.reset();
    title.reset();
    titleEffB.reset();
    moreGameBtn.reset();
    newGameBtn.reset();
    continueBtn.reset();
    tapStart.reset();
    verTxt.reset();
    particle1.reset();
    particle2.reset();
    profilePop.reset();
    // The next initialize sees this and draws everything anew.
    mIsDraw = false;
}
