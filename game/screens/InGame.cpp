/*
 * Draws the base screen piece by piece, enters it and takes it apart again. `initialize` starts a
 * chain of delayed steps, each adding one layer of display objects, and the last step calls it
 * again to go on to `enter`. Entering borrows the dinobot actor, hides the menus and waits for
 * them to be brought in. `disposeTemporarily` undoes both halves and may come in the middle of the
 * chain, so it checks pointers before use and clears the flags that let the next `initialize`
 * start over.
 */
#include "screens/InGame.hpp"

#include "Assets.hpp"
#include "Game.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ArrowCircle.hpp"
#include "objects/DrawBgLight.hpp"
#include "objects/InterBg.hpp"
#include "objects/StatusSp.hpp"
#include "objects/TopStatusSp.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/base/Log.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/random/Random.hpp"
#include "platform/text/TextField.hpp"
#include "ui/GameDevInter.hpp"
#include "ui/GameEqpInter.hpp"
#include "ui/GameShopInter.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

using platform::Tween;

namespace {

constexpr double BASE_STAGE_HEIGHT = 480;
constexpr double BASE_BG_SCALE = 1.12;
// Height of the backdrop's top edge above the world's origin, after scaling. With the world at y
// 330 and scale 1 the picture starts at 330 - 390 = -60, above the stage.
constexpr double BASE_BG_TOP = 390;
constexpr double BASE_NEW_MARK_FPS = 30;
constexpr double BASE_MARK_X = 44;
constexpr double BASE_MARK_Y = -6;
// The reveals' bottom stat box, result picture, glow and bonus label.
constexpr double BASE_BOT_STATUS_Y = 396;
constexpr double BASE_UPG_TXT_Y = 326;
constexpr double BASE_EXP_PLUS_DX = 96;

// Returns null when the configuration yields no system; `draw1` then leaves the effect out, and
// later users have to check the pointer.
std::shared_ptr<platform::ParticleSystem> baseMakeParticles(const std::string& key) {
    const EmbeddedAsset config = Assets::create(key);
    auto system = platform::ParticleSystem::fromXml(config.text, Assets::getParticleTexture(key));
    if (!system) return nullptr;
    system->setTouchable(false);
    system->setRandomSource([] { return platform::Random::cosmetic().next(); });
    return system;
}

// The clip is not put on the juggler here, so whoever shows it also has to see to its running.
std::shared_ptr<platform::MovieClip> baseHiddenClip(const std::string& prefix, std::size_t count,
                                                    double fps) {
    auto clip =
        std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getGame(), prefix, count), fps);
    clip->setTouchable(false);
    clip->setVisible(false);
    return clip;
}

}  // namespace

InGame::InGame(Game& game) : mGame(game) {
    setVisible(false);
}

InGame::~InGame() {
    // The scheduled calls capture `this`, so none may outlive the screen. Reveal calls carry a
    // separate owner and need their own kill.
    Tween::killOwnedBy(this);
    Tween::killOwnedBy(revealOwner());
    stopBoxTimer();
}

double InGame::BG_OX() {
    return StageMetrics::STAGE_CENTER_X();
}

// ---- entering ----

void InGame::initialize() {
    // `mDrawing` turns away a second call while the steps are running; without it two chains would
    // add every layer twice. Once `isDraw` is set, a call goes straight to entering.
    if (!isDraw) {
        if (mDrawing) return;
        mDrawing = true;
        drawStep(0);
        return;
    }
    enter();
}

// The order of the steps is also the stacking order: the world lies lowest, then status panels,
// menus, the equipment, lab and shop views, and the light mask on top.
void InGame::drawStep(std::size_t step) {
    // `DRAW_STEPS` has eight entries for steps 0 to 7. Step 7 takes the default branch and returns
    // without scheduling another, so the index stays in range; a new step needs a new entry too.
    mGame.setLoadingStr(DRAW_STEPS[step]);
    switch (step) {
        case 0:
            drawGame();
            break;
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
            eqpInter = std::make_shared<GameEqpInter>(*this, mGame);
            addChild(eqpInter);
            break;
        case 6:
            devInter = std::make_shared<GameDevInter>(*this);
            addChild(devInter);
            break;
        default:
            // The shop listens to the billing manager from here, before the first visit's scan.
            shopInter = std::make_shared<GameShopInter>(*this);
            addChild(shopInter);
            // Added last so that it covers everything drawn before it.
            lightMask =
                std::make_shared<platform::Quad>(StageMetrics::STAGE_WIDTH(), BASE_STAGE_HEIGHT, 0x000000);
            lightMask->setVisible(false);
            addChild(lightMask);
            // Both flags must change before the call below: with `isDraw` still false,
            // `initialize` would return at once or start drawing again, and the screen would never
            // be entered.
            mDrawing = false;
            isDraw = true;
            initialize();
            return;
    }
    // Owned by the screen, so leaving during the drawing cuts the chain. Seven such waits of 0.1 s
    // lie between the first step and the entry.
    Tween::delayedCall(
        DRAW_STEP, [this, step] { drawStep(step + 1); }, this);
}

void InGame::drawGame() {
    const std::size_t index = static_cast<std::size_t>(DataMgr::getInstance().getUserDuzi());
    // An index outside the table falls back to the first entry. A negative one is covered as well:
    // -1 cast to `size_t` becomes the largest value and fails the comparison.
    nowDuziCode = std::string(InGameConst::DUZI_TEAM[index < InGameConst::DUZI_TEAM.size() ? index : 0]);
    // The world's origin sits at the stage's centre x, so its children use x 0 for the middle, and
    // scaling or moving this one sprite acts as the camera.
    allSp = std::make_shared<platform::Sprite>();
    allSp->setPosition(BG_OX(), BG_OY);
    addChild(allSp);
    bg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getGame(), "GameBg0000"));
    bg->setScale(BASE_BG_SCALE);
    bg->setPivotX(bg->texture()->width() / 2);
    // The pivot is in unscaled texture units: 390 / 1.12 is about 348.2, which the scale turns
    // back into 390.
    bg->setPivotY(BASE_BG_TOP / BASE_BG_SCALE);
    bg->setBlendMode(platform::BlendMode::NONE);
    bg->setTouchable(false);
    allSp->addChild(bg);
}

void InGame::draw1() {
    drawBox = AniMgr::getInstance().getBoxAni();
    // The box may be missing, in which case the screen is drawn without it; the same goes for the
    // two particle systems below.
    if (drawBox) {
        drawBox->skeleton().setSkin("A_skin");
        drawBox->setScale(0.8);
        drawBox->setY(90);
        drawBox->setVisible(false);
        drawBox->setTouchable(false);
        // Skeleton and particles move only while the juggler advances them. `disposeTemporarily`
        // takes them off again.
        platform::Juggler::defaultJuggler().add(drawBox);
        allSp->addChild(drawBox);
    }
    drawBgLight = std::make_shared<DrawBgLight>();
    drawBgLight->setY(-100);
    allSp->addChild(drawBgLight);
    drawEqp = std::make_shared<ArrowCircle>();
    drawEqp->setY(50);
    allSp->addChild(drawEqp);
    upgEff = baseMakeParticles("ParticleConfigUpg");
    if (upgEff) {
        upgEff->setPosition(0, -90);
        upgEff->setScale(2);
        platform::Juggler::defaultJuggler().add(upgEff);
        allSp->addChild(upgEff);
    }
    botEff = baseMakeParticles("ParticleConfigMainBot");
    if (botEff) {
        botEff->setPosition(DUZI_OX, DUZI_OY - 10);
        platform::Juggler::defaultJuggler().add(botEff);
        allSp->addChild(botEff);
    }
}

void InGame::draw2() {
    topStatusSp = std::make_shared<TopStatusSp>();
    topStatusSp->setPosition(StageMetrics::STAGE_CENTER_X() - TopStatusSp::WIDTH / 2.0, TOP_STATUS_Y);
    addChild(topStatusSp);
    botStatusSp = std::make_shared<StatusSp>();
    botStatusSp->setPosition(StageMetrics::STAGE_CENTER_X() - StatusSp::WIDTH / 2.0, BASE_BOT_STATUS_Y);
    botStatusSp->setVisible(false);
    addChild(botStatusSp);
    // The result picture and its glow scale about their centres.
    upgTxtEff = baseHiddenClip("upgEff", 4, 30);
    upgTxtEff->setBlendMode(platform::BlendMode::ADD);
    upgTxtEff->setPivotX(upgTxtEff->width() / 2);
    upgTxtEff->setPivotY(upgTxtEff->height() / 2);
    upgTxtEff->setPosition(StageMetrics::STAGE_CENTER_X(), BASE_UPG_TXT_Y);
    addChild(upgTxtEff);
    upgTxt = baseHiddenClip("upgTxt", 3, 1);
    // Stopped at once, so the clip stays on one frame until another is chosen.
    upgTxt->stop();
    upgTxt->setPivotX(upgTxt->width() / 2);
    upgTxt->setPivotY(upgTxt->height() / 2);
    upgTxt->setPosition(StageMetrics::STAGE_CENTER_X(), BASE_UPG_TXT_Y);
    addChild(upgTxt);
    expPlus = baseHiddenClip("expPlus", 2, 1);
    expPlus->stop();
    expPlus->setPosition(StageMetrics::STAGE_CENTER_X() + BASE_EXP_PLUS_DX, EXP_PLUS_Y);
    addChild(expPlus);
}

// Builds a button, puts it into the menu and records it under its name, by which `button` finds it
// later. An empty label leaves the text field alone.
void InGame::addButton(platform::Sprite& menu, const std::string& name, const std::string& up,
                       const std::string& down, double x, double y, const std::string& label, int size) {
    const auto atlas = Assets::getGame();
    auto button =
        std::make_shared<platform::Button>(Assets::getFrame(atlas, up), "", Assets::getFrame(atlas, down));
    button->setPosition(x, y);
    if (!label.empty()) {
        platform::TextField& text = button->textField();
        text.setFontName(Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO);
        text.setFontSize(size);
        text.setAutoScale(true);
        text.setColor(0xFFFFFF);
        // One line that shrinks to fit, never wrapped onto a second.
        const double lineHeight = size * 1.6;
        text.setHeight(lineHeight);
        text.setY((button->height() - lineHeight) / 2);
        text.setWidth(button->width() - 8);
        text.setX(4);
        button->setText(label);
    }
    menu.addChild(button);
    // Names have to be unique, since the lookup returns the first match.
    mButtons.push_back({name, button});
}

// The button must have been added before. For an unknown name the mark is still created and
// returned, but has no parent and never appears.
std::shared_ptr<platform::MovieClip> InGame::addNewMark(const std::string& buttonName) {
    auto mark = baseHiddenClip("newMark", 4, BASE_NEW_MARK_FPS);
    if (platform::Button* owner = button(buttonName)) {
        // Near the button's upper right corner: for a button 100 wide at x 10 the mark stands at
        // 10 + 100 - 44 + 20 = 86, and 6 above its top.
        mark->setPosition(owner->x() + owner->width() - BASE_MARK_X + 20, owner->y() + BASE_MARK_Y);
        // Placed in the button's own menu, so it moves and hides together with that menu.
        owner->parent()->addChild(mark);
    }
    return mark;
}

void InGame::draw3() {
    // Extra stage width goes into the gaps: the arena button stays put, the four middle buttons
    // shift by one `fix` and the stage button by two.
    const double fix = StageMetrics::WIDTH_FIX();
    botMenu = std::make_shared<platform::Sprite>();
    addChild(botMenu);
    auto label = [](const char* ko, const char* ja, const char* en) {
        return std::string(Lang::isKorean() ? ko : Lang::isJapanese() ? ja : en);
    };
    platform::Sprite& menu = *botMenu;
    addButton(menu, "arenaBtn", "arenaBtn0000", "arenaBtn0001", 10, 396,
              label("아레나 전투", "アリーナバトル", "Arena Battle"), 22);
    addButton(menu, "devBtn", "devBtn0000", "devBtn0001", 172 + fix, 402, label("연 구 실", "研究室", "Lab"));
    addButton(menu, "eqpBtn", "eqpBtn0000", "eqpBtn0001", 288 + fix, 402,
              label("장비 관리", "装備管理", "Equipment"));
    addButton(menu, "eqpBuyBtn", "eqpBuyBtn0000", "eqpBuyBtn0001", 404 + fix, 402,
              label("장비 구매", "装備購入", "Purchase"));
    addButton(menu, "shopBtn", "shopBtn0000", "shopBtn0001", 520 + fix, 402,
              label("상   점", "商店", "Store"));
    addButton(menu, "startBtn", "startBtn0000", "startBtn0001", 640 + 2 * fix, 396,
              label("스테이지 전투", "ステージバトル", "Stage Battle"), 22);
    eqpNewMarkClip = addNewMark("eqpBtn");
    eqpBuyNewMarkClip = addNewMark("eqpBuyBtn");
    botMenuY = 0;
}

void InGame::draw4() {
    const double fix = StageMetrics::WIDTH_FIX();
    // Korean frames 0 and 1, English 2 and 3, Japanese 4 and 5.
    const std::string up = Lang::isKorean() ? "0000" : Lang::isJapanese() ? "0004" : "0002";
    const std::string down = Lang::isKorean() ? "0001" : Lang::isJapanese() ? "0005" : "0003";
    leftMenu = std::make_shared<platform::Sprite>();
    addChild(leftMenu);
    addButton(*leftMenu, "vipBtn", "vipBtn0000", "vipBtn0001", 10, 70);
    addButton(*leftMenu, "questBtn", "questBtn" + up, "questBtn" + down, 10, 152);
    addButton(*leftMenu, "mailBtn", "mailBtn" + up, "mailBtn" + down, 10, 234);
    mailNewMarkClip = addNewMark("mailBtn");
    questNewMarkClip = addNewMark("questBtn");

    rightMenu = std::make_shared<platform::Sprite>();
    addChild(rightMenu);
    // The `fix` taken off here is added back for each button below, so they keep their distance to
    // the right edge. On a stage 800 wide the free and event buttons stand at 716 and the box
    // button at 694.
    const double right = StageMetrics::STAGE_WIDTH() - 84 - fix;
    addButton(*rightMenu, "freeBtn", "freeBtn" + up, "freeBtn" + down, right + 2 * fix - fix, 70);
    addButton(*rightMenu, "boxBtn", "boxBtn0000", "boxBtn0001", right - 22 + fix, 152);
    addButton(*rightMenu, "drawEvtBtn", "drawEvtBtn0000", "drawEvtBtn0001", right + fix, 234);
    // Hidden until `enter` has looked at the event notice.
    button("drawEvtBtn")->setVisible(false);
    freeNewMarkClip = addNewMark("freeBtn");
    boxTimeTxt = std::make_shared<platform::TextField>(
        96, 20, "00:00:00", Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 14, 0xFFFFFF, true);
    boxTimeTxt->setAutoScale(true);
    boxTimeTxt->setTouchable(false);
    if (platform::Button* box = button("boxBtn")) {
        // Lies over the box button, 52 below its top.
        boxTimeTxt->setPosition(box->x(), box->y() + 52);
        rightMenu->addChild(boxTimeTxt);
    }
}

// The pointer belongs to the screen and is valid only until `disposeTemporarily`, which empties
// the list; after that every name gives null.
platform::Button* InGame::button(const std::string& name) const {
    for (const NamedButton& b : mButtons)
        if (b.name == name) return b.button.get();
    return nullptr;
}

void InGame::enter() {
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    mTutoFlag = DataMgr::getInstance().tuto();
    // Marks the menus as still to come in; the fallback call at the end of this method reads it.
    firstInter = true;

    duzi = AniMgr::getInstance().getNowDuzi();
    if (duzi) {
        // One dinobot code stands 30 further right than the others.
        duzi->setPosition(nowDuziCode == "D0005" ? DUZI_OX + 30 : DUZI_OX, DUZI_OY);
        duzi->setVisible(true);
        // Added after the layers from `draw1`, so the actor stands in front of them.
        allSp->addChild(duzi);
        duzi->init(DuziAni::ARENA_STATUS_NONE, DuziMgr::getInstance().getMyDuziData());
        duzi->setDir(1);
        duzi->setNscale(1);
        duzi->setBrightnese(1);
        duzi->ani(AniMgr::ANI_ACT);
        // The actor outlives this visit, so `disposeTemporarily` has to set this back to null.
        duzi->setGame(this);
    }
    if (botEff) {
        botEff->start();
        // Puts the effect directly behind the actor: with the actor at index 6 it goes to 5.
        if (duzi) allSp->setChildIndex(botEff.get(), allSp->getChildIndex(duzi.get()) - 1);
    }
    // Back to the starting value, because leaving the screen does not reset the index and an
    // interrupted shake could otherwise carry over.
    shakeIdx = -1;
    armShake();

    DuziMgr::getInstance().updateDuziStatus();
    BuffMgr::getInstance().init();

    mGame.hideTopInter(false);
    // Hidden until `showInterface` brings them in.
    leftMenu->setVisible(false);
    rightMenu->setVisible(false);
    botMenu->setVisible(false);
    // At 1.2 the actor's origin appears at y 330 + 60 * 1.2 = 402, compared with 390 at scale 1.
    allSp->setScale(WORLD_ENTRY_SCALE);

    SoundMgr::getInstance().playMusic(SoundMgr::BGM_BASE);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_BASE_IN);

    // The tutorial skips the first-entry work, but the chest countdown runs either way.
    if (!mTutoFlag) entryWork();
    startBoxTimer();

    const auto evt = BoardMgr::getInstance().getNoticeData("grade_s_up");
    // Both a missing notice and an empty one keep the event button hidden.
    button("drawEvtBtn")->setVisible(evt && !evt->empty());

    // The menus wait for the entrance's "stage_in"; a skeleton that never sends it must not
    // leave the player on a screen without menus.
    Tween::delayedCall(
        STAGE_IN_BOUND,
        [this] {
            // The menus are already in, so the fallback has nothing to do.
            if (!firstInter) return;
            platform::Log::warn("base screen: the entrance sent no \"stage_in\"; the menus come in anyway");
            showInterface();
        },
        this);
    // Shown last, when the starting state of world and menus is set.
    setVisible(true);
}

// ---- leaving ----

void InGame::disposeTemporarily() {
    setVisible(false);
    // Nothing scheduled for the freed objects may reach them: delayed calls, tweens, the timer.
    Tween::killOwnedBy(this);
    // The kill above also ends an unfinished drawing chain. Were this flag left set, the next
    // `initialize` would return at once and never draw.
    mDrawing = false;
    SoundMgr::getInstance().stopAll();
    platform::Juggler& clock = platform::Juggler::defaultJuggler();
    // The clips leave the juggler before their pointers are dropped, so it does not go on
    // advancing parts of a screen that is gone. After an interrupted drawing some were never made,
    // hence the check.
    for (auto* mark :
         {&questNewMarkClip, &mailNewMarkClip, &freeNewMarkClip, &eqpNewMarkClip, &eqpBuyNewMarkClip})
        if (*mark) clock.remove(mark->get());
    if (botEff) {
        botEff->stop();
        clock.remove(botEff.get());
    }
    if (drawBox) clock.remove(drawBox.get());
    if (upgEff) {
        upgEff->stop();
        clock.remove(upgEff.get());
    }
    // A reveal left half-way: its steps, its tap on the light mask and its glow end here.
    cancelReveal();
    if (eqpInter) eqpInter->destroy();
    if (duzi) {
        // Tweens on the actor may have another owner than this screen, so they are ended by target
        // as well.
        Tween::killTweensOf(duzi);
        duzi->ani(AniMgr::ANI_DEFAULT);
        duzi->destroyEvent();
        duzi->setGame(nullptr);
        // The actor is the animation cache's: only taken out, never freed here.
        duzi->removeFromParent();
        // Gives up this screen's share only.
        duzi.reset();
    }
    if (devInter) devInter->destroy();
    if (shopInter) shopInter->destroy();
    // Done while `mButtons` still lists the buttons; the list is cleared further down.
    disarmButtons();
    if (topStatusSp) topStatusSp->destroy();
    disarmShake();
    // The shared backdrop stays a hidden child until its next borrower takes it.
    const InterBgPtr& backdrop = mGame.getInterBg();
    // Runs from the last child to the first, because a removal shifts the indices of those behind
    // it.
    for (int i = numChildren() - 1; i >= 0; --i) {
        if (backdrop && getChildAt(i) == backdrop.get()) continue;
        removeChildAt(i, true);
    }
    // Only when it is still a child here; another screen may have borrowed it since.
    if (backdrop && backdrop->parent() == this) backdrop->destroy();
    // Ends camera tweens whatever their owner, before the world sprite is let go.
    if (allSp) Tween::killTweensOf(allSp);
    // The members share ownership with the display tree, so removing the children is not enough to
    // free them. Null pointers also tell the checks in this class that nothing is drawn.
    allSp.reset();
    bg.reset();
    drawBox.reset();
    drawBgLight.reset();
    drawEqp.reset();
    upgEff.reset();
    botEff.reset();
    topStatusSp.reset();
    botStatusSp.reset();
    upgTxtEff.reset();
    upgTxt.reset();
    expPlus.reset();
    botMenu.reset();
    leftMenu.reset();
    rightMenu.reset();
    mButtons.clear();
    questNewMarkClip.reset();
    mailNewMarkClip.reset();
    freeNewMarkClip.reset();
    eqpNewMarkClip.reset();
    eqpBuyNewMarkClip.reset();
    eqpInter.reset();
    devInter.reset();
    shopInter.reset();
    lightMask.reset();
    boxTimeTxt.reset();
    stopBoxTimer();
    // The next `initialize` starts again from step 0.
    isDraw = false;
}
