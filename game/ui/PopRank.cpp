/*
 * Runs the weekly ranking popup, which has two pages: the rank list and a view of two dinobots
 * belonging to a picked row. `init` resets both pages and lists the player's own tier, from
 * `RankMgr` when it has the rows and otherwise through a request to `ConnectMgr`. A pick goes
 * through `getRankDuziData`, then `makeRankDuzi` builds the actors, `showPair` slides the pages
 * and `pose` starts the attacks; `onBack` reverses the slide. Delayed calls and tweens are owned
 * by the popup, so `init`, `hide` and the destructor can cancel them together, and `mPairPending`
 * records that the busy mark still has to be taken down.
 */
#include "ui/PopRank.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "Assets.hpp"
#include "Game.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "objects/InterBg.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopRankSlot.hpp"
#include "ui/SelectTierObj.hpp"
#include "util/Lang.hpp"
#include "util/Markup.hpp"
#include "util/StageMetrics.hpp"

using platform::Tween;

namespace {

constexpr double RANK_LIST_X = -350;
constexpr double RANK_LIST_Y = 110;
constexpr double RANK_ACTOR_Y = 330;
constexpr double RANK_CAPTION_Y = 350;

// English serves every language other than Korean and Japanese.
std::string rankText(const char* ko, const char* ja, const char* en) {
    return Lang::isKorean() ? ko : Lang::isJapanese() ? ja : en;
}

std::string rankFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

std::shared_ptr<platform::TextField> rankLabel(double w, double h, const std::string& text, int size,
                                               std::uint32_t colour, bool bold = true) {
    auto field = std::make_shared<platform::TextField>(w, h, text, rankFont(), size, colour, bold);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

// One frame per tier, so the valid frames are 0 to `MAX_TIER` - 1 and callers clamp the tier
// before they set it.
platform::MovieClipPtr rankTierMark() {
    auto clip = std::make_shared<platform::MovieClip>(
        Assets::getFrames(Assets::getPopupGame(), "tierMarkS", RankMgr::MAX_TIER));
    clip->setTouchable(false);
    return clip;
}

// The result is markup, with `<br>` between its lines, so the name is escaped and the field that
// shows it must have html on.
std::string rankCaptionOf(const ArenaDuziData& record) {
    const std::string power = rankText("전투력 : ", "戦闘力 : ", "Battle power : ");
    return "Lv." + std::to_string(record.duziLv()) + " " +
           markup::escape(DuziMgr::getDuziName(record.duziCode())) + "<br>" + power +
           std::to_string(DuziMgr::getArenaDuziPowerNum(record.duziAtt(), record.duziDef(), record.duziSta(),
                                                        record.duziCode()));
}

}  // namespace

// Yields nothing when the object is no team save object, otherwise a copy whose malformed armour
// codes are emptied. For `eqpH`, "HA07" passes: slot letter H, A found in "DCBAS", then two
// digits. "BA07" is emptied for its slot letter and "HA7" for its length.
std::optional<nlohmann::json> PopRank::checkedSaveObj(const nlohmann::json& saveObj) {
    if (!ConnectMgr::isTeamSaveObject(saveObj)) return std::nullopt;
    nlohmann::json checked = saveObj;
    // A piece of armour that is not a code of its slot is left off; the dinobot still shows.
    for (const auto& [key, slot] : {std::pair{"eqpH", 'H'}, std::pair{"eqpB", 'B'}, std::pair{"eqpL", 'L'}}) {
        const auto at = checked.find(key);
        // A missing or non-string entry is left as it is; only strings are judged here.
        if (at == checked.end() || !at->is_string()) continue;
        // A reference into the copy, so clearing it changes the result and leaves the caller's
        // object alone.
        std::string& code = at->get_ref<std::string&>();
        // The length test comes first, which keeps the four index reads in range. The casts are
        // needed because `isdigit` is undefined for negative `char` values.
        const bool ok = code.empty() || (code.size() == 4 && code[0] == slot &&
                                         std::string_view("DCBAS").find(code[1]) != std::string_view::npos &&
                                         std::isdigit(static_cast<unsigned char>(code[2])) &&
                                         std::isdigit(static_cast<unsigned char>(code[3])));
        if (!ok) code.clear();
    }
    return checked;
}

PopRank::PopRank(Game& game) : mGame(game) {
    const double cx = StageMetrics::STAGE_CENTER_X();
    const auto atlas = Assets::getPopupGame();

    auto frame = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popFrameL0000"));
    frame->setPosition(cx - frame->width() / 2, 30);
    frame->setTouchable(false);
    addChild(frame);
    auto title = rankLabel(300, 40, rankText("주간 랭킹", "週間ランキング", "Weekly Ranking"), 26, 0xFFCC00);
    title->setPosition(cx - 150, 36);
    addChild(title);
    mQBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "qMark0000"));
    mQBtn->setPosition(cx + 300, 38);
    addChild(mQBtn);
    // The close time is written in the game's own font in every language.
    mRankTimeTxt = std::make_shared<platform::TextField>(120, 44, "", Assets::FONT_GODO, 14, 0xFFFFFF, true);
    mRankTimeTxt->setHAlign(platform::HAlign::LEFT);
    // Markup is on because `init` joins the caption and the time with `<br>`.
    mRankTimeTxt->setIsHtml(true);
    mRankTimeTxt->setAutoScale(true);
    mRankTimeTxt->setTouchable(false);
    mRankTimeTxt->setPosition(cx + 175, 36);
    addChild(mRankTimeTxt);

    buildRankPage(cx);
    // Added after the rank page, the pair page lies above it. `init` therefore makes it
    // transparent and untouchable, or its Back button could take touches meant for the list.
    buildDuziPage(cx);
    setVisible(false);
}

void PopRank::buildRankPage(double cx) {
    const auto atlas = Assets::getPopupGame();
    mRankSp = std::make_shared<platform::Sprite>();
    addChild(mRankSp);

    mOkBtn = std::make_shared<CommonBtn>(CommonBtn::STR_OK);
    mOkBtn->setPosition(cx, 405);
    mRankSp->addChild(mOkBtn);

    auto myBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "myRankBg0000"));
    myBg->setPosition(cx + 170, 120);
    myBg->setTouchable(false);
    mRankSp->addChild(myBg);
    mMyTierMark = rankTierMark();
    mMyTierMark->setPosition(cx + 236, 128);
    mRankSp->addChild(mMyTierMark);
    auto myLabel = rankLabel(160, 30, rankText("나의 랭킹", "私のランキング", "My Ranking"), 16, 0xFFCC00);
    myLabel->setPosition(cx + 180, 180);
    mRankSp->addChild(myLabel);
    mMyRankTxt = rankLabel(160, 36, "", 24, 0xFFFFFF);
    mMyRankTxt->setPosition(cx + 180, 214);
    mRankSp->addChild(mMyRankTxt);

    const platform::Rectangle window{0, 0, LIST_WIDTH, LIST_HEIGHT};
    mRankSc = std::make_shared<ScrollSprite>();
    mRankSc->setPosition(cx + RANK_LIST_X, RANK_LIST_Y);
    std::vector<platform::DisplayObjectPtr> rows;
    // The rows are created once and reused: `setRankData` fills them for whichever tier is shown,
    // and entries past `ROW_POOL` get no row.
    for (int i = 0; i < ROW_POOL; ++i) {
        auto slot = std::make_shared<PopRankSlot>(*this);
        slot->setVisible(false);
        mVRankSlot.push_back(slot);
        rows.push_back(slot);
    }
    mRankSc->initData(std::move(rows), window, ScrollSprite::COL, PopRankSlot::ROW_HEIGHT, true, window);
    mRankSp->addChild(mRankSc);

    // The selector opens over the list and the own box, so it lies above them.
    mTierObj = std::make_shared<SelectTierObj>(*this);
    mTierObj->setPosition(cx + 175, 70);
    mRankSp->addChild(mTierObj);
}

void PopRank::buildDuziPage(double cx) {
    const auto atlas = Assets::getPopupGame();
    mDuziSp = std::make_shared<platform::Sprite>();
    addChild(mDuziSp);

    // Added before the captions and marks, so the actors put in it later are drawn behind them.
    mRDuziSp = std::make_shared<platform::Sprite>();
    mRDuziSp->setTouchable(false);
    mDuziSp->addChild(mRDuziSp);

    mBackBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "arenaBtn0000"), "",
                                                  Assets::getFrame(atlas, "arenaBtn0001"));
    mBackBtn->setText(rankText("돌아가기", "戻る", "Back"));
    mBackBtn->textField().setFontName(rankFont());
    mBackBtn->textField().setFontSize(18);
    mBackBtn->textField().setColor(0xFFFFFF);
    mBackBtn->setPosition(cx - 350, 40);
    mDuziSp->addChild(mBackBtn);

    auto statsBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "statusBg0000"));
    statsBg->setWidth(499);
    statsBg->setPosition(cx - 150, RANK_CAPTION_Y - 5);
    statsBg->setTouchable(false);
    mDuziSp->addChild(statsBg);
    mEnTierMark = rankTierMark();
    mEnTierMark->setPosition(cx - 340, 100);
    mDuziSp->addChild(mEnTierMark);
    // Another player's nickname goes into markup: it is escaped before it gets there.
    mEnNickTxt = std::make_shared<platform::TextField>(420, 40, "", "Verdana", 20, 0xFFFFFF, true);
    mEnNickTxt->setIsHtml(true);
    mEnNickTxt->setAutoScale(true);
    mEnNickTxt->setHAlign(platform::HAlign::LEFT);
    mEnNickTxt->setTouchable(false);
    mEnNickTxt->setPosition(cx - 285, 104);
    mDuziSp->addChild(mEnNickTxt);
    // Takes the centre of the caption: the field is 190 wide and starts 95 to the left of `x`.
    auto caption = [&](double x) {
        auto field = rankLabel(190, 50, "", 15, 0xFFFFFF);
        field->setIsHtml(true);
        field->setPosition(x - 95, RANK_CAPTION_Y);
        mDuziSp->addChild(field);
        return field;
    };
    // These centres match the actors' places in `makeRankDuzi`, which puts actor `i` at `cx +
    // PAGE_SHIFT * i`; move one and the other must follow.
    mEnDuziStatsB = caption(cx);
    mEnDuziStatsT = caption(cx + PAGE_SHIFT);
}

PopRank::~PopRank() {
    // The pending calls capture `this`, so they must not outlive the popup.
    Tween::killOwnedBy(this);
    armButtons(false);
}

// The last two digits decide first, because 11 to 13 take "th" whatever their last digit. 112
// gives 12 and so "112th", while 122 gives 22, last digit 2, and so "122nd".
std::string PopRank::ordinal(int rank) {
    const int lastTwo = std::abs(rank) % 100;
    const int last = lastTwo % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) suffix = "st";
        if (last == 2) suffix = "nd";
        if (last == 3) suffix = "rd";
    }
    return std::to_string(rank) + suffix;
}

// Without the arena flag the rank is ignored and a dash is shown. With it, rank 3 reads "3위", "3位"
// or "3rd".
std::string PopRank::myRankText(int rank, bool arenaFlag, const std::string& lang) {
    if (lang == "ko") return arenaFlag ? std::to_string(rank) + "위" : "- 위";
    if (lang == "ja") return arenaFlag ? std::to_string(rank) + "位" : "- 位";
    return arenaFlag ? ordinal(rank) : "-";
}

void PopRank::init() {
    setVisible(true);
    // A cancelled slide leaves its page wherever it had got to, so position, opacity and touch are
    // all set by hand below.
    Tween::killOwnedBy(this);
    mDuziSp->setAlpha(0);
    mDuziSp->setTouchable(false);
    mDuziSp->setX(PAGE_SHIFT);
    mRankSp->setAlpha(1);
    mRankSp->setTouchable(true);
    mRankSp->setX(0);
    reinitBg();

    const int ownTier = DataMgr::getInstance().tier();
    mTierObj->init(ownTier);
    mRankSc->init();
    mMyTierMark->setCurrentFrame(std::clamp(ownTier, 0, RankMgr::MAX_TIER - 1));
    // Cleared before `showRankData`, which fills it at once when the rows are at hand; otherwise
    // it stays blank until `setRankData` runs.
    mMyRankTxt->setText("");
    showRankData(ownTier);

    armButtons(true);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
    // Written once: it does not count down while the popup stays open.
    mRankTimeTxt->setText(rankText("랭킹마감", "ランキング", "Rank") + "<br>" +
                          BoardMgr::getInstance().getRankLimitTime());
}

void PopRank::armButtons(bool on) {
    // Makes repeated calls harmless: a second `init` without a `hide` adds no second set of
    // listeners, and the destructor does nothing here after a `hide`.
    if (mArmed == on) return;
    mArmed = on;
    if (on) {
        mOkBtn->addEventListener(platform::Event::TRIGGERED, this, &PopRank::onOk);
        mQBtn->addEventListener(platform::Event::TRIGGERED, this, &PopRank::onHelp);
        mBackBtn->addEventListener(platform::Event::TRIGGERED, this, &PopRank::onBack);
    } else {
        mOkBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopRank::onOk);
        mQBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopRank::onHelp);
        mBackBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopRank::onBack);
    }
}

void PopRank::hide() {
    setVisible(false);
    Tween::killOwnedBy(this);
    // The busy mark waited for the pair's slide, which is cancelled with it.
    if (mPairPending) PopMsg::getInstance().hideLoading();
    // The busy mark belongs to the shared `PopMsg`. Clearing the flag keeps a second `hide` from
    // taking down a mark raised for something else.
    mPairPending = false;
    mTierObj->destroy();
    mRankSc->destroy();
    releaseActors();
    armButtons(false);
}

void PopRank::reinitBg() {
    mGame.getInterBg()->lendTo(*this, 0);
}

// Rows already held are shown straight away. Otherwise the list is hidden, so another tier's rows
// do not stand under the new choice, and it stays hidden until `setRankData` is called.
void PopRank::showRankData(int tier) {
    if (auto rows = RankMgr::getInstance().getRankList(tier)) {
        setRankData(tier, *rows, RankMgr::getInstance().myRank());
        return;
    }
    mRankSc->setVisible(false);
    ConnectMgr::getInstance().getRank(tier);
}

void PopRank::setRankData(int, const std::vector<RankData>& rows, int myRank) {
    mRankSc->setVisible(true);
    // Walks the pool, not the data, so rows left from a longer list are switched off. With three
    // entries, slots 0 to 2 stand at 0, 1 and 2 row heights and the remaining slots are parked.
    for (std::size_t i = 0; i < mVRankSlot.size(); ++i) {
        PopRankSlot& slot = *mVRankSlot[i];
        if (i < rows.size()) {
            slot.setY(PopRankSlot::ROW_HEIGHT * static_cast<double>(i));
            slot.init(rows[i]);
        } else {
            // Parked at the top, so the scroll range ends at the last row shown.
            slot.setVisible(false);
            slot.setY(0);
        }
    }
    // The scroll range follows the rows' positions, so it is refreshed only once all of them have
    // been placed.
    mRankSc->update();
    mRankSc->chkRealVisible();
    mMyRankTxt->setText(myRankText(myRank, DataMgr::getInstance().arenaFlag(), Lang::code()));
}

void PopRank::getRankDuziData(const RankData& row) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    // Kept because `makeRankDuzi` receives only the two dinobots; the tier, nickname and wins on
    // the pair page come from this row.
    mTempRd = row;
    ConnectMgr::getInstance().getRankDuziData(row.custno(), row.duzi(), this);
}

// Turns the two save objects into actors with captions, then leaves the slide to a delayed
// `showPair`. Either object may fail its checks without stopping the other, so the page can open
// with two actors, one or none.
void PopRank::makeRankDuzi(const nlohmann::json& duzi0, const nlohmann::json& duzi1) {
    mRankDuzi0 = duzi0;
    mRankDuzi1 = duzi1;
    // The old pair goes before a new one is made, since `mActors` is only appended to below and
    // `pose` finds the actors by index in `AniMgr`.
    releaseActors();
    // Set ahead of the visibility check because both paths wait with the busy mark up; whichever
    // delayed call runs clears it, or `hide` does if it comes first.
    mPairPending = true;
    // A view asked for by a popup closed meanwhile only ends the wait, as the slide would.
    if (!visible()) {
        Tween::delayedCall(
            PAIR_SHOWN_DELAY,
            [this] {
                mPairPending = false;
                PopMsg::getInstance().hideLoading();
            },
            this);
        return;
    }
    AniMgr& ani = AniMgr::getInstance();
    const nlohmann::json* objects[] = {&duzi0, &duzi1};
    const std::shared_ptr<platform::TextField> captions[] = {mEnDuziStatsB, mEnDuziStatsT};
    const double scales[] = {0.75, 0.8};
    const double cx = StageMetrics::STAGE_CENTER_X();
    for (int i = 0; i < 2; ++i) {
        // Blanked before the checks, so a dinobot that is skipped leaves no caption from the
        // previously viewed player.
        captions[i]->setText("");
        // Only a dinobot of ours, with readable stats, gets an actor.
        const auto object = checkedSaveObj(*objects[i]);
        if (!object) continue;
        auto record = std::make_shared<ArenaDuziData>();
        record->initEnUserData(*object);
        auto actor = ani.getEnDuzi(record->duziCode());
        if (!actor) continue;
        actor->init(DuziAni::ARENA_STATUS_NONE, record);
        actor->setDir(-1);
        actor->setNscale(scales[i]);
        actor->setPosition(cx + PAGE_SHIFT * i, RANK_ACTOR_Y);
        mRDuziSp->addChild(actor);
        mActors.push_back(actor);
        captions[i]->setText(rankCaptionOf(*record));
    }
    mEnTierMark->setCurrentFrame(std::clamp(mTempRd.tier(), 0, RankMgr::MAX_TIER - 1));
    const std::string wins = rankText("승", "勝利", "Win");
    // In English, a nickname Ann with 12 wins reads "Ann (12Win)", the bracketed part in
    // `WIN_COLOUR`. Only the nickname needs escaping; the rest is built here.
    mEnNickTxt->setText(markup::escape(mTempRd.nick()) + " <font color='" + WIN_COLOUR + "'>(" +
                        std::to_string(mTempRd.win()) + wins + ")</font>");
    // Locked already during the wait, so no other row can be picked before the slide. `onBack`
    // unlocks it after its delay, and `init` does so on opening.
    mRankSp->setTouchable(false);
    Tween::delayedCall(
        PAIR_SHOWN_DELAY, [this] { showPair(); }, this);
}

void PopRank::showPair() {
    mPairPending = false;
    PopMsg::getInstance().hideLoading();
    // Both pages move left together over the same time: the list from 0 to -`PAGE_SHIFT` while
    // fading out, the pair from `PAGE_SHIFT` to 0 while fading in.
    Tween::to(mRankSp.get(), PAGE_SECONDS, {{"x", -PAGE_SHIFT}, {"alpha", 0.0}}, {.owner = this});
    mDuziSp->setX(PAGE_SHIFT);
    Tween::to(mDuziSp.get(), PAGE_SECONDS, {{"x", 0.0}, {"alpha", 1.0}}, {.owner = this});
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_SHOP_INTER);
    // Timed to the length of the slide, so the attacks and the Back button wait until the page has
    // arrived.
    Tween::delayedCall(
        PAGE_SECONDS, [this] { pose(); }, this);
}

void PopRank::pose() {
    mDuziSp->setTouchable(true);
    const double delays[] = {0.1, 0.3};
    for (int i = 0; i < 2; ++i) {
        Tween::delayedCall(
            delays[i],
            [i] {
                // Looked up when the call fires rather than captured, because the pair may have
                // been released by then or never made; a null actor is passed over.
                if (auto actor = AniMgr::getInstance().getEnDuziIdx(i)) actor->actAttack();
            },
            this);
    }
}

void PopRank::onBack(platform::Event&) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK_S);
    mRankSp->setX(-PAGE_SHIFT);
    Tween::to(mRankSp.get(), PAGE_SECONDS, {{"x", 0.0}, {"alpha", 1.0}}, {.owner = this});
    Tween::to(mDuziSp.get(), PAGE_SECONDS, {{"x", PAGE_SHIFT}, {"alpha", 0.0}}, {.owner = this});
    // Locked at once, so Back cannot be pressed again while the page slides away.
    mDuziSp->setTouchable(false);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_EQP_INTER);
    // The actors are kept for the slide and released afterwards. The list unlocks only in this
    // same call; were it touchable sooner, a new pick could build a pair that this call would then
    // remove.
    Tween::delayedCall(
        BACK_RELEASE_DELAY,
        [this] {
            releaseActors();
            mRankSp->setTouchable(true);
        },
        this);
}

// Does nothing when no actors are held, so `hide`, `onBack` and `makeRankDuzi` can call it in any
// state. The actors leave the display list before the references here and the pair in `AniMgr` are
// given up.
void PopRank::releaseActors() {
    if (mActors.empty()) return;
    for (const auto& actor : mActors) actor->removeFromParent();
    mActors.clear();
    AniMgr::getInstance().removeEnDuzi();
}

void PopRank::onOk(platform::Event&) {
    hide();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
    mGame.showTopInter(false, 0);
}

void PopRank::onHelp(platform::Event&) {
    // The popup stays open behind this call: its page, listeners and pending tweens are untouched.
    mGame.showHelp("rank");
}
