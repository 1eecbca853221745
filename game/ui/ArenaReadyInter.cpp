/*
 * Builds the layers and parts of the VS screen once, then refills them each time init opens it.
 * mPhase is the gate: the button handlers do nothing unless it is OPEN, and leaving, hiding or
 * destroying moves it on. The battle button either sends a request and sets mAwaitingReply or goes
 * straight to readyBattle, and the close button dispatches a screen change. Fighters and the
 * loading skeleton are borrowed, so both closing paths detach them. hide can be followed by
 * another init, but destroy is final.
 */
#include "ui/ArenaReadyInter.hpp"

#include <algorithm>
#include <initializer_list>

#include "Assets.hpp"
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/events/Event.hpp"
#include "screens/InArena.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"
#include "util/Markup.hpp"
#include "util/StageMetrics.hpp"

namespace {

const char* readyText(const char* ko, const char* ja, const char* en) {
    if (Lang::isKorean()) return ko;
    if (Lang::isJapanese()) return ja;
    return en;
}

std::string readyFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

double readyFix() {
    return StageMetrics::WIDTH_FIX();
}

}  // namespace

// The field that shows this reads HTML, so the nick is escaped while the colour tag is not. The
// tag opens here and is closed inside the translated word, so every translation has to carry the
// closing part. With 12 wins the English line ends in (12Win).
std::string ArenaReadyInter::nickLine(const std::string& nick, int wins) {
    return markup::escape(nick) + " <font color='#A8FF00'>(" + std::to_string(wins) +
           readyText("승)</font>", "勝利)</font>", "Win)</font>");
}

// The line names the next win: with winninNum at 4 it starts with 5, and at 0 with 1.
std::string ArenaReadyInter::streakLine(int winninNum) {
    return std::to_string(winninNum + 1) + readyText("연승 도전!", "連勝挑戦！", "Challenge winning streak!");
}

// Children added later draw above earlier ones, so the order here is the stacking, from the
// background up to the cover. The layers must exist before buildSide and buildMenu, which fill
// them. Texts and fighters that depend on the battle stay empty until init.
ArenaReadyInter::ArenaReadyInter(InArena& arena, Game& game) : mArena(arena), mGame(game) {
    const auto atlas = Assets::getArena();
    const double cx = StageMetrics::STAGE_CENTER_X();

    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "vsBg0000"));
    mBg->setWidth(BG_WIDTH);
    mBg->setHeight(STAGE_HEIGHT);
    mBg->setPosition(cx - BG_WIDTH / 2, 0);
    addChild(mBg);

    mVsEff = std::make_shared<platform::Image>(Assets::getFrame(Assets::getArena2(), "vsEff0000"));
    mVsEff->setPivotX(mVsEff->width() / 2);
    mVsEff->setPivotY(mVsEff->height() / 2);
    mVsEff->setPosition(cx, VS_Y);
    mVsEff->setTouchable(false);
    addChild(mVsEff);

    mTitleBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "titleBg0000"));
    mTitleBg->setPosition(cx - mTitleBg->width() / 2, TITLE_Y);
    addChild(mTitleBg);
    mTitleTxt = std::make_shared<platform::TextField>(mTitleBg->width() - 20, mTitleBg->height(), "",
                                                      readyFont(), 22, 0xFFFFFF, true);
    mTitleTxt->setAutoScale(true);
    mTitleTxt->setPosition(cx - mTitleTxt->width() / 2, TITLE_Y);
    mTitleTxt->setTouchable(false);
    addChild(mTitleTxt);

    mMyDuziSp = std::make_shared<platform::Sprite>();
    addChild(mMyDuziSp);
    mMyInfo = std::make_shared<platform::Sprite>();
    addChild(mMyInfo);
    mEnLayer = std::make_shared<platform::Sprite>();
    addChild(mEnLayer);
    mEnDuziSp = std::make_shared<platform::Sprite>();
    // The enemy fighters sit inside mEnLayer and are added before its plate, so they move together
    // with the plate and stand behind it.
    mEnLayer->addChild(mEnDuziSp);
    buildSide(true);
    buildSide(false);

    mMenuLayer = std::make_shared<platform::Sprite>();
    addChild(mMenuLayer);
    buildMenu();

    mVsTxt = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "vsTxt"), 30);
    mVsTxt->setPivotX(mVsTxt->width() / 2);
    mVsTxt->setPivotY(mVsTxt->height() / 2);
    mVsTxt->setPosition(cx, VS_Y);
    mVsTxt->setTouchable(false);
    addChild(mVsTxt);

    // Last child, so it darkens everything beneath; it takes no touches, so the buttons stay
    // usable during the fade.
    mCover = std::make_shared<platform::Quad>(StageMetrics::STAGE_WIDTH(), STAGE_HEIGHT, 0x000000);
    mCover->setTouchable(false);
    addChild(mCover);

    setVisible(false);
}

ArenaReadyInter::~ArenaReadyInter() {
    destroy();
}

void ArenaReadyInter::buildSide(bool mine) {
    const auto atlas = Assets::getArena();
    platform::Sprite& layer = mine ? *mMyInfo : *mEnLayer;
    // The enemy plate mirrors the player's: with a margin of 10 and a width of 380 the left edges
    // are at 10 and 800 - 10 - 380 = 410, each shifted by the stage fix.
    const double plateX = (mine ? PLATE_MARGIN : BASE_WIDTH - PLATE_MARGIN - PLATE_WIDTH) + readyFix();

    auto plate = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "readyStatusBg", 2));
    plate->setPosition(plateX, PLATE_Y);
    plate->setTouchable(false);
    layer.addChild(plate);

    auto tier =
        std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "tierMarkS", ArenaMgr::TIER_MAX + 1));
    tier->setPosition(plateX + TIER_X, PLATE_Y + TIER_Y);
    tier->setTouchable(false);
    layer.addChild(tier);

    auto nick =
        std::make_shared<platform::TextField>(NICK_WIDTH, NICK_HEIGHT, "", readyFont(), 18, 0xFFFFFF, true);
    nick->setIsHtml(true);
    nick->setAutoScale(true);
    nick->setHAlign(platform::HAlign::LEFT);
    nick->setPosition(plateX + NICK_X, PLATE_Y + NICK_Y);
    nick->setTouchable(false);
    layer.addChild(nick);

    auto front = std::make_shared<ReadyDuziStatus>();
    auto rear = std::make_shared<ReadyDuziStatus>();
    layer.addChild(rear);
    layer.addChild(front);

    if (mine) {
        mMyPlate = plate;
        mMyTierMark = tier;
        mMyNickTxt = nick;
        mMyDuziStatsB = front;
        mMyDuziStatsT = rear;
    } else {
        mEnPlate = plate;
        mEnTierMark = tier;
        mEnNickTxt = nick;
        mEnDuziStatsB = front;
        mEnDuziStatsT = rear;
    }
}

void ArenaReadyInter::buildMenu() {
    const auto atlas = Assets::getArena();
    const double f = readyFix();

    mBuffBox = std::make_shared<platform::Image>(Assets::getFrame(atlas, "buffShopBg0000"));
    mBuffBox->setPosition(BUFF_BOX_X + f, BUFF_BOX_Y);
    mMenuLayer->addChild(mBuffBox);
    const char* title = readyText("buffTitleTxt0000", "buffTitleTxt0002", "buffTitleTxt0001");
    mBuffTitle = std::make_shared<platform::Image>(Assets::getFrame(atlas, title));
    mBuffTitle->setPosition(BUFF_BOX_X + f + mBuffBox->width() / 2 - mBuffTitle->width() / 2, BUFF_TITLE_Y);
    mBuffTitle->setTouchable(false);
    mMenuLayer->addChild(mBuffTitle);

    // The type is also the index into mBuffBtns, which has three places, so SHOP_BUFF_NUM must not
    // exceed 3.
    for (int type = 0; type < BuffMgr::SHOP_BUFF_NUM; ++type) {
        auto btn = std::make_shared<ReadyDuziBuffIcon>(type);
        btn->setPosition(BUFF_BTN_X + f + BUFF_BTN_STEP * type, BUFF_BTN_Y);
        mMenuLayer->addChild(btn);
        mBuffBtns[static_cast<std::size_t>(type)] = btn;
    }

    mFreeBuffBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "freeBuffBtn0000"), "",
                                                      Assets::getFrame(atlas, "freeBuffBtn0001"));
    mFreeBuffBtn->setPosition(FREE_BTN_X + f, FREE_BTN_Y);
    mFreeBuffTxt = std::make_shared<platform::TextField>(
        mFreeBuffBtn->upState()->width() - 8, mFreeBuffBtn->upState()->height(),
        readyText("무료 버프", "無料バフ", "Free buff"), readyFont(), 16, 0xFFFFFF, true);
    mFreeBuffTxt->setAutoScale(true);
    mFreeBuffTxt->setX(4);
    mFreeBuffTxt->setTouchable(false);
    mFreeBuffBtn->overlay().addChild(mFreeBuffTxt);
    mMenuLayer->addChild(mFreeBuffBtn);

    // Kept with the stage fix included, because updateBuffBtn moves the text between this place
    // and one 60 further left.
    mDescX = DESC_X + f;
    mBuffDescTxt =
        std::make_shared<platform::TextField>(DESC_WIDTH, DESC_HEIGHT, "", readyFont(), 13, 0xFFFFFF);
    mBuffDescTxt->setAutoScale(true);
    mBuffDescTxt->setHAlign(platform::HAlign::LEFT);
    mBuffDescTxt->setPosition(mDescX, DESC_Y);
    mBuffDescTxt->setTouchable(false);
    mMenuLayer->addChild(mBuffDescTxt);

    mBattleBtn = std::make_shared<ArenaArrowBtn>("");
    mBattleBtn->setPosition(BATTLE_BTN_X + f, BATTLE_BTN_Y);
    mMenuLayer->addChild(mBattleBtn);

    mBackBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "xBtn0000"), "",
                                                  Assets::getFrame(atlas, "xBtn0001"));
    mBackBtn->setPosition(StageMetrics::STAGE_WIDTH() - mBackBtn->upState()->width() - BACK_BTN_MARGIN,
                          BACK_BTN_MARGIN);
    mMenuLayer->addChild(mBackBtn);
}

// ---- opening ----

void ArenaReadyInter::init() {
    if (mDestroyed) return;
    // Tweens left from an earlier opening would go on changing the layers that are placed afresh
    // below.
    stopSchedules();
    mAwaitingReply = false;
    mCover->setAlpha(1);
    platform::Tween::to(mCover.get(), COVER_FADE, {{"alpha", 0}}, {.owner = this});
    mArena.visibleBattleScreen(false);
    openLoading();

    mVsEff->setVisible(false);
    mVsTxt->setVisible(false);
    mVsTxt->stop();
    const ArenaMgr& state = ArenaMgr::getInstance();
    // Read once for this opening: layOutMine, onBattle and onBack all choose by this flag, so it
    // must be set before the layout.
    mArenaBattle = state.getBType() != ArenaMgr::BTYPE_1ON1;
    mTitleTxt->setText(state.getTitleTxt());

    BuffMgr::getInstance().initShopBuff();
    updateBuffBtn();
    // Takes off the fighters of an earlier opening first; otherwise layOutMine would add to the
    // old lists.
    detachActors();
    layOutMine();
    // The enemy side shows only once it is revealed.
    mEnDuziStatsB->setVisible(false);
    mEnDuziStatsT->setVisible(false);
    mEnTierMark->setVisible(false);
    mEnNickTxt->setVisible(false);

    mMenuLayer->setX(0);
    // Offsets the whole enemy side: its plate at 410 plus the fix lands at 1010 plus the fix,
    // beyond the 800-wide layout.
    mEnLayer->setX(EN_LAYER_OUT_X);
    armButtons();
    SoundMgr& sound = SoundMgr::getInstance();
    sound.stopMusic();
    sound.playMusic(SoundMgr::BGM_VS);
    mPhase = Phase::OPEN;
    setVisible(true);
}

void ArenaReadyInter::openLoading() {
    mLoadingAni = AniMgr::getInstance().getInter("LoadingBg");
    if (!mLoadingAni) return;
    // The skeleton is borrowed from the cache, so its pose is reset before the looping animation
    // starts.
    mLoadingAni->skeleton().setToSetupPose();
    // Index 1 is directly above the background and below everything else.
    addChildAt(mLoadingAni, 1);
    mLoadingAni->setPosition(StageMetrics::STAGE_CENTER_X(), LOADING_Y);
    mLoadingAni->setTouchable(false);
    platform::Juggler::defaultJuggler().addUnique(mLoadingAni);
    mLoadingAni->state().setAnimationByName(0, "play_01", true);
}

// Sets up a borrowed fighter and records it so that detachActors can find it later. Without an
// actor it returns null and records nothing. Player fighters get direction 1 and enemy ones -1;
// pos.x counts from the stage centre, so MY_DUZI_BOT_POS stands 350 to the left of it.
std::shared_ptr<DuziAni> ArenaReadyInter::placeDuzi(bool mine, const std::shared_ptr<DuziAni>& actor,
                                                    platform::Point pos, bool front,
                                                    const std::shared_ptr<ArenaDuziData>& record) {
    if (!actor) return nullptr;
    actor->setDir(mine ? 1 : -1);
    actor->init(DuziAni::ARENA_STATUS_NONE, record);
    actor->setNscale(front ? FRONT_SCALE : REAR_SCALE);
    actor->setBrightnese(front ? 1 : REAR_BRIGHTNESS);
    actor->setPosition(StageMetrics::STAGE_CENTER_X() + pos.x, pos.y);
    platform::Sprite& layer = mine ? *mMyDuziSp : *mEnDuziSp;
    // A rear partner stands behind the front fighter.
    if (front)
        layer.addChild(actor);
    else
        layer.addChildAt(actor, 0);
    (mine ? mVMyDuzi : mVEnDuzi).push_back(actor);
    return actor;
}

// A stage battle shows one fighter with its caption in the middle of the plate, at 10 + 190 = 200.
// An arena battle shows two, with the front caption at 10 + 107 = 117 and the rear one at 10 + 293
// = 303, all plus the fix. Both branches set visibility explicitly, since the previous opening may
// have been for the other type.
void ArenaReadyInter::layOutMine() {
    AniMgr& ani = AniMgr::getInstance();
    DuziMgr& duzi = DuziMgr::getInstance();
    const DataMgr& data = DataMgr::getInstance();
    const double f = readyFix();
    if (!mArenaBattle) {
        placeDuzi(true, ani.getNowDuzi(), MY_DUZI_CEN_POS, true, duzi.getMyDuziData());
        mMyDuziStatsB->init(duzi.getMyDuziData());
        mMyDuziStatsB->setPosition(PLATE_MARGIN + PLATE_WIDTH / 2 + f, CAPTION_ONE_Y);
        mMyDuziStatsB->setVisible(true);
        mMyDuziStatsT->setVisible(false);
        mMyPlate->setCurrentFrame(0);
        mMyTierMark->setVisible(false);
        mMyNickTxt->setVisible(false);
        mBattleBtn->setStr(readyText("전투 시작", "戦闘開始", "Start Battle"));
        mBattleBtn->setLowTxt("");
        return;
    }
    // The partner is placed first, so when both actors exist vMyDuzi holds it at index 0 and the
    // main fighter at 1.
    placeDuzi(true, ani.getMySubDuzi(), MY_DUZI_TOP_POS, false, duzi.getMySubDuziData());
    placeDuzi(true, ani.getNowDuzi(), MY_DUZI_BOT_POS, true, duzi.getMyDuziData());
    mMyDuziStatsT->init(duzi.getMySubDuziData());
    mMyDuziStatsT->setPosition(PLATE_MARGIN + CAPTION_INNER_X + f, CAPTION_TWO_Y);
    mMyDuziStatsT->setVisible(true);
    mMyDuziStatsB->init(duzi.getMyDuziData());
    mMyDuziStatsB->setPosition(PLATE_MARGIN + CAPTION_OUTER_X + f, CAPTION_TWO_Y);
    mMyDuziStatsB->setVisible(true);
    mMyPlate->setCurrentFrame(1);
    // Tier and wins are the main dinobot's.
    mMyTierMark->setCurrentFrame(std::clamp(data.tier(), 0, ArenaMgr::TIER_MAX));
    mMyTierMark->setVisible(true);
    mMyNickTxt->setText(nickLine(SaveMgr::getInstance().getNick().value_or(""), data.win()));
    mMyNickTxt->setVisible(true);
    mBattleBtn->setStr(readyText("대전 상대 찾기", "対戦相手を見つける", "Search for opponents"));
    mBattleBtn->setLowTxt(streakLine(ArenaMgr::getInstance().winninNum()));
}

// ---- the buff offer ----

void ArenaReadyInter::updateBuffBtn() {
    for (const auto& btn : mBuffBtns) btn->init();
    // Judged only here: a video that becomes ready later waits for the next refresh.
    if (AdMgr::getInstance().hasVideoAd()) {
        mBuffDescTxt->setText(readyText("짧은 광고를 보고 무료 버프를 얻어보세요.",
                                        "短い広告を見て無料バフを獲得してみてください。",
                                        "Watch short ad and get your free buff."));
        // With the free button shown the text starts at 620; without it the text moves left to
        // 560, both plus the fix.
        mBuffDescTxt->setX(mDescX);
        mFreeBuffBtn->setVisible(true);
    } else {
        mBuffDescTxt->setText(readyText("전투에 도움을 주는 버프 구매가 가능합니다.",
                                        "戦闘に役立つバフ購入が可能です。",
                                        "You can purchase buff that help you during the battle."));
        mBuffDescTxt->setX(mDescX - DESC_SHIFT);
        mFreeBuffBtn->setVisible(false);
    }
}

// ---- the buttons ----

void ArenaReadyInter::armButtons() {
    // The flag pairs each add with one remove, so a repeated init adds nothing and a hide after
    // onBack removes nothing.
    if (mButtonsArmed) return;
    mButtonsArmed = true;
    mBackBtn->addEventListener(platform::Event::TRIGGERED, this, &ArenaReadyInter::onBack);
    mBattleBtn->addEventListener(platform::Event::TRIGGERED, this, &ArenaReadyInter::onBattle);
    mFreeBuffBtn->addEventListener(platform::Event::TRIGGERED, this, &ArenaReadyInter::onFreeBuff);
}

void ArenaReadyInter::disarmButtons() {
    if (!mButtonsArmed) return;
    mButtonsArmed = false;
    mBackBtn->removeEventListener(platform::Event::TRIGGERED, this, &ArenaReadyInter::onBack);
    mBattleBtn->removeEventListener(platform::Event::TRIGGERED, this, &ArenaReadyInter::onBattle);
    mFreeBuffBtn->removeEventListener(platform::Event::TRIGGERED, this, &ArenaReadyInter::onFreeBuff);
}

void ArenaReadyInter::disarmBuffs() {
    for (const auto& btn : mBuffBtns)
        if (btn) btn->destroy();
}

// Three outcomes: an arena battle sends a search, a stage battle with a positive buff sum sends a
// purchase, and a stage battle with nothing to pay goes on at once. For the first two
// mAwaitingReply is set before the request, so a reply arriving during the call would already find
// it set.
void ArenaReadyInter::onBattle(platform::Event&) {
    if (!isOpen()) return;
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_START);
    ConnectMgr& connect = ConnectMgr::getInstance();
    if (mArenaBattle) {
        mAwaitingReply = true;
        connect.searchArenaData();
        return;
    }
    // Free buffs are never charged: with none chosen nothing is sent.
    if (BuffMgr::getInstance().getShopBuffCach() > 0) {
        mAwaitingReply = true;
        connect.buyStageBuff();
        return;
    }
    readyBattle();
}

void ArenaReadyInter::onBack(platform::Event&) {
    if (!isOpen()) return;
    // Listeners and phase change before the event goes out, so whoever handles it finds this
    // screen already closed to presses. An arena battle leaves by arenaToGame, a stage battle by
    // arenaToStage.
    disarmButtons();
    disarmBuffs();
    mAwaitingReply = false;
    mPhase = Phase::LEAVING;
    NavigationEvent event = NavigationEvent::changeScreen(mArenaBattle ? "arenaToGame" : "arenaToStage");
    dispatchEvent(event);
}

void ArenaReadyInter::onFreeBuff(platform::Event&) {
    if (!isOpen()) return;
    PopMsg::getInstance().init("ready_video_buff");
}

// ---- closing ----

void ArenaReadyInter::stopSchedules() {
    // Kills by owner and then by target: the first catches what was started in this screen's name,
    // the second any tween on these five parts that carries no such owner.
    platform::Tween::killOwnedBy(this);
    for (platform::DisplayObject* tweened : std::initializer_list<platform::DisplayObject*>{
             mCover.get(), mMenuLayer.get(), mEnLayer.get(), mVsEff.get(), mVsTxt.get()})
        platform::Tween::killTweensOf(tweened);
}

// The parent check matters because a borrowed actor may have been placed elsewhere since, and
// removing it then would take it from its new place. The lists are cleared either way.
void ArenaReadyInter::detachActors() {
    // The actors belong to the animation cache: they are only taken off this screen.
    for (const auto& actor : mVMyDuzi)
        if (actor->parent() == mMyDuziSp.get()) actor->removeFromParent();
    for (const auto& actor : mVEnDuzi)
        if (actor->parent() == mEnDuziSp.get()) actor->removeFromParent();
    mVMyDuzi.clear();
    mVEnDuzi.clear();
}

// Closes the screen but keeps its parts for another init. Tweens, listeners and the clip's place
// in the juggler go first; the battle world, which init had hidden, is shown again at the end.
void ArenaReadyInter::hide() {
    if (mDestroyed) return;
    stopSchedules();
    disarmButtons();
    disarmBuffs();
    mAwaitingReply = false;
    platform::Juggler::defaultJuggler().remove(mVsTxt.get());
    mVsTxt->stop();
    if (mLoadingAni) {
        platform::Juggler::defaultJuggler().remove(mLoadingAni.get());
        mLoadingAni->removeFromParent();
        mLoadingAni.reset();
    }
    detachActors();
    mPhase = Phase::HIDDEN;
    setVisible(false);
    mArena.visibleBattleScreen(true);
}

void ArenaReadyInter::destroy() {
    if (mDestroyed) return;
    // Set before the clean-up, so the destructor's call after an explicit destroy returns at once,
    // as do later calls of init and hide.
    mDestroyed = true;
    stopSchedules();
    disarmButtons();
    disarmBuffs();
    mAwaitingReply = false;
    mPhase = Phase::HIDDEN;
    platform::Juggler::defaultJuggler().remove(mVsTxt.get());
    if (mLoadingAni) {
        platform::Juggler::defaultJuggler().remove(mLoadingAni.get());
        mLoadingAni->removeFromParent();
        mLoadingAni.reset();
    }
    detachActors();
    for (const auto& caption : {mMyDuziStatsB, mMyDuziStatsT, mEnDuziStatsB, mEnDuziStatsT})
        if (caption) caption->destroy();
    if (mBattleBtn) mBattleBtn->destroy();
    setVisible(false);
    // Must follow the detaching above: by now the borrowed fighters and skeleton are off the
    // screen, so the removal reaches only its own parts.
    removeChildren(0, -1, true);
}
