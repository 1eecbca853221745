/*
 * Builds the bar along the top of the battle and plays its fighter switches. The constructor makes
 * the display tree once; init refills it for each battle and so has to reset whatever a switch can
 * change: positions, stacking, dimming, portrait and caption. A switch has two halves: swapLifeBar
 * sends a side's bars and portrait outwards, and a delayed call brings them back with the chosen
 * fighter's record. The tweens and delayed calls started here carry this object as owner, which
 * lets init and destroy end them together.
 */
#include "ui/ArenaTopInter.hpp"

#include "Assets.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/filters/DropShadowFilter.hpp"
#include "screens/InArena.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

constexpr double STRIP_WIDTH = 880;
constexpr double STRIP_HEIGHT = 50;
constexpr double STRIP_Y = -1;
constexpr double PAUSE_X = 749;
constexpr double POWER_X = 230;
constexpr double POWER_Y = 70;
constexpr double POWER_SCALE = 0.5;
constexpr double CENTRE_SHIFT = 5;
constexpr double CENTRE_Y = 7;
constexpr double NICK_WIDTH = 140;
constexpr double NICK_HEIGHT = 20;
constexpr int NICK_SIZE = 12;

int stageCentre() {
    return StageMetrics::STAGE_CENTER_X();
}

}  // namespace

int ArenaTopInter::CHAR_MY_X() {
    return stageCentre() - CHAR_X;
}

int ArenaTopInter::CHAR_EN_X() {
    return stageCentre() + CHAR_X;
}

ArenaTopInter::ArenaTopInter(InArena* screen) : mScreen(screen) {
    auto atlas = Assets::getArena();
    auto strip = std::make_shared<platform::Image>(Assets::getFrame(atlas, "topBg0000"));
    strip->setWidth(STRIP_WIDTH);
    strip->setHeight(STRIP_HEIGHT);
    strip->setY(STRIP_Y);
    strip->setTouchable(false);
    addChild(strip);

    const auto portraits = Assets::getFrames(Assets::getArena2(), "duziImgM", DuziMgr::DUZI_COUNT);
    mMyChar = std::make_shared<platform::MovieClip>(portraits);
    mEnChar = std::make_shared<platform::MovieClip>(portraits);
    // The pivot is the middle of the picture, so x means its centre and the enemy's flip below
    // mirrors it on the spot. The clips are paused because a frame stands for one fighter, not for
    // a step of an animation.
    for (const auto& portrait : {mMyChar, mEnChar}) {
        portrait->pause();
        portrait->setPivotX(portrait->width() / 2);
        portrait->setTouchable(false);
        portrait->setY(CHAR_Y);
        addChild(portrait);
    }
    mMyChar->setX(CHAR_MY_X());
    mEnChar->setX(CHAR_EN_X());
    mEnChar->setScaleX(-1);

    mPauseBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "pauseBtn0000"), "",
                                                   Assets::getFrame(atlas, "pauseBtn0001"));
    mPauseBtn->setPosition(PAUSE_X + 2 * StageMetrics::WIDTH_FIX(), 0);
    addChild(mPauseBtn);

    mMyLifeA = std::make_shared<LifeBar>(true);
    mEnLifeA = std::make_shared<LifeBar>(true, true);
    mMyLifeB = std::make_shared<LifeBar>(true);
    mEnLifeB = std::make_shared<LifeBar>(true, true);
    mMyLifeA->setPosition(stageCentre() - LIFE_X, TOP);
    mEnLifeA->setPosition(stageCentre() + LIFE_X, TOP);
    mMyLifeB->setPosition(stageCentre() - LIFE_X, BOT);
    mEnLifeB->setPosition(stageCentre() + LIFE_X, BOT);
    // Children added later draw on top, so for now both B bars lie over the A bars; init puts that
    // right through stackOver.
    for (const auto& bar : {mMyLifeA, mEnLifeA, mMyLifeB, mEnLifeB}) {
        bar->setTouchable(false);
        addChild(bar);
    }
    mEnLifeA->setScaleX(-1);
    mEnLifeB->setScaleX(-1);

    mEnDuziPower = std::make_shared<DuziPower>();
    mEnDuziPower->setScale(POWER_SCALE);
    mEnDuziPower->setPosition(stageCentre() + POWER_X, POWER_Y);
    addChild(mEnDuziPower);

    auto centre = std::make_shared<platform::Image>(Assets::getFrame(atlas, "stageTopBg0000"));
    centre->setPosition(stageCentre() - centre->width() / 2 + CENTRE_SHIFT, CENTRE_Y);
    centre->setTouchable(false);
    addChild(centre);

    mMyNick = makeNick(stageCentre() - NICK_X);
    mEnNick = makeNick(stageCentre() + NICK_X);
}

ArenaTopInter::~ArenaTopInter() {
    destroy();
}

// Adds the caption to the display list itself, so the caller only keeps the pointer. The pivot is
// 70, half the 140 px box, which makes x the caption's middle.
platform::TextFieldPtr ArenaTopInter::makeNick(double x) {
    auto field = std::make_shared<platform::TextField>(NICK_WIDTH, NICK_HEIGHT, "nick",
                                                       Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO,
                                                       NICK_SIZE, 0xFFFFFF, true);
    field->setAutoScale(true);
    field->setFilter(std::make_shared<platform::DropShadowFilter>(0, 45, 0x000000, 1, 4, 4, 2));
    field->setPivotX(NICK_WIDTH / 2);
    field->setPosition(x, NICK_Y);
    field->setTouchable(false);
    addChild(field);
    return field;
}

void ArenaTopInter::init(const std::string& bType, const std::vector<std::shared_ptr<DuziAni>>& myActors,
                         const std::vector<std::shared_ptr<DuziAni>>& enActors) {
    // A switch of the last battle may still be half way.
    platform::Tween::killOwnedBy(this);
    for (const auto& bar : {mMyLifeA, mEnLifeA, mMyLifeB, mEnLifeB}) platform::Tween::killTweensOf(bar);
    // A missing or null actor counts as 0 HP, so a side with one fighter can be passed as a list
    // of one.
    auto hpOf = [](const std::vector<std::shared_ptr<DuziAni>>& actors, std::size_t i) {
        return i < actors.size() && actors[i] ? actors[i]->sta() : 0;
    };
    // The records, not the actors, are kept: a rematch may free the opponent's actors.
    auto recordsOf = [](const std::vector<std::shared_ptr<DuziAni>>& actors) {
        Records records{};
        for (std::size_t i = 0; i < records.size() && i < actors.size(); ++i)
            if (actors[i]) records[i] = actors[i]->duziData();
        return records;
    };
    mMyRecords = recordsOf(myActors);
    mEnRecords = recordsOf(enActors);
    const bool arena = bType != ArenaMgr::BTYPE_1ON1;
    mMyLifeA->setBar(1, hpOf(myActors, 0), false);
    mEnLifeA->setBar(1, hpOf(enActors, 0), false);
    // A switch cut off half way can leave bar A anywhere between 6 and -4, so y is set afresh for
    // every battle.
    mMyLifeA->setY(arena ? TOP : CENTER);
    mEnLifeA->setY(arena ? TOP : CENTER);
    mMyLifeB->setVisible(arena);
    mEnLifeB->setVisible(arena);
    if (arena) {
        mMyLifeB->setBar(1, hpOf(myActors, 1), false);
        mEnLifeB->setBar(1, hpOf(enActors, 1), false);
        mMyLifeB->setY(BOT);
        mEnLifeB->setY(BOT);
    }
    mMyLifeA->setActive(true);
    mEnLifeA->setActive(true);
    mMyLifeB->setActive(false);
    mEnLifeB->setActive(false);
    // The last battle may have ended with the partner's bar on top; the main fighter's goes back
    // over it.
    stackOver(*this, *mMyLifeA, *mMyLifeB);
    stackOver(*this, *mEnLifeA, *mEnLifeB);
    for (const auto& portrait : {mMyChar, mEnChar}) platform::Tween::killTweensOf(portrait);
    mMyChar->setX(CHAR_MY_X());
    mEnChar->setX(CHAR_EN_X());

    showDuzi(*mMyChar, *mMyNick, mMyRecords[0].get());
    showDuzi(*mEnChar, *mEnNick, mEnRecords[0].get());

    // init runs for every battle on the same button, so the flag keeps the listener from being
    // added again each time.
    if (!mArmed) {
        mPauseBtn->addEventListener(platform::Event::TRIGGERED, this, &ArenaTopInter::onPause);
        mArmed = true;
    }
    mEnDuziPower->init(arena);
}

// The destructor runs this again after an explicit call; mArmed makes sure the listener is removed
// only if it was added, and a later init arms the button anew.
void ArenaTopInter::destroy() {
    if (mArmed) mPauseBtn->removeEventListener(platform::Event::TRIGGERED, this, &ArenaTopInter::onPause);
    mArmed = false;
    platform::Tween::killOwnedBy(this);
    for (const auto& bar : {mMyLifeA, mEnLifeA, mMyLifeB, mEnLifeB}) {
        platform::Tween::killTweensOf(bar);
        bar->destroy();
    }
    platform::Tween::killTweensOf(mMyChar);
    platform::Tween::killTweensOf(mEnChar);
}

void ArenaTopInter::showDuzi(platform::MovieClip& portrait, platform::TextField& caption,
                             const ArenaDuziData* record) {
    // Without a record the portrait and caption keep what they showed before.
    if (!record) return;
    portrait.setCurrentFrame(DuziMgr::getFrameForCode(record->duziCode()));
    caption.setIsHtml(false);
    caption.setText("Lv." + std::to_string(record->duziLv()) + " " +
                    DuziMgr::getDuziName(record->duziCode()));
}

// Both bars must be children of parent. Only their two places are exchanged, so the rest of the
// display list stays put: as built, the player's A is child 4 and B child 6, and putting A over B
// turns that into 6 and 4.
void ArenaTopInter::stackOver(platform::DisplayObjectContainer& parent, LifeBar& over, LifeBar& under) {
    const int overAt = parent.getChildIndex(&over);
    const int underAt = parent.getChildIndex(&under);
    if (overAt < underAt) parent.swapChildren(&over, &under);
}

void ArenaTopInter::setMyLifeBar(int index, double ratio, int hp, bool tween) {
    (index == 0 ? mMyLifeA : mMyLifeB)->setBar(ratio, hp, tween);
}

void ArenaTopInter::setEnemyLifeBar(int index, double ratio, int hp, bool tween) {
    (index == 0 ? mEnLifeA : mEnLifeB)->setBar(ratio, hp, tween);
}

void ArenaTopInter::swapMyLifeBar(int index) {
    swapLifeBar(true, index);
}

void ArenaTopInter::swapEnLifeBar(int index) {
    swapLifeBar(false, index);
}

// Traced for the player's side with a stage centre of 400: in 0.2 s bar A goes from y 6 to -4, bar
// B from 21 to 31 and the portrait from x 62 to -138. At 0.25 s the delayed call sends all three
// home, so the switch takes 0.45 s.
void ArenaTopInter::swapLifeBar(bool mine, int index) {
    const LifeBarPtr& a = mine ? mMyLifeA : mEnLifeA;
    const LifeBarPtr& b = mine ? mMyLifeB : mEnLifeB;
    const platform::MovieClipPtr& portrait = mine ? mMyChar : mEnChar;
    const double home = mine ? CHAR_MY_X() : CHAR_EN_X();
    const double away = mine ? home - CHAR_OUT : home + CHAR_OUT;
    const platform::TweenOptions barEase{.ease = platform::Ease::circOut, .owner = this};
    const platform::TweenOptions charEase{.ease = platform::Ease::circInOut, .owner = this};
    platform::Tween::to(a, SWAP_TIME, {{"y", TOP - SWAP_OUT}}, barEase);
    platform::Tween::to(b, SWAP_TIME, {{"y", BOT + SWAP_OUT}}, barEase);
    platform::Tween::to(portrait, SWAP_TIME, {{"x", away}}, charEase);
    // A second switch of the same side before the first came back takes over from it.
    platform::TweenPtr& pending = mine ? mMySwap : mEnSwap;
    // Each side has its own slot, so one side's switch leaves the other's running. An older call
    // left alive would pull the bars home in the middle of the new move, with the earlier index.
    if (pending) pending->kill();
    // The callback holds copies of the shared pointers, which keeps the bars and portrait alive,
    // but this is a raw pointer: the call must stay owned by this object so that destroy can end
    // it.
    pending = platform::Tween::delayedCall(
        SWAP_BACK_DELAY, this, [this, mine, index, a, b, portrait, home, barEase, charEase] {
            platform::Tween::to(a, SWAP_TIME, {{"y", static_cast<double>(TOP)}}, barEase);
            platform::Tween::to(b, SWAP_TIME, {{"y", static_cast<double>(BOT)}}, barEase);
            platform::Tween::to(portrait, SWAP_TIME, {{"x", home}}, charEase);
            const bool main = index == 0;
            // Stacking, dimming and portrait change at the turning point, with the bars 35 px
            // apart and the portrait farthest out, before anything is back in its resting place.
            stackOver(*this, main ? *a : *b, main ? *b : *a);
            a->setActive(main);
            b->setActive(!main);
            const auto& records = mine ? mMyRecords : mEnRecords;
            showDuzi(*portrait, mine ? *mMyNick : *mEnNick, records[main ? 0 : 1].get());
        });
}

void ArenaTopInter::onPause(platform::Event&) {
    // The click sounds whether or not the battle lets itself be paused.
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    if (mScreen) mScreen->pauseGame();
}

void ArenaTopInter::setPowerOn(bool on, bool tween) {
    mEnDuziPower->setPowerOn(on, tween);
}

void ArenaTopInter::setPowerBar(double ratio, bool tween) {
    mEnDuziPower->setPowerBar(ratio, tween);
}

// The gauge's glow moves on one step per call, so the caller's rate sets its speed; the bars and
// portraits move by tweens and don't depend on it.
void ArenaTopInter::enterHandler() {
    mEnDuziPower->enterHandler();
}
