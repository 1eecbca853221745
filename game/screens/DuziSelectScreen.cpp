/*
 * Builds, shows and tears down a screen on which one of eight dinobots is picked, leaving what
 * differs between screens to virtual hooks. Building is a chain of delayed calls that each add
 * some children; the last one sets `isDraw` and calls `initialize` again, which then takes the
 * show branch. Touches on icons and OK are passed to the hooks, while `selectDuzi` and
 * `updateDuziSlot` both end in `setDuziDesc`. The slot vectors share one index with the roster,
 * and `isDraw` keeps the public methods off them until they are filled.
 */
#include "screens/DuziSelectScreen.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "Game.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/CommonBtn.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/events/Touch.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/filters/DropShadowFilter.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "util/Lang.hpp"
#include "util/Markup.hpp"
#include "util/StageMetrics.hpp"

namespace {

// The x values of the grid, the panel and OK are given for the narrow stage; `WIDTH_FIX` is added
// where they are used. The y values are used as they stand.
constexpr double SELECT_STAGE_HEIGHT = 480;
constexpr double SELECT_GRID_LEFT = 24;
constexpr double SELECT_GRID_TOP = 78;
// Serves as both column and row distance: the fourth row starts at 78 + 3 * 88 = 342.
constexpr double SELECT_GRID_STEP = 88;
constexpr double SELECT_LOCK_OFFSET = 30;
constexpr double SELECT_FRAME_OFFSET = -1;
constexpr double SELECT_PANEL_X = 505;
constexpr double SELECT_NAME_Y = 112;
constexpr double SELECT_DESC_Y = 152;
constexpr double SELECT_TIER_Y = 222;
constexpr double SELECT_OK_X = 645;
constexpr double SELECT_OK_Y = 420;
constexpr double SELECT_BACKDROP_Y = 250;

std::string selectFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

// Puts the pivot in the middle so that x and y name the centre. The pivot is worked out once, from
// the size at the call, so a part that changes size later has to be centred again.
template <class T>
void centreSelectPart(T& object, double x, double y) {
    object.setPivotX(object.width() / 2);
    object.setPivotY(object.height() / 2);
    object.setX(x);
    object.setY(y);
}

std::string selectNum(long long value) {
    return std::to_string(value);
}

}  // namespace

// Stays hidden through the build steps; `show` makes it visible as its last act, so a half-built
// screen is not seen.
DuziSelectScreen::DuziSelectScreen(Game& game) : mGame(game) {
    setVisible(false);
}

DuziSelectScreen::~DuziSelectScreen() {
    // The pending build step captures `this`, so it must not outlive the screen.
    platform::Tween::killOwnedBy(this);
}

// Icons fill a column of four before starting the next. Index 5 gives column 5 / 4 = 1 and row 5 %
// 4 = 1, so x = 24 + 88 = 112 plus the wide stage's shift, and y = 78 + 88 = 166.
double DuziSelectScreen::iconX(int index) {
    return SELECT_GRID_LEFT + StageMetrics::WIDTH_FIX() + (index / 4) * SELECT_GRID_STEP;
}

double DuziSelectScreen::iconY(int index) {
    return SELECT_GRID_TOP + (index % 4) * SELECT_GRID_STEP;
}

// An index outside 0 to 7 gives null instead of reaching the roster, so callers test the result
// before using it.
std::shared_ptr<ArenaDuziData> DuziSelectScreen::recordOf(int index) {
    if (index < 0 || index >= SLOT_COUNT) return nullptr;
    return DuziMgr::getInstance().getMyDuziData(index);
}

// ---- building ----

void DuziSelectScreen::initialize() {
    // Reached twice on a fresh visit: first to start the build, then from the last build step to
    // show the result.
    if (isDraw) {
        show();
        return;
    }
    // A second call during the build is dropped. A second chain of steps would append every actor
    // and icon twice and break the shared index.
    if (mBuilding) return;
    mBuilding = true;
    drawStep(0);
}

// Runs one step and schedules the next. Step 0 runs at once inside `initialize`, and step 5, the
// last, comes after five delays of 0.1 s. It returns before the scheduling at the end, so
// `DRAW_STEPS` is not read past its sixth entry.
void DuziSelectScreen::drawStep(std::size_t step) {
    mGame.setLoadingStr(DRAW_STEPS[step]);
    switch (step) {
        case 0: {
            const auto atlas = Assets::getSelect();
            const double centreX = StageMetrics::STAGE_CENTER_X();
            auto bg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "selectBg0000"));
            bg->setScale(1.12);
            // The pivot comes from the texture's own size, which the scale set just before does
            // not enter.
            bg->setPivotX(bg->texture()->width() / 2);
            bg->setPivotY(bg->texture()->height() / 2);
            bg->setPosition(centreX, SELECT_STAGE_HEIGHT / 2);
            bg->setBlendMode(platform::BlendMode::NONE);
            bg->setTouchable(false);
            addChild(bg);
            auto bg2 = std::make_shared<platform::Image>(Assets::getFrame(atlas, "selectBg20000"));
            bg2->setScale(1.25);
            bg2->setPivotX(bg2->texture()->width() / 2);
            bg2->setPivotY(bg2->texture()->height() / 2);
            bg2->setPosition(centreX, SELECT_STAGE_HEIGHT / 2);
            bg2->setTouchable(false);
            addChild(bg2);
            // The actors are made two per step to spread the loading over several frames of the
            // build.
            drawActors(0, 1);
            break;
        }
        case 1:
            drawActors(2, 3);
            break;
        case 2:
            drawActors(4, 5);
            break;
        case 3:
            // The icons are added after the last actors, so they lie above them where both share
            // this container.
            drawActors(6, 7);
            drawSlots();
            drawSlotExtras();
            break;
        case 4:
            drawButtons();
            drawButtonExtras();
            break;
        default:
            drawTexts();
            // Both flags have to change before `initialize` is called: with `mBuilding` still set
            // it would return at once, and without `isDraw` it would not show.
            mBuilding = false;
            isDraw = true;
            initialize();
            return;
    }
    // The step number is captured by value, and `this` is given as owner so that `killOwnedBy` can
    // break the chain between two steps.
    platform::Tween::delayedCall(
        DRAW_STEP, [this, step] { drawStep(step + 1); }, this);
}

void DuziSelectScreen::drawActors(int first, int last) {
    for (int i = first; i <= last; ++i) {
        auto actor =
            AniMgr::getInstance().getMyDuzi(std::string(InGameConst::DUZI_TEAM[static_cast<size_t>(i)]));
        // A missing actor is stored as null too, so that position i in the vector remains dinobot
        // i; the loops over the actors skip nulls.
        vDuziAni.push_back(actor);
        if (!actor) continue;
        actor->setTouchable(false);
        actor->setPosition(ACTOR_X + StageMetrics::WIDTH_FIX(), ACTOR_Y);
        actor->setDir(1);
        actor->setNscale(ACTOR_SCALE);
        // Hidden until `selectDuzi` asks `staysVisible` which actors to show.
        actor->setVisible(false);
        actorLayer().addChild(actor);
    }
}

void DuziSelectScreen::drawSlots() {
    const auto atlas = Assets::getSelect();
    arrow = std::make_shared<platform::Image>(Assets::getFrame(atlas, "arrow0000"));
    // Right of the second column: 24 + 88 = 112 for icon 4, then 88 + 40 more, gives a centre at x
    // = 240 before the shift.
    centreSelectPart(*arrow, iconX(4) + SELECT_GRID_STEP + 40, SELECT_STAGE_HEIGHT / 2);
    arrow->setTouchable(false);
    addChild(arrow);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        // The two frames stand for open and locked. `updateDuziSlot` picks one by hand, so the
        // frame rate of 1 has no part in it.
        auto icon =
            std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "icon" + selectNum(i), 2), 1);
        icon->setPosition(iconX(i), iconY(i));
        addChild(icon);
        vDuziSlot.push_back(icon);
        auto lock = std::make_shared<platform::Image>(Assets::getFrame(atlas, "LockMarkS0000"));
        lock->setPosition(iconX(i) + SELECT_LOCK_OFFSET, iconY(i) + SELECT_LOCK_OFFSET);
        // Touches must pass through the lock to the icon under it, since locked dinobots can be
        // selected as well.
        lock->setTouchable(false);
        addChild(lock);
        vLockIcon.push_back(lock);
    }
    // Added after the icons and locks so that it is drawn over them.
    selecRec = std::make_shared<platform::Image>(Assets::getFrame(atlas, "selectRec0000"));
    selecRec->setPosition(iconX(0) + SELECT_FRAME_OFFSET, iconY(0) + SELECT_FRAME_OFFSET);
    selecRec->setTouchable(false);
    addChild(selecRec);
}

void DuziSelectScreen::drawButtons() {
    const auto atlas = Assets::getSelect();
    const double centreX = StageMetrics::STAGE_CENTER_X();
    auto titleBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "titleBg0000"));
    centreSelectPart(*titleBg, centreX, 38);
    titleBg->setTouchable(false);
    addChild(titleBg);
    auto title = std::make_shared<platform::Image>(Assets::getFrame(atlas, titleFrame()));
    centreSelectPart(*title, centreX, 38);
    title->setTouchable(false);
    addChild(title);
    // Made one step before the texts, so it lies behind the name and the description; its top edge
    // is at 112 - 16 = 96.
    cover = std::make_shared<platform::Image>(Assets::getFrame(atlas, "cover0000"));
    cover->setPosition(SELECT_PANEL_X + StageMetrics::WIDTH_FIX(), SELECT_NAME_Y - 16);
    cover->setTouchable(false);
    addChild(cover);
    okBtn = std::make_shared<CommonBtn>(CommonBtn::STR_OK, CommonBtn::TYPE_DARK);
    okBtn->setPosition(SELECT_OK_X + StageMetrics::WIDTH_FIX(), SELECT_OK_Y);
    addChild(okBtn);
    // Set by hand because the button was created with this label; later changes go through
    // `setOkLabel`, which keeps the two in step.
    mOkLabel = CommonBtn::STR_OK;
}

void DuziSelectScreen::drawTexts() {
    // The left edge shared by the texts and the badge: 505 + 15 = 520 before the shift.
    const double left = SELECT_PANEL_X + StageMetrics::WIDTH_FIX() + 15;
    // The name glows; the sprite around it casts the shadow.
    nameSp = std::make_shared<platform::Sprite>();
    nameSp->setPosition(left, SELECT_NAME_Y);
    nameSp->setTouchable(false);
    nameSp->setFilter(std::make_shared<platform::DropShadowFilter>(2, 45, 0x000000, 0.8, 2, 2));
    nameTxt = std::make_shared<platform::TextField>(250, 32, "", selectFont(), 22, 0xFFFFFF, true);
    nameTxt->setHAlign(platform::HAlign::LEFT);
    nameTxt->setFilter(std::make_shared<platform::GlowFilter>(0x2a6aff, 1, 4, 4, 2));
    nameSp->addChild(nameTxt);
    addChild(nameSp);
    descTxt = std::make_shared<platform::TextField>(250, 60, "", selectFont(), 14, 0xFFFFFF, true);
    // The descriptions carry colour markup and line breaks, so the field has to read its text as
    // HTML. Auto scaling shrinks a long translation to fit the 250 by 60 box.
    descTxt->setIsHtml(true);
    descTxt->setAutoScale(true);
    descTxt->setHAlign(platform::HAlign::LEFT);
    descTxt->setVAlign(platform::VAlign::TOP);
    descTxt->setPosition(left, SELECT_DESC_Y);
    descTxt->setTouchable(false);
    addChild(descTxt);
    // One frame per tier, five in all; `setDuziDesc` chooses the frame.
    tierMark =
        std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getSelect(), "tierMarkS", 5), 1);
    tierMark->setPosition(left, SELECT_TIER_Y);
    tierMark->setTouchable(false);
    addChild(tierMark);
    tierScore = std::make_shared<platform::TextField>(160, 40, "", selectFont(), 20, 0xFFE14A, true);
    tierScore->setHAlign(platform::HAlign::LEFT);
    tierScore->setPosition(left + 60, SELECT_TIER_Y + 4);
    tierScore->setTouchable(false);
    addChild(tierScore);
}

// ---- showing ----

void DuziSelectScreen::show() {
    // Runs on each showing. The inputs are armed and the icons drawn from the current locks before
    // `showExtras`, which makes the first selection.
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    loadingAni = AniMgr::getInstance().getInter("LoadingBg");
    if (loadingAni) {
        // The animation is shared with other owners, so bones left posed by an earlier use are put
        // back before it plays.
        loadingAni->skeleton().setToSetupPose();
        // Just above the first background, behind everything else.
        addChildAt(loadingAni, std::min(1, numChildren()));
        loadingAni->setTouchable(false);
        loadingAni->setPosition(StageMetrics::STAGE_CENTER_X(), SELECT_BACKDROP_Y);
        // Without an entry on the juggler the skeleton would stand still; `takeBackdropOff`
        // removes the entry again.
        platform::Juggler::defaultJuggler().add(loadingAni);
        loadingAni->state().setAnimationByName(0, "play_01", true);
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto& actor = vDuziAni[static_cast<size_t>(i)];
        if (!actor) continue;
        // The record is handed over anew at each showing, so the actor starts from the roster's
        // present state.
        actor->init(DuziAni::ARENA_STATUS_NONE, recordOf(i));
        actor->active(true);
    }
    armInput();
    // Describes the dinobot in `mSelectedIdx`, which `disposeTemporarily` does not reset; a
    // selection made in `showExtras` then replaces it.
    updateDuziSlot();
    showExtras();
    SoundMgr::getInstance().playMusic(SoundMgr::BGM_SELECT);
    setVisible(true);
}

void DuziSelectScreen::armInput() {
    // `initialize` on a drawn screen comes through here again, and the flag keeps the listeners
    // from being added a second time.
    if (mInputArmed) return;
    mInputArmed = true;
    okBtn->addEventListener(platform::Event::TRIGGERED, this, &DuziSelectScreen::onOk);
    for (const auto& icon : vDuziSlot)
        icon->addEventListener(platform::TouchEvent::TOUCH, this, &DuziSelectScreen::onIconTouch);
}

void DuziSelectScreen::disarmInput() {
    // The flag also guards the button: when nothing was armed, `okBtn` is not touched.
    if (!mInputArmed) return;
    mInputArmed = false;
    okBtn->removeEventListener(platform::Event::TRIGGERED, this, &DuziSelectScreen::onOk);
    for (const auto& icon : vDuziSlot)
        icon->removeEventListener(platform::TouchEvent::TOUCH, this, &DuziSelectScreen::onIconTouch);
}

// One handler serves all icons and finds the touched one by asking for a touch that began on each.
// The first match ends the search, so one event selects at most one dinobot. The cast holds
// because the handler is registered for touch events only.
void DuziSelectScreen::onIconTouch(platform::Event& event) {
    auto& touch = static_cast<platform::TouchEvent&>(event);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (!touch.getTouch(vDuziSlot[static_cast<size_t>(i)].get(), platform::TouchPhase::BEGAN)) continue;
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_SELECT_EFF);
        iconTouched(i);
        return;
    }
}

void DuziSelectScreen::onOk(platform::Event&) {
    // Only a missing record is stopped here; a locked one is passed on, so `okPressed` has to tell
    // unlocking from choosing.
    if (auto record = recordOf(mSelectedIdx)) okPressed(record);
}

// ---- the slots and the description ----

void DuziSelectScreen::updateDuziSlot() {
    if (!isDraw) return;
    DuziMgr& roster = DuziMgr::getInstance();
    // Comes before the loop, so that a lock lifted here already shows as open in this pass.
    roster.chkDarkTUnlock();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto record = recordOf(i);
        // Only positive open values, the VIP levels, are checked here; -1 marks the Dark T-Rex
        // condition, which the call before the loop deals with. The lock flag is read again
        // afterwards for the icon.
        if (record && record->lockFlag() && record->lockOpenValue() > 0) roster.chkDuziUnlock(*record);
        // A dinobot without a record is drawn as locked.
        const bool locked = !record || record->lockFlag();
        vDuziSlot[static_cast<size_t>(i)]->setCurrentFrame(locked ? ICON_LOCKED : ICON_OPEN);
        vLockIcon[static_cast<size_t>(i)]->setVisible(locked);
    }
    // Called once every icon has its lock frame, so that an override can put its own look on top
    // without being overwritten.
    slotsRedrawn();
    setDuziDesc(mSelectedIdx);
}

bool DuziSelectScreen::staysVisible(int index) const {
    return index == mSelectedIdx;
}

void DuziSelectScreen::selectDuzi(int index) {
    if (!isDraw || index < 0 || index >= SLOT_COUNT) return;
    // Must be set before the loop, because `staysVisible` compares each index with it.
    mSelectedIdx = index;
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (const auto& actor = vDuziAni[static_cast<size_t>(i)]) actor->setVisible(staysVisible(i));
    selecRec->setPosition(iconX(index) + SELECT_FRAME_OFFSET, iconY(index) + SELECT_FRAME_OFFSET);
    setDuziDesc(index);
}

void DuziSelectScreen::setOkLabel(const char* labelId) {
    mOkLabel = labelId;
    okBtn->setStr(labelId);
}

const char* DuziSelectScreen::openOkLabel(const ArenaDuziData&) const {
    return CommonBtn::STR_OK;
}

// The index has to be 0 to 7: it also picks the name from `DUZI_TEAM`, which happens before the
// record is tested.
void DuziSelectScreen::setDuziDesc(int index) {
    if (!isDraw) return;
    const auto record = recordOf(index);
    nameTxt->setText(DuziMgr::getDuziName(InGameConst::DUZI_TEAM[static_cast<size_t>(index)]));
    if (!record) {
        descTxt->setText("");
        tierMark->setVisible(false);
        tierScore->setVisible(false);
        return;
    }
    // A locked dinobot has no tier to show, and its OK offers the unlock instead.
    if (record->lockFlag()) {
        descTxt->setText(lockedDesc(*record, Lang::code()));
        tierMark->setVisible(false);
        tierScore->setVisible(false);
        setOkLabel(CommonBtn::STR_UNLOCK);
        return;
    }
    descTxt->setText(statsDesc(*record, Lang::code()) + thirdLine(index, *record));
    const DataMgr& data = DataMgr::getInstance();
    // The clamp keeps the frame inside the clip whatever the account data holds: with five frames,
    // a tier of 7 shows frame 4 and a tier of -1 shows frame 0.
    tierMark->setCurrentFrame(std::clamp(data.getTier(index), 0, tierMark->numFrames() - 1));
    tierMark->setVisible(true);
    tierScore->setText(selectNum(data.getTierScore(index)));
    tierScore->setVisible(true);
    setOkLabel(openOkLabel(*record));
}

// Builds the condition and the price as HTML, passing the language in so that the text does not
// depend on the current setting. Plain parts go through `escape`, and the numbers are coloured
// together with their words.
std::string DuziSelectScreen::lockedDesc(const ArenaDuziData& record, std::string_view lang) {
    using markup::coloured;
    using markup::escape;
    const std::string value = selectNum(record.lockOpenValue());
    const std::string price = selectNum(record.lockBuyPrice());
    // An open value of -1 selects the Dark T-Rex wording; any other value is printed as a VIP
    // level, so 3 asks for VIP level 3.
    const bool darkT = record.lockOpenValue() == -1;
    std::string condition;
    std::string purchase;
    if (lang == "ko") {
        condition = darkT ? coloured("다크티렉스 1회 격파", COLOR_DARK_T) + escape("시 사용 가능")
                          : coloured("VIP 레벨 " + value + " 이상", COLOR_VIP) + escape(" 사용 가능");
        purchase = coloured(price + " 보석", COLOR_JEWEL) + escape("으로 구매 가능");
    } else if (lang == "ja") {
        condition = darkT ? coloured("ダークティラノ1回隔て", COLOR_DARK_T) + escape("使用可能")
                          : coloured("VIP レベル " + value, COLOR_VIP) + escape("以上使用可能");
        purchase = coloured(price + " 宝石", COLOR_JEWEL) + escape("で購入可能");
    } else {
        condition = darkT
                        ? escape("Available for ") + coloured("Dark T-Rex 1 Break", COLOR_DARK_T)
                        : escape("Available at ") + coloured("vip level  " + value + " or higher", COLOR_VIP);
        // Only the Dark T-Rex line leaves a blank before the price.
        purchase = escape(darkT ? "Available for purchase with " : "Available for purchase with") +
                   coloured(price + " crystals", COLOR_JEWEL);
    }
    return condition + "<br>" + purchase;
}

// Builds HTML for `descTxt`. In English, level 12, attack 300, defence 150 and `duziSta` 900 read
// "LV: 12" on the first line and "Attack: 300 Defence: 150 HP: 900" on the second.
std::string DuziSelectScreen::statsDesc(const ArenaDuziData& record, std::string_view lang) {
    using markup::coloured;
    struct Labels {
        const char* level;
        const char* attack;
        const char* defence;
        const char* hp;
    };
    constexpr Labels KO = {"레벨:", "공격력: ", "방어력: ", "체력: "};
    constexpr Labels JA = {"レベル:", "攻撃力: ", "防御力: ", "体力: "};
    constexpr Labels EN = {"LV:", "Attack: ", "Defence: ", "HP: "};
    // Any code other than "ko" and "ja" falls back to English.
    const Labels& labels = lang == "ko" ? KO : lang == "ja" ? JA : EN;
    // The level labels end without a blank, unlike the others, so one is added here.
    return coloured(labels.level, COLOR_LEVEL) + " " + selectNum(record.duziLv()) + "<br>" +
           coloured(labels.attack, COLOR_ATTACK) + selectNum(record.duziAtt()) + " " +
           coloured(labels.defence, COLOR_DEFENCE) + selectNum(record.duziDef()) + " " +
           coloured(labels.hp, COLOR_HP) + selectNum(record.duziSta());
}

// ---- leaving ----

void DuziSelectScreen::takeBackdropOff() {
    if (!loadingAni) return;
    // The one backdrop animation may have moved on to another owner; only ours is stopped.
    if (loadingAni->parent() == this) {
        // Taken off the juggler as well as the display list, or it would go on being advanced
        // while unseen.
        platform::Juggler::defaultJuggler().remove(loadingAni.get());
        removeChild(loadingAni.get());
    }
    loadingAni.reset();
}

void DuziSelectScreen::disposeTemporarily() {
    setVisible(false);
    // Comes before anything is freed, so that a pending build step cannot add parts to a screen
    // being taken down. Leaving in mid-build is allowed, which is why parts made in later steps
    // are tested for null.
    platform::Tween::killOwnedBy(this);
    disposeExtras();
    if (okBtn) disarmInput();
    mInputArmed = false;
    vDuziAni.clear();
    AniMgr::getInstance().removeMyDuziAll();
    // Has to precede `removeChildren`, which disposes what it removes: the shared backdrop must be
    // out of the child list by then.
    takeBackdropOff();
    SoundMgr::getInstance().stopAll();
    removeChildren(0, -1, true);
    okBtn.reset();
    vDuziSlot.clear();
    vLockIcon.clear();
    selecRec.reset();
    if (nameTxt) nameTxt->setFilter(nullptr);
    if (nameSp) nameSp->setFilter(nullptr);
    nameSp.reset();
    nameTxt.reset();
    descTxt.reset();
    tierMark.reset();
    tierScore.reset();
    arrow.reset();
    cover.reset();
    mOkLabel.clear();
    // Clearing both flags makes the next `initialize` start again from step 0, also after a build
    // that was cut short.
    mBuilding = false;
    isDraw = false;
}
