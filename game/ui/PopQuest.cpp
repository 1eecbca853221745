/*
 * Shows the quests of one tab at a time in a scrolling list, using a fixed pool of rows that is
 * refilled rather than rebuilt. init() draws on first use, arms the buttons and has setQuestList()
 * bind the rows to the active tab's families and order them by their y. A claimed reward comes
 * back through updateQuestResult(), which refreshes rows and marks. hide() only disarms and keeps
 * the tree for the next init(), while destroy() frees it. drawFlag tells whether the tree exists,
 * and the methods that touch it check that first.
 */
#include "ui/PopQuest.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "Game.hpp"
#include "custom/InGameConst.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "screens/InGame.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopText.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

using Q = QuestMgr;
using Family = PopQuest::Family;

// The tabs' listings, family by family; the single quests take index 0.
// clang-format off
const std::vector<Family> QUEST_TAB_COMMON_FAMILIES = {
    {Q::QUEST_DAY_STAGE, 1}, {Q::QUEST_DAY_ARENA, 1}, {Q::QUEST_DAY_DRAW, 1},
    {Q::QUEST_UPG_EQP, Q::QUEST_UPG_EQP_NUM}, {Q::QUEST_SLOT_EQP, Q::QUEST_SLOT_NUM},
};
// A family is a quest type with a count; setQuestList() gives it one row for each index from 0 to
// count - 1.
const std::vector<Family> QUEST_TAB_STAGE_FAMILIES = {
    {Q::QUEST_START, 1}, {Q::QUEST_STAGE, Q::QUEST_STAGE_NUM},
};
const std::vector<Family> QUEST_TAB_ARENA_FAMILIES = {
    {Q::QUEST_TIER, Q::QUEST_TIER_NUM}, {Q::QUEST_WIN, Q::QUEST_WIN_NUM}, {Q::QUEST_WINNING, Q::QUEST_WINNING_NUM},
};
// The order here is the order on screen within the claimable and the other block. A tab's counts
// must add up to no more than SLOT_NUM, because setQuestList() drops whatever does not fit the row
// pool.
const std::vector<Family> QUEST_TAB_BASE_FAMILIES = {
    {Q::QUEST_DUZI_LV, Q::QUEST_DUZI_LV_NUM},
    {Q::QUEST_UPG_EQP_D, Q::QUEST_UPG_EQP_D_NUM}, {Q::QUEST_UPG_EQP_C, Q::QUEST_UPG_EQP_C_NUM},
    {Q::QUEST_UPG_EQP_B, Q::QUEST_UPG_EQP_B_NUM}, {Q::QUEST_UPG_EQP_A, Q::QUEST_UPG_EQP_A_NUM},
    {Q::QUEST_UPG_EQP_S, Q::QUEST_UPG_EQP_S_NUM},
    {Q::QUEST_ATT_UP, Q::QUEST_ATT_UP_NUM}, {Q::QUEST_DEF_UP, Q::QUEST_DEF_UP_NUM},
    {Q::QUEST_STA_UP, Q::QUEST_STA_UP_NUM}, {Q::QUEST_SKL_UP, Q::QUEST_SKL_UP_NUM},
};
// clang-format on

// The tab button's frames: normal, pressed, selected.
constexpr const char* QUEST_TAB_NORMAL = "questTab0000";
constexpr const char* QUEST_TAB_PRESSED = "questTab0001";
constexpr const char* QUEST_TAB_SELECTED = "questTab0002";

// Layout, in stage units from the stage centre's x and the stage top.
constexpr double QUEST_FRAME_Y = 60;
constexpr double QUEST_TITLE_Y = 66;
constexpr double QUEST_TAB_Y = 112;
// Left edge of the first tab; each next one is a step further, so the third starts at -250 + 2 *
// 127 = 4 from the centre.
constexpr double QUEST_TAB_X0 = -250;
constexpr double QUEST_TAB_STEP = 127;
constexpr double QUEST_LIST_X = -250;
constexpr double QUEST_LIST_Y = 168;
constexpr double QUEST_CLOSE_Y = 385;

std::string questDuziName() {
    const int index = DataMgr::getInstance().getUserDuzi();
    const auto& team = InGameConst::DUZI_TEAM;
    // An index outside the team falls back to its first member, so the team must not be empty.
    const std::size_t at =
        index >= 0 && index < static_cast<int>(team.size()) ? static_cast<std::size_t>(index) : 0;
    return DuziMgr::getDuziName(team[at]);
}

// draw() sets these labels and init() does not refresh them, so the name shown is the one current
// when the tree was built.
std::string questTabLabel(int tab) {
    switch (tab) {
        case PopQuest::TAB_STAGE:
            return questDuziName() + "\n" + pop_text::byLang("스테이지", "ステージ", "Stage");
        case PopQuest::TAB_ARENA:
            return questDuziName() + "\n" + pop_text::byLang("아레나", "アリーナ", "Arena");
        case PopQuest::TAB_BASE:
            return questDuziName() + "\n" + pop_text::byLang("기지", "基地", "Base");
        default:
            return pop_text::byLang("공통", "共通", "Common");
    }
}

const char* questTitleFrame() {
    return Lang::isKorean() ? "questTitle0000" : Lang::isJapanese() ? "questTitle0002" : "questTitle0001";
}

}  // namespace

// Builds nothing yet; the first init() does the drawing.
PopQuest::PopQuest(Game& game) : mGame(game) {
    setVisible(false);
}

PopQuest::~PopQuest() {
    disarm();
    // The marks were added to the shared default juggler, so they must be taken off it here. After
    // destroy() the entries are null, hence the check.
    for (const auto& mark : mNewMarks)
        if (mark) platform::Juggler::defaultJuggler().remove(mark.get());
    platform::Tween::killOwnedBy(this);
}

const std::vector<Family>& PopQuest::tabFamilies(int tab) {
    // Static, so that an unknown tab can be answered with a reference to an empty list.
    static const std::vector<Family> none;
    switch (tab) {
        case TAB_COMMON:
            return QUEST_TAB_COMMON_FAMILIES;
        case TAB_STAGE:
            return QUEST_TAB_STAGE_FAMILIES;
        case TAB_ARENA:
            return QUEST_TAB_ARENA_FAMILIES;
        case TAB_BASE:
            return QUEST_TAB_BASE_FAMILIES;
        default:
            return none;
    }
}

// ---- drawing ----

void PopQuest::draw() {
    const double cx = StageMetrics::STAGE_CENTER_X();
    const auto atlas = Assets::getPopupGame();

    // Created at its final alpha; init() sets it to 0 and fades it in on each opening.
    mMk = pop_text::dimLayer(DIM_ALPHA);
    addChild(mMk);

    mFrame = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popQuestBg0000"));
    mFrame->setPosition(cx - mFrame->width() / 2, QUEST_FRAME_Y);
    addChild(mFrame);

    mTitle = std::make_shared<platform::Image>(Assets::getFrame(atlas, questTitleFrame()));
    mTitle->setPosition(cx - mTitle->width() / 2, QUEST_TITLE_Y);
    mTitle->setTouchable(false);
    addChild(mTitle);

    mCloseBtn = std::make_shared<CommonBtn>(CommonBtn::STR_CLOSE);
    mCloseBtn->setPosition(cx, QUEST_CLOSE_Y);
    addChild(mCloseBtn);

    for (int i = 0; i < TAB_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto tab = std::make_shared<platform::Button>(Assets::getFrame(atlas, QUEST_TAB_NORMAL), "",
                                                      Assets::getFrame(atlas, QUEST_TAB_PRESSED));
        tab->setPosition(cx + QUEST_TAB_X0 + QUEST_TAB_STEP * i, QUEST_TAB_Y);
        addChild(tab);
        mTabs[at] = tab;

        auto label = pop_text::caption(tab->width() - 8, tab->height() - 6, 15, 0xFFFFFF);
        label->setPosition(tab->x() + 4, tab->y() + 2);
        label->setText(questTabLabel(i));
        addChild(label);
        mTabLabels[at] = label;

        auto mark =
            std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "questNewMark", 2), NEW_MARK_FPS);
        // Sits over the tab's top right corner, 6 units past its right edge and 8 above its top.
        mark->setPosition(tab->x() + tab->width() - mark->width() + 6, tab->y() - 8);
        mark->setTouchable(false);
        mark->setVisible(false);
        mark->play();
        // The juggler advances the clip even while it is hidden, so updateNewMark() only has to
        // switch its visibility.
        platform::Juggler::defaultJuggler().add(mark);
        addChild(mark);
        mNewMarks[at] = mark;
    }

    vSlot.clear();
    std::vector<platform::DisplayObjectPtr> items;
    // All rows are made once and shared by the tabs. vSlot and the scroll list hold the same rows,
    // so moving one in setQuestList() moves it in the list.
    for (int i = 0; i < SLOT_NUM; ++i) {
        auto row = std::make_shared<PopQuestSlot>(*this, i);
        vSlot.push_back(row);
        items.push_back(row);
    }
    mSlotSc = std::make_shared<ScrollSprite>();
    mSlotSc->setPosition(cx + QUEST_LIST_X, QUEST_LIST_Y);
    const platform::Rectangle window{0, 0, LIST_WIDTH, LIST_HEIGHT};
    mSlotSc->initData(items, window, ScrollSprite::COL, ROW_STEP, true, window);
    addChild(mSlotSc);

    mActiveTab = TAB_COMMON;
    drawFlag = true;
}

// ---- opening and closing ----

void PopQuest::init() {
    if (!drawFlag) draw();

    // A fade still running from an earlier opening would compete with the new one.
    platform::Tween::killTweensOf(mMk);
    mMk->setAlpha(0);
    platform::Tween::to(mMk, DIM_SECONDS, {{"alpha", DIM_ALPHA}}, {.owner = this});

    // Removing first keeps a repeated init() without a hide() in between from arming the button
    // twice, which would run onClose() twice for one press.
    mCloseBtn->removeEventListener(platform::Event::TRIGGERED, this);
    mCloseBtn->addEventListener(platform::Event::TRIGGERED, this, &PopQuest::onClose);
    for (const auto& tab : mTabs) {
        tab->removeEventListener(platform::Event::TRIGGERED, this);
        tab->addEventListener(platform::Event::TRIGGERED, this, &PopQuest::onTab);
    }

    // Pairs with mSlotSc->destroy() in disarm(), so it is needed again at every opening.
    mSlotSc->init();
    setQuestList();
    updateNewMark();

    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
    setVisible(true);
}

void PopQuest::disarm() {
    // Before the first draw and after destroy() the buttons and the list are null.
    if (!drawFlag) return;
    mCloseBtn->removeEventListener(platform::Event::TRIGGERED, this);
    for (const auto& tab : mTabs) tab->removeEventListener(platform::Event::TRIGGERED, this);
    // Stops the rows but keeps them in vSlot, ready to be filled again by the next setQuestList().
    for (const auto& row : vSlot) row->hide();
    mSlotSc->destroy();
}

void PopQuest::hide() {
    disarm();
    setVisible(false);
}

void PopQuest::destroy() {
    // Must come first: disarm() needs the buttons, rows and list that are freed below.
    hide();
    if (!drawFlag) return;
    platform::Tween::killOwnedBy(this);
    platform::Tween::killTweensOf(mMk);
    // Done while mNewMarks still holds the clips; once the array is cleared there would be no
    // pointer left to remove them by.
    for (const auto& mark : mNewMarks) platform::Juggler::defaultJuggler().remove(mark.get());
    for (const auto& row : vSlot) row->destroy();
    mSlotSc->disposeData();
    vSlot.clear();
    removeChildren(0, -1, true);
    mMk.reset();
    mFrame.reset();
    mTitle.reset();
    mCloseBtn.reset();
    mTabs = {};
    mTabLabels = {};
    mNewMarks = {};
    mSlotSc.reset();
    // From here on the other methods return early, and init() draws a new tree.
    drawFlag = false;
}

// ---- listing ----

void PopQuest::setQuestList(int tab, bool reset) {
    if (!drawFlag) return;
    // A tab out of range, such as -1, keeps the current one and just refreshes its rows.
    if (tab >= 0 && tab < TAB_COUNT) mActiveTab = tab;
    const auto atlas = Assets::getPopupGame();
    for (int i = 0; i < TAB_COUNT; ++i) {
        const bool selected = i == mActiveTab;
        platform::Button& button = *mTabs[static_cast<std::size_t>(i)];
        button.setUpState(Assets::getFrame(atlas, selected ? QUEST_TAB_SELECTED : QUEST_TAB_NORMAL));
        // The selected tab uses the same frame for both states, so pressing it does not change its
        // look.
        button.setDownState(Assets::getFrame(atlas, selected ? QUEST_TAB_SELECTED : QUEST_TAB_PRESSED));
    }

    std::size_t filled = 0;
    for (const Family& family : tabFamilies(mActiveTab)) {
        // Rows are handed out in table order across the families; filled counts those in use and
        // stops at the end of the pool.
        for (int idx = 0; idx < family.count && filled < vSlot.size(); ++idx)
            vSlot[filled++]->init(family.type, idx);
    }
    // Rows left over from a longer tab are stopped and made invisible, which is also what keeps
    // them out of listedRows().
    for (std::size_t i = filled; i < vSlot.size(); ++i) {
        vSlot[i]->hide();
        vSlot[i]->setVisible(false);
        vSlot[i]->setY(0);
    }

    // Claimable quests first, then the rest, each block in table order.
    int k = 0;
    // Only y changes, vSlot keeps its order. With rows 0 to 3 of which 1 and 3 are claimable, this
    // loop puts 1 at 0 and 3 at one ROW_STEP; k carries on, so the next loop puts 0 at two steps
    // and 2 at three.
    for (std::size_t i = 0; i < filled; ++i)
        if (vSlot[i]->getQuestState() == QuestMgr::QUEST_CLEAR) vSlot[i]->setY(ROW_STEP * k++);
    for (std::size_t i = 0; i < filled; ++i)
        if (vSlot[i]->getQuestState() != QuestMgr::QUEST_CLEAR) vSlot[i]->setY(ROW_STEP * k++);

    if (reset) mSlotSc->update();
}

void PopQuest::updateNewMark() {
    if (!drawFlag) return;
    const QuestMgr& quests = QuestMgr::getInstance();
    // Every tab's mark is refreshed, not just the active one's, since a quest may be claimable on
    // a tab that is not listed.
    mNewMarks[TAB_COMMON]->setVisible(quests.chkClearCommon());
    mNewMarks[TAB_STAGE]->setVisible(quests.chkClearStory());
    mNewMarks[TAB_ARENA]->setVisible(quests.chkClearBattle());
    mNewMarks[TAB_BASE]->setVisible(quests.chkClearBase());
}

std::vector<PopQuestSlotPtr> PopQuest::listedRows() const {
    std::vector<PopQuestSlotPtr> rows;
    for (const auto& row : vSlot)
        if (row->visible()) rows.push_back(row);
    // vSlot is in table order, so sorting by y gives the order seen on screen.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->y() < b->y(); });
    return rows;
}

bool PopQuest::tabSelected(int index) const {
    if (!drawFlag || index < 0 || index >= TAB_COUNT) return false;
    // The selection is read from the frame setQuestList() put on the button, not from mActiveTab.
    // It relies on getFrame() giving an equal texture for the same name.
    return mTabs[static_cast<std::size_t>(index)]->upState() ==
           Assets::getFrame(Assets::getPopupGame(), QUEST_TAB_SELECTED);
}

// ---- replies and controls ----

void PopQuest::updateQuestResult(int qtype, int qidx) {
    if (!drawFlag) return;
    // -1 stays on the current tab, and false skips the list's update(). The claimed row is read
    // again and may move out of the claimable block.
    setQuestList(-1, false);
    updateNewMark();
    // Comes after the rows have their new places, as update() was skipped for them.
    mSlotSc->chkRealVisible();
    PopMsg::getInstance().init("quest_reward", QuestMgr::getQuestRewardStr(qtype, qidx));
    // A reward may be a free draw, which the shop button's mark shows.
    if (const auto& base = mGame.inGame()) {
        base->updateQuestNewMark();
        base->updateLeftBtnNewMark();
    }
}

void PopQuest::onClose(platform::Event&) {
    // Hides without destroying, so the next init() reuses the tree and the tab last chosen is
    // still in mActiveTab.
    hide();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
}

void PopQuest::onTab(platform::Event& event) {
    for (int i = 0; i < TAB_COUNT; ++i) {
        // All tabs share this handler, so the sender is found by comparing addresses. The cast
        // makes both sides pointers to the same base class.
        if (event.currentTarget() !=
            static_cast<platform::EventDispatcher*>(mTabs[static_cast<std::size_t>(i)].get()))
            continue;
        // Pressing the tab already open does nothing: no sound and no refill of the list.
        if (i == mActiveTab) return;
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
        setQuestList(i);
        return;
    }
}
