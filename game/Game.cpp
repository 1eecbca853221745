/*
 * Builds the root of the display tree, with its screens, popups, message layers and busy mark, and
 * runs the changes between screens. A change travels as an id such as "gameToStage" through
 * requestChange, startChange, disposeScreen and enterTarget, and ends when the overlay is hidden;
 * mPhase records how far it has come, and requests arriving meanwhile wait in mWaiting. The
 * SCREENS and POPUPS tables hold what differs between screens and popups, so the methods only look
 * up a row. Managers get pointers to the root and its children, so unhookManagers has to take them
 * back before the root goes. initScreens must run before init and before the calls that use the
 * screens.
 */
#include "Game.hpp"

#include <array>
#include <cctype>
#include <string_view>

#include "Assets.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "manager/AdMgr.hpp"
#include "manager/HouseAdMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "objects/CenterTxt.hpp"
#include "objects/InterBg.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "platform/display/Stage.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"
#include "screens/InSelect.hpp"
#include "screens/InSelectSub.hpp"
#include "screens/InStage.hpp"
#include "screens/Intro.hpp"
#include "ui/InterLoading.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopHelp.hpp"
#include "ui/PopImgNotice.hpp"
#include "ui/PopMail.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopQuest.hpp"
#include "ui/PopRank.hpp"
#include "ui/PopReward.hpp"
#include "ui/PopSetup.hpp"
#include "ui/PopVip.hpp"
#include "ui/TopInter.hpp"
#include "ui/TopMsgBar.hpp"
#include "ui/TutorialTalk.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

using platform::Tween;

namespace {

// Added to the id of a change that was parked for an interstitial, so that its second run is not
// held up by another one.
constexpr std::string_view NO_AD = "NoAd";
constexpr std::uint32_t MK_TEXT_COLOR = 0x00EBF6;

struct Route {
    std::string source;
    std::string target;
};

// The id holds "To" once: source + "To" + target.
Route split(const std::string& id) {
    const auto at = id.find("To");
    if (at == std::string::npos) return {id, ""};
    return {id.substr(0, at), id.substr(at + 2)};
}

bool endsWithNoAd(const std::string& text) {
    // The length is tested first, because for a shorter text the subtraction would wrap round and
    // compare would throw.
    return text.size() >= NO_AD.size() && text.compare(text.size() - NO_AD.size(), NO_AD.size(), NO_AD) == 0;
}

std::string withoutNoAd(const std::string& text) {
    return endsWithNoAd(text) ? text.substr(0, text.size() - NO_AD.size()) : text;
}

// The screen name a source stands for: "selectSub" is the screen "SelectSub".
std::string screenOfSource(const std::string& source) {
    if (source.empty()) return source;
    std::string name = source;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // before the call.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void freeGroups(const std::array<std::string_view, 3>& groups) {
    // Rows with fewer than three groups leave the other places blank, so blanks are skipped.
    for (std::string_view group : groups)
        if (!group.empty()) Assets::removeTextureAtlas(std::string(group));
}

// Turns an accessor of Game into a plain function with one common signature, so that the tables
// below can store it as a pointer. The accessor is called at use, not when the table is built,
// since no screens exist then.
template <auto Screen>
platform::DisplayObjectPtr objectOf(const Game& game) {
    return (game.*Screen)();
}

template <auto Screen>
void initializeOf(Game& game) {
    (game.*Screen)()->initialize();
}

template <auto Screen>
void disposeOf(Game& game) {
    (game.*Screen)()->disposeTemporarily();
}

// The base screen takes its side popups and the top bar with it.
void leaveBase(Game& game) {
    game.popSetup()->destroy();
    game.popRank()->destroy();
    game.popVip()->destroy();
    game.popMail()->destroy();
    game.popQuest()->destroy();
    game.inGame()->disposeTemporarily();
    game.topInter()->hide(false);
}

using SkeletonSet = void (AniMgr::*)();

// One screen and all that the change machinery needs to know of it. A new screen needs a row here,
// or enterTarget finds no target for it and disposeScreen frees nothing when it is left.
struct ScreenRow {
    std::string_view source;  // how an id leaving it starts; also its key for getScreen
    std::string_view target;  // how an id entering it ends; also the name getNowScreen gives
    platform::DisplayObjectPtr (*object)(const Game&);
    void (*enter)(Game&);
    void (*leave)(Game&);
    std::array<std::string_view, 3> groups = {};  // atlas groups freed once it is left
    std::array<SkeletonSet, 2> skeletons = {};    // skeleton sets freed once it is left
    bool adBefore = false;                        // a change to it may first show an interstitial
    bool rootHidesOverlay = false;                // it draws at once and never calls hideInterload
    bool byKey = false;                           // getScreen gives it
    std::string_view toIntro = {};                // the change back to the title from it; none if ""
};

// Both selection screens draw from the one "select" group.
const std::array SCREENS{
    ScreenRow{.source = "intro",
              .target = "Intro",
              .object = objectOf<&Game::intro>,
              .enter = initializeOf<&Game::intro>,
              .leave = disposeOf<&Game::intro>,
              .groups = {"intro", "intro2"},
              .rootHidesOverlay = true},
    ScreenRow{.source = "select",
              .target = "Select",
              .object = objectOf<&Game::inSelect>,
              .enter = initializeOf<&Game::inSelect>,
              .leave = disposeOf<&Game::inSelect>,
              .groups = {"select"},
              .adBefore = true,
              .byKey = true},
    ScreenRow{.source = "selectSub",
              .target = "SelectSub",
              .object = objectOf<&Game::inSelectSub>,
              .enter = initializeOf<&Game::inSelectSub>,
              .leave = disposeOf<&Game::inSelectSub>,
              .groups = {"select"},
              .adBefore = true,
              .byKey = true},
    ScreenRow{.source = "game",
              .target = "Game",
              .object = objectOf<&Game::inGame>,
              .enter = initializeOf<&Game::inGame>,
              .leave = leaveBase,
              .groups = {"game", "eqp", "shop"},
              .skeletons = {&AniMgr::destroyBoxAni},
              .adBefore = true,
              .byKey = true,
              .toIntro = "gameToIntro"},
    ScreenRow{.source = "stage",
              .target = "Stage",
              .object = objectOf<&Game::inStage>,
              .enter = initializeOf<&Game::inStage>,
              .leave = disposeOf<&Game::inStage>,
              .groups = {"stage", "stage2"},
              .adBefore = true},
    ScreenRow{.source = "arena",
              .target = "Arena",
              .object = objectOf<&Game::inArena>,
              .enter = initializeOf<&Game::inArena>,
              .leave = disposeOf<&Game::inArena>,
              .groups = {"arena", "arena2"},
              .skeletons = {&AniMgr::destroyBattleAni, &AniMgr::destroyPowerShootAni},
              .byKey = true,
              .toIntro = "arenaToIntro"},
};

// Expects the first half of a change id, spelled as in the table with a small first letter; null
// means that no screen is left.
const ScreenRow* bySource(std::string_view source) {
    for (const ScreenRow& row : SCREENS)
        if (row.source == source) return &row;
    return nullptr;
}

// Matches the whole name, so a target that still ends in "NoAd" finds nothing. startChange depends
// on this to pass a resumed change by the ad gate, while enterTarget strips the suffix first.
const ScreenRow* byTarget(std::string_view target) {
    for (const ScreenRow& row : SCREENS)
        if (row.target == target) return &row;
    return nullptr;
}

constexpr std::string_view TOP_MSG_KEY = "topMsg";

// The popups by key: how each opens without values (none for those that cannot), and what
// getCustomPopup gives for the key (none where it gives nothing).
struct PopupRow {
    std::string_view key;
    // Null opens nothing: "top" and "talk" have rows only so that getCustomPopup can find their
    // objects.
    void (*open)(Game&);
    platform::DisplayObjectPtr (*object)(const Game&);
    bool needsValues = false;  // opens only through its typed call
};

const std::array POPUPS{
    PopupRow{"setup", [](Game& g) { g.popSetup()->init(); }, objectOf<&Game::popSetup>},
    PopupRow{"rank", [](Game& g) { g.popRank()->init(); }, objectOf<&Game::popRank>},
    PopupRow{"vip", [](Game& g) { g.popVip()->init(); }, objectOf<&Game::popVip>},
    PopupRow{"help", [](Game& g) { g.showHelp(""); }, nullptr},
    PopupRow{"quest", [](Game& g) { g.popQuest()->init(); }, objectOf<&Game::popQuest>},
    PopupRow{"mail", [](Game& g) { g.popMail()->init(); }, objectOf<&Game::popMail>},
    PopupRow{"top", nullptr, objectOf<&Game::topInter>},
    PopupRow{"talk", nullptr, objectOf<&Game::talkPopup>},
    PopupRow{TOP_MSG_KEY, nullptr, nullptr, true},
    PopupRow{"attend", nullptr, nullptr, true},
    PopupRow{"notice_img_data", nullptr, nullptr, true},
};

}  // namespace

Game::Game() {
    // The screens wait for the stage, because their layout needs the stage width.
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &Game::onAddedToStage);
}

Game::~Game() {
    // Runs again after dispose, or for the first time if dispose was never called. The test on the
    // client's view keeps a repeat call from touching hooks that now belong to another root.
    unhookManagers();
}

void Game::dispose() {
    // The delayed steps of a screen change capture this and name the root as owner, so they must
    // be dropped before it goes.
    Tween::killOwnedBy(this);
    unhookManagers();
    // The message box is the run's one box, not the root's to free.
    if (mMsgBoxLayer) mMsgBoxLayer->removeChildren();
    // Nor is the house-ad banner.
    setHouseAdBanner(nullptr);
    platform::Sprite::dispose();
}

void Game::unhookManagers() {
    // The managers outlive the root; they must not call into it after this.
    if (ConnectMgr::hasInstance() && ConnectMgr::getInstance().view() == this) {
        ConnectMgr& net = ConnectMgr::getInstance();
        net.setView(nullptr);
        net.setQuestRoot(nullptr);
        net.removeListener<StartUpListener>(this);
        net.removeListener<StartUpListener>(mIntro.get());
        net.removeListener<PurchaseListener>(mInGame.get());
        net.removeListener<SelectListener>(mInSelect.get());
        net.removeListener<SelectListener>(mInSelectSub.get());
        net.removeListener<BattleListener>(mInArena.get());
        net.removeListener<PopupListener>(this);
        net.removeListener<PopupListener>(mPopMail.get());
        net.removeListener<PopupListener>(mPopQuest.get());
    }
    // A reply still in flight may reach the quest engine after this.
    if (QuestMgr::hasInstance()) QuestMgr::getInstance().forgetRoot(this);
    if (AdMgr::hasInstance()) AdMgr::getInstance().forgetGame(this);
    // The hooks below are set while the screens are built, so a root that never got that far has
    // none of them to take back.
    if (!mBuilt) return;
    if (DuziMgr::hasInstance()) DuziMgr::getInstance().setGame(nullptr);
    if (RankMgr::hasInstance()) RankMgr::getInstance().init(nullptr);
    if (DataMgr::hasInstance()) DataMgr::getInstance().setTopBar(nullptr);
}

void Game::onAddedToStage(platform::Event&) {
    // Being added to a stage again must not repeat the set-up. The width is stored before
    // initScreens, which reads the centre from it.
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &Game::onAddedToStage);
    if (platform::Stage* s = stage()) StageMetrics::setStageWidth(s->stageWidth());
    initScreens();
}

void Game::initScreens() {
    // Makes a second call harmless, whether it comes from the stage event or directly.
    if (mBuilt) return;
    mBuilt = true;
    addEventListener(NavigationEvent::CHANGE_SCREEN, this, &Game::onChangeScreen);

    const double centreX = StageMetrics::STAGE_CENTER_X();
    const auto popupAtlas = Assets::getPopupCommon();

    // Bottom to top.
    mInArena = std::make_shared<InArena>(*this);
    addChild(mInArena);
    mInGame = std::make_shared<InGame>(*this);
    addChild(mInGame);
    mInSelect = std::make_shared<InSelect>(*this);
    addChild(mInSelect);
    mInSelectSub = std::make_shared<InSelectSub>(*this);
    addChild(mInSelectSub);
    mInStage = std::make_shared<InStage>(*this);
    addChild(mInStage);
    mIntro = std::make_shared<Intro>(*this);
    addChild(mIntro);

    mPopSetup = std::make_shared<PopSetup>(*this);
    addChild(mPopSetup);
    mPopRank = std::make_shared<PopRank>(*this);
    addChild(mPopRank);
    mPopVip = std::make_shared<PopVip>(*this);
    addChild(mPopVip);
    mPopHelp = std::make_shared<PopHelp>(*this);
    addChild(mPopHelp);
    // Takes the base screen by reference, so mInGame has to exist already.
    mTopInter = std::make_shared<TopInter>(*this, *mInGame);
    addChild(mTopInter);
    mPopQuest = std::make_shared<PopQuest>(*this);
    addChild(mPopQuest);
    mPopMail = std::make_shared<PopMail>(*this);
    addChild(mPopMail);
    mPopReward = std::make_shared<PopReward>(*this);
    mPopReward->setPosition(centreX, 240);
    addChild(mPopReward);
    mPopAttend = std::make_shared<PopAttend>(*this);
    addChild(mPopAttend);

    // The one message box, held in its place in the stacking order.
    mMsgBoxLayer = std::make_shared<platform::Sprite>();
    mMsgBoxLayer->setName("msgBoxLayer");
    addChild(mMsgBoxLayer);
    setMessageBox(PopMsg::instancePtr());
    // Passes raw pointers, so the call has to wait until the reward popup as well as the two
    // screens have been made.
    PopMsg::getInstance().setGame(this, mInGame.get(), mInArena.get(), mPopReward.get());

    mPopImgNotice = std::make_shared<PopImgNotice>(*this, Assets::getFrame(popupAtlas, "xBtnS0000"), "",
                                                   SoundMgr::SOUND_CLICK_S);
    mPopImgNotice->setPosition(centreX, 240);
    addChild(mPopImgNotice);
    mCenterTxt = std::make_shared<CenterTxt>();
    mCenterTxt->setPosition(centreX, 240);
    addChild(mCenterTxt);

    // The busy mark's dim layer is all but clear, yet it takes every touch below it.
    mMkDim = std::make_shared<platform::Quad>(1800, 960, 0x000000);
    // Covers x from -900 to 900 and y from -480 to 480.
    mMkDim->setPosition(-900, -480);
    mMkDim->setAlpha(0.1);
    mMkDim->setVisible(false);
    addChild(mMkDim);

    mInterBg = std::make_shared<InterBg>();
    addChild(mInterBg);
    mInterLoading = std::make_shared<InterLoading>(*this);
    addChild(mInterLoading);

    mMkSpinner = std::make_shared<platform::Image>(Assets::getFrame(popupAtlas, "loadingArrow0000"));
    // The pivot goes to the middle of the picture, so that onMkFrame turns it on the spot and the
    // position below is its centre.
    mMkSpinner->setPivotX(mMkSpinner->imageWidth() * 0.5);
    mMkSpinner->setPivotY(mMkSpinner->imageHeight() * 0.5);
    mMkSpinner->setPosition(centreX, 240);
    mMkSpinner->setTouchable(false);
    mMkSpinner->setVisible(false);
    addChild(mMkSpinner);

    mMkText = std::make_shared<platform::TextField>(
        60, 20, "", Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 16, MK_TEXT_COLOR, true);
    // The field is 60 by 20, so half of each is taken off to centre it on the spinner.
    mMkText->setPosition(centreX - 30, 240 - 10);
    mMkText->setAutoScale(true);
    mMkText->setTouchable(false);
    mMkText->setVisible(false);
    addChild(mMkText);

    mTopMsgBar = std::make_shared<TopMsgBar>(*this);
    mTopMsgBar->setTouchable(false);
    addChild(mTopMsgBar);
    // The house-ad banner lies above everything, the busy mark included.
    setHouseAdBanner(HouseAdMgr::instancePtr());

    RankMgr::getInstance().init(mPopRank.get());
    // The stored function captures this; unhookManagers replaces it with null before the root
    // goes.
    DuziMgr::getInstance().setGame([this](const std::string& key, const std::vector<std::string>& message) {
        showCustomPopup(key, message);
    });
    // A new opponent pair frees the cached foes that no longer fight.
    DuziMgr::getInstance().setEnDuziCacheHook([](const std::string& code0, const std::string& code1) {
        AniMgr::getInstance().chkRemoveEnDuzi(code0, code1);
    });
}

// ---- start-up ----

void Game::init() {
    // Needs the screens and the top bar, so the root must have been through initScreens.
    mIntro->initialize();
    DataMgr::getInstance().init(mTopInter.get());
    EqpMgr::getInstance().init();
    DuziMgr::getInstance().init();
    ArenaMgr::getInstance().initTipMsg();
    // The stage map's locks ask for the first clear waiting for its unlock animation.
    DataMgr::getInstance().setStageAniSource([] {
        // Asked each time the map needs it; while there is no ArenaMgr yet, the answer is a
        // default StageAni, and none is created for the question.
        if (!ArenaMgr::hasInstance()) return DataMgr::StageAni{};
        const ArenaMgr& arena = ArenaMgr::getInstance();
        return DataMgr::StageAni{arena.stageAniBg(), arena.stageAniDifficulty()};
    });
}

void Game::setMain(Main* main) {
    // Stored before hookConnect, since the reply handled by versionChecked passes mMain on to the
    // ad manager.
    mMain = main;
    if (mIntro) mIntro->setMain(main);
    hookConnect();
}

// Each listener added here has its removal in unhookManagers; a new one has to be added in both
// places, or the client would keep a pointer to a freed object.
void Game::hookConnect() {
    ConnectMgr& net = ConnectMgr::getInstance();
    // The server client may send from now on.
    net.start();
    net.setView(this);
    net.setQuestRoot(this);
    // The root first: the ad manager is set up before the title screen hears of the account.
    net.addListener<StartUpListener>(this);
    net.addListener<StartUpListener>(mIntro.get());
    net.addListener<PurchaseListener>(mInGame.get());
    net.addListener<SelectListener>(mInSelect.get());
    net.addListener<SelectListener>(mInSelectSub.get());
    net.addListener<BattleListener>(mInArena.get());
    net.addListener<PopupListener>(this);
    net.addListener<PopupListener>(mPopMail.get());
    net.addListener<PopupListener>(mPopQuest.get());
}

void Game::pauseGame() {
    SoundMgr::getInstance().pauseSound();
}

void Game::continueGame() {
    SoundMgr::getInstance().continueSound();
}

// ---- screen changes ----

void Game::onChangeScreen(platform::Event& event) {
    auto* navigation = dynamic_cast<NavigationEvent*>(&event);
    if (!navigation) {
        platform::Log::warn("Game: a \"changeScreen\" without navigation parameters is ignored");
        return;
    }
    requestChange(navigation->params());
}

void Game::requestChange(const ParamsPtr& params) {
    // Only the exact parked id gets through here. Other requests made while an ad is up join the
    // queue or are dropped as repeats.
    if (mPhase == Phase::PARKED && params->id == mTempChangeScreen) {
        // The parked change comes back after its interstitial.
        mPhase = Phase::IDLE;
        mRunning = nullptr;
        startChange(params);
        return;
    }
    if (mPhase != Phase::IDLE) {
        // Drops a second tap on the same button, for instance, which would otherwise queue the
        // same change twice.
        if (repeatsPending(params->id)) {
            platform::Log::info("Game: \"" + params->id + "\" is already under way; dropped");
            return;
        }
        mWaiting.push_back(params);
        return;
    }
    startChange(params);
}

// Compares without the suffix, so "gameToStage" counts as a repeat while "gameToStageNoAd" is
// running.
bool Game::repeatsPending(const std::string& id) const {
    const std::string change = withoutNoAd(id);
    if (mRunning && withoutNoAd(mRunning->id) == change) return true;
    for (const auto& waiting : mWaiting)
        if (withoutNoAd(waiting->id) == change) return true;
    return false;
}

void Game::startChange(const ParamsPtr& params) {
    mTempChangeScreen.clear();
    mRunning = params;
    // Without animation the target is entered at once: no overlay is started, no ad is asked for,
    // and disposeScreen does not run for the screen being left.
    if (!params->ani) {
        mPhase = Phase::TARGET;
        enterTarget(params);
        return;
    }
    const Route route = split(params->id);
    mInterLoading->init();
    // A resumed "gameToStageNoAd" has the target "StageNoAd", which finds no row, so the gate is
    // not asked a second time.
    const ScreenRow* entering = byTarget(route.target);
    if (entering && entering->adBefore && !DataMgr::getInstance().tuto() && mInterstitialGate) {
        // Parked before the ad is asked for, so that an ad failing at once, inside the gate,
        // can already ask for the resume; that resume is then taken here.
        mPhase = Phase::PARKED;
        mTempChangeScreen = params->id + std::string(NO_AD);
        mAskingGate = true;
        mResumeAsked = false;
        const bool shown = mInterstitialGate();
        mAskingGate = false;
        // With an ad up, the change stays parked until backChangeScreen sends its id again. If no
        // ad was shown, or the resume already came from inside the gate, it carries on below in
        // this same call.
        if (shown && !mResumeAsked) return;
        mTempChangeScreen.clear();
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_INTERLOAD);
    // The parameters are shared through a pointer, so whoever else holds them sees this change
    // too.
    params->ani = false;
    mPhase = Phase::CLEANUP;
    // The wait lets the overlay run before the old screen is taken down. Passing this as owner
    // lets dispose cancel the call.
    Tween::delayedCall(
        CLEANUP_DELAY, [this, params] { disposeScreen(params); }, this);
}

void Game::disposeScreen(const ParamsPtr& params) {
    if (const ScreenRow* left = bySource(split(params->id).source)) {
        // The screen is left before its atlas groups are disposed, so that it is not still on show
        // with freed pictures. For "gameToArena" that means leaveBase, then the groups "game",
        // "eqp" and "shop", then the box skeletons.
        left->leave(*this);
        freeGroups(left->groups);
        for (SkeletonSet skeletons : left->skeletons)
            if (skeletons) (AniMgr::getInstance().*skeletons)();
    }
    mPhase = Phase::TARGET;
    Tween::delayedCall(
        TARGET_DELAY, [this, params] { enterTarget(params); }, this);
}

void Game::enterTarget(const ParamsPtr& params) {
    const std::string target = withoutNoAd(split(params->id).target);
    const ScreenRow* entered = byTarget(target);
    if (!entered) {
        platform::Log::warn("Game: no screen for the change \"" + params->id + "\"");
        // Hiding the overlay and ending the change here keeps an unknown id from blocking the
        // screen and the queue.
        mInterLoading->hide();
        endChange();
        return;
    }
    mNowScreen = target;
    // The target calls hideInterload from its initialize once it has drawn, which ends the change.
    mPhase = Phase::DRAWING;
    entered->enter(*this);
    if (entered->rootHidesOverlay)
        Tween::delayedCall(
            INTRO_HIDE_DELAY, [this] { hideInterload(); }, this);
}

void Game::hideInterload() {
    // Until the target draws, the overlay stays up whoever asks.
    if (mPhase != Phase::IDLE && mPhase != Phase::DRAWING) return;
    mInterLoading->hide();
    if (mPhase == Phase::DRAWING) endChange();
}

void Game::endChange() {
    mPhase = Phase::IDLE;
    mRunning = nullptr;
    // The next change starts on the next frame, outside the target's own initialize.
    if (!mWaiting.empty())
        Tween::delayedCall(
            0, [this] { runWaiting(); }, this);
}

void Game::runWaiting() {
    // Starting a change normally moves the phase off IDLE and so ends the loop. The loop goes on
    // when a request is dropped or a change ends at once. If another change began before this
    // delayed call ran, nothing happens and the queue waits for its end.
    while (mPhase == Phase::IDLE && !mWaiting.empty()) {
        ParamsPtr next = mWaiting.front();
        mWaiting.pop_front();
        const std::string source = split(next->id).source;
        // With "Stage" on show, a waiting "gameToArena" is dropped: its source stands for "Game",
        // and running it would take down a screen that is already gone.
        if (screenOfSource(source) != mNowScreen) {
            platform::Log::info("Game: \"" + next->id + "\" no longer leaves the screen on show; dropped");
            continue;
        }
        startChange(next);
    }
}

void Game::setLoadingStr(const std::string& text) {
    mInterLoading->setLoadingStr(text);
}

std::vector<std::string> Game::waitingChanges() const {
    std::vector<std::string> ids;
    for (const auto& waiting : mWaiting) ids.push_back(waiting->id);
    return ids;
}

void Game::backChangeScreen() {
    // The id is empty unless a change is parked, so a late or repeated resume does nothing.
    if (mTempChangeScreen.empty()) return;
    // The gate has not returned yet, so the request is only noted; startChange sees the note and
    // carries on itself, without a nested change.
    if (mAskingGate) {
        mResumeAsked = true;
        return;
    }
    // Goes through the ordinary event, where requestChange recognises the parked id.
    NavigationEvent event = NavigationEvent::changeScreen(mTempChangeScreen);
    dispatchEvent(event);
}

void Game::gotoIntro() {
    const ScreenRow* row = byTarget(mNowScreen);
    // Rows without toIntro, such as "Stage", make this a no-op.
    if (!row || row->toIntro.empty()) return;
    NavigationEvent event = NavigationEvent::changeScreen(std::string(row->toIntro));
    dispatchEvent(event);
}

void Game::gotoMainMenu() {
    // Each popup is closed only if it is showing, and the base screen is switched to its main
    // interface only when it is the one on view.
    if (mPopSetup->visible()) mPopSetup->destroy();
    if (mPopRank->visible()) mPopRank->hide();
    if (mPopVip->visible()) mPopVip->destroy();
    if (mPopHelp->visible()) mPopHelp->destroy();
    if (mInGame->visible()) mInGame->setInterface(InGame::INTER_MAIN);
}

// ---- busy mark ----

void Game::showMk() {
    mMkSpinner->setVisible(true);
    mMkDim->setVisible(true);
    // Hides any text left from an earlier wait, so setMkStr has to be called after this to show a
    // text.
    mMkText->setVisible(false);
    addEventListener(platform::Event::ENTER_FRAME, this, &Game::onMkFrame);
}

void Game::hideMk() {
    mMkSpinner->setVisible(false);
    mMkDim->setVisible(false);
    mMkText->setVisible(false);
    // Stops the per-frame turning, so that an unseen spinner costs nothing.
    removeEventListener(platform::Event::ENTER_FRAME, this, &Game::onMkFrame);
}

void Game::setMkStr(const std::string& text) {
    mMkText->setText(text);
    mMkText->setVisible(true);
}

bool Game::isMkShown() const {
    // The dim layer is shown and hidden together with the spinner, so it stands for the whole
    // mark.
    return mMkDim->visible();
}

void Game::onMkFrame(platform::Event&) {
    // Adds a fixed step per frame, so the speed of the spin follows the frame rate.
    mMkSpinner->setRotation(mMkSpinner->rotation() + MK_SPIN_STEP);
}

// ---- popups and screens by key ----

void Game::showCustomPopup(const std::string& key) {
    for (const PopupRow& row : POPUPS) {
        if (row.key != key) continue;
        if (row.open) row.open(*this);
        // "attend", for example, has no opener here: the call warns and shows nothing, and
        // showAttend must be used with its values.
        if (row.needsValues) platform::Log::warn("Game: \"" + key + "\" needs the values it opens with");
        return;
    }
    // Other keys ("newgame", "list") open nothing.
}

void Game::showCustomPopup(const std::string& key, const std::vector<std::string>& message) {
    // The message is used for this key alone; for other keys it is dropped and the popup opens as
    // it would without values.
    if (key == TOP_MSG_KEY)
        showTopMsg(message);
    else
        showCustomPopup(key);
}

void Game::showHelp(const std::string& topic) {
    mPopHelp->init(topic);
}

void Game::showTopMsg(const std::vector<std::string>& notice) {
    mTopMsgBar->init(notice);
}

void Game::showAttend(const PopAttend::Args& args) {
    mPopAttend->init(args);
}

void Game::showNoticeImgData(const std::string& file, const std::string& link) {
    mPopImgNotice->initData(file, link);
    mPopImgNotice->init();
}

platform::DisplayObjectPtr Game::getCustomPopup(const std::string& key) const {
    for (const PopupRow& row : POPUPS)
        if (row.key == key && row.object) return row.object(*this);
    return nullptr;
}

platform::DisplayObjectPtr Game::getScreen(const std::string& key) const {
    const ScreenRow* row = bySource(key);
    // A row is not enough: "intro" and "stage" have one but are not marked byKey, so they give
    // null.
    return row && row->byKey ? row->object(*this) : nullptr;
}

void Game::showTopInter(bool animate, int mainType) {
    mTopInter->show(animate, mainType);
}

void Game::hideTopInter(bool animate) {
    mTopInter->hide(animate);
}

void Game::showCenterTxt(int frame) {
    mCenterTxt->init(frame);
}

// ---- the quest engine's needs ----

void Game::updateQuestNewMark() {
    mInGame->updateQuestNewMark();
}

void Game::showMessage(const std::string& id) {
    PopMsg::getInstance().init(id);
}

void Game::showMessage(const std::string& id, const std::string& data) {
    PopMsg::getInstance().init(id, data);
}

void Game::playSound(const std::string& id) {
    SoundMgr::getInstance().playSound(id);
}

// ---- what the server client's replies ask of the root ----

void Game::showReward(int icon, const std::string& text) {
    PopMsg::getInstance().showPopReward(icon, text, false, "");
}

void Game::versionChecked(const nlohmann::json& result) {
    // mMain is the pointer from setMain, which is stored before the client can send its reply
    // here.
    AdMgr::getInstance().init(result, mMain, this);
}

void Game::accountReset() {
    NavigationEvent event = NavigationEvent::changeScreen("gameToIntro");
    dispatchEvent(event);
}

void Game::showAttend(const CheckIn& checkIn) {
    // Filled by position, so the order must stay that of the fields of PopAttend::Args: days,
    // amounts, today, event.
    showAttend(PopAttend::Args{checkIn.days, checkIn.amounts, checkIn.today, checkIn.event});
}

void Game::showVipLevelUp() {
    showCenterTxt(CenterTxt::TXT_VIP_LEVELUP);
}

// ---- what later parts bring in ----

void Game::setMessageBox(platform::DisplayObjectPtr box) {
    // Only the layer's content changes, so a new box keeps the old one's place between the popups.
    // A null box leaves the layer empty.
    mMsgBoxLayer->removeChildren();
    if (!box) return;
    box->setPosition(StageMetrics::STAGE_CENTER_X(), 240);
    mMsgBoxLayer->addChild(box);
}

void Game::setHouseAdBanner(platform::DisplayObjectPtr banner) {
    // The root holds the banner weakly, so it may be gone already. The parent is checked because
    // the banner may have been moved elsewhere since, and must then be left there.
    if (auto old = mHouseAd.lock(); old && old->parent() == this) removeChild(old.get());
    mHouseAd = banner;
    if (banner) addChild(banner);
}

void Game::setTalkPopup(std::shared_ptr<TutorialTalk> talk) {
    // The old popup is taken out before its pointer is replaced, and only if the root is still its
    // parent. Null just removes it.
    if (mTalk && mTalk->parent() == this) removeChild(mTalk.get());
    mTalk = std::move(talk);
    if (mTalk) addChild(mTalk);
}
