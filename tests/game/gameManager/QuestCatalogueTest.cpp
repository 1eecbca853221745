/*
 * Checks the fixed quest catalogue: which types exist, how many quests each has, and the mission,
 * reward and title of every kind of entry. Nearly all lookups are static and take a type and a
 * zero-based index, with -1, an empty text or an empty optional for a pair that does not exist.
 * Titles and reward texts are put together at the time of the call from the Lang setting, and the
 * start title also from the main dinobot in DataMgr, so tests set those before they ask.
 */
#include <map>

#include "game/gameManager/QuestTestEnv.hpp"

namespace {

using Q = QuestMgr;
using R = QuestMgr::QuestReward;

class QuestCatalogueTest : public QuestTestEnv {};

TEST_F(QuestCatalogueTest, CountsPerScopeAndGroup) {
    std::map<Q::Scope, int> byScope;
    std::map<Q::Group, int> byGroup;
    int types = 0;
    for (const int type : Q::QUEST_TYPE_ORDER) {
        // The scope and group come back as optionals that are dereferenced below, so an unknown
        // type has to stop the test here.
        ASSERT_TRUE(Q::isQuestType(type)) << type;
        byScope[*Q::getQuestScope(type)] += Q::getQuestNum(type);
        byGroup[*Q::getQuestGroup(type)] += Q::getQuestNum(type);
        ++types;
    }
    EXPECT_EQ(types, 20);
    // Both splits add up to the same 120 quests: 13 + 107 by scope and 13 + 17 + 24 + 66 by group.
    EXPECT_EQ(byScope[Q::Scope::Account] + byScope[Q::Scope::Daily], 13);
    EXPECT_EQ(byScope[Q::Scope::Daily], 3);
    EXPECT_EQ(byScope[Q::Scope::PerDuzi], 107);
    EXPECT_EQ(byGroup[Q::Group::Common], 13);
    EXPECT_EQ(byGroup[Q::Group::Story], 17);
    EXPECT_EQ(byGroup[Q::Group::Battle], 24);
    EXPECT_EQ(byGroup[Q::Group::Base], 66);

    // The listing order walks the groups one after the other.
    Q::Group last = Q::Group::Common;
    for (const int type : Q::QUEST_TYPE_ORDER) {
        // Comparing the enum values ties the listing order to the order in which the groups are
        // declared; moving either one alone breaks this check.
        EXPECT_GE(static_cast<int>(*Q::getQuestGroup(type)), static_cast<int>(last)) << type;
        last = *Q::getQuestGroup(type);
    }
}

TEST_F(QuestCatalogueTest, TypesOutsideTheCatalogue) {
    // 1, 18 and 19 are gaps between used type numbers, while the others lie outside the range.
    for (const int type : {1, 18, 19, -1, 23, 100}) {
        EXPECT_FALSE(Q::isQuestType(type)) << type;
        EXPECT_EQ(Q::getQuestNum(type), 0);
        // An unknown quest reads as done, so it appears neither open nor ready to claim.
        EXPECT_EQ(quests().getQuestState(type, 0), Q::QUEST_DONE);
        EXPECT_EQ(Q::getQuestMission(type, 0), -1);
        EXPECT_EQ(Q::getQuestTitle(type, 0), "");
        EXPECT_FALSE(Q::getQuestReward(type, 0).has_value());
        EXPECT_EQ(Q::getQuestRewardStr(type, 0), "");
        EXPECT_EQ(quests().chkQuest(type, 9999, true), -1);
    }
    // Indexes past a type's count are no quest either.
    EXPECT_EQ(Q::getQuestMission(Q::QUEST_TIER, 4), -1);
    EXPECT_EQ(Q::getQuestMission(Q::QUEST_TIER, -1), -1);
    EXPECT_FALSE(Q::getQuestReward(Q::QUEST_WIN, 10).has_value());
    EXPECT_EQ(Q::getQuestTitle(Q::QUEST_STAGE, 16), "");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 10), Q::QUEST_DONE);
}

TEST_F(QuestCatalogueTest, SingleQuestTypesHaveNoMission) {
    for (const int type : {Q::QUEST_DAY_STAGE, Q::QUEST_DAY_ARENA, Q::QUEST_DAY_DRAW, Q::QUEST_START}) {
        EXPECT_EQ(Q::getQuestNum(type), 1);
        // -1 also stands for a quest that exists but has no number to reach. Only getQuestNum, 1
        // here and 0 for an unknown type, tells the two apart.
        EXPECT_EQ(Q::getQuestMission(type, 0), -1);
    }
    for (const int type : {Q::QUEST_DAY_STAGE, Q::QUEST_DAY_ARENA, Q::QUEST_DAY_DRAW}) {
        EXPECT_EQ(Q::getQuestReward(type, 0), (R{Q::REWARD_GOLD, 1000}));
    }
    EXPECT_EQ(Q::getQuestReward(Q::QUEST_START, 0), (R{Q::REWARD_START_EQP, 1}));
}

// One catalogue entry with all its texts. A mission of -1 means there is no number to reach. The
// Japanese reward texts have no column here because JapaneseRewardTexts checks them.
struct FullQuest {
    int type;
    int index;
    int mission;
    R reward;
    const char* english;
    const char* korean;
    const char* japanese;
    const char* rewardEn;
    const char* rewardKo;
};

TEST_F(QuestCatalogueTest, AFewQuestsInFull) {
    const FullQuest cases[] = {
        {Q::QUEST_DAY_DRAW,
         0,
         -1,
         {Q::REWARD_GOLD, 1000},
         "[Daily] One purchase of equipment",
         "[매일] 장비구매 1회 진행",
         "[毎日]機器の購入1回",
         "1000Golds",
         "1000골드"},
        {Q::QUEST_START,
         0,
         -1,
         {Q::REWARD_START_EQP, 1},
         "Tyrannosaurus start",
         "티라노사우루스 최초 시작",
         "ティラノサウルス最初の起動",
         "Normal Armor Set",
         "일반장비세트"},
        {Q::QUEST_STAGE,
         4,
         4,
         {Q::REWARD_ENERGY, 150},
         "Wrecked City Hard clear",
         "파괴된 도시 어려움 클리어",
         "破壊された都市 難しいクリア",
         "150Energys",
         "150에너지"},
        {Q::QUEST_STAGE,
         15,
         15,
         {Q::REWARD_CRYSTAL, 160},
         "Secret Laboratory Very Hard clear",
         "비밀 연구소 아주 어려움 클리어",
         "秘密研究所 非常に難しいクリア",
         "160Crystals",
         "160보석"},
        {Q::QUEST_TIER,
         0,
         1,
         {Q::REWARD_CRYSTAL, 50},
         "Silver Rank Achieved",
         "실버 등급 최초 달성",
         "シルバー等級最初達成",
         "50Crystals",
         "50보석"},
        {Q::QUEST_WIN,
         2,
         30,
         {Q::REWARD_CRYSTAL, 20},
         "Victory x30",
         "승리 횟수 30 달성",
         "勝利回数30回達成",
         "20Crystals",
         "20보석"},
        {Q::QUEST_WINNING,
         9,
         50,
         {Q::REWARD_CRYSTAL, 200},
         "Victory Streak x50",
         "50 연승 달성",
         "50連勝達成",
         "200Crystals",
         "200보석"},
        {Q::QUEST_DUZI_LV,
         7,
         40,
         {Q::REWARD_EQP_COUPON3, 1},
         "Achieve Dinobot level 40",
         "다이노봇 40 레벨 달성",
         "ダイノボット40レベル達成",
         "Superior Armor coupon x1",
         "최고급장비쿠폰 x1"},
        {Q::QUEST_UPG_EQP,
         1,
         10,
         {Q::REWARD_GOLD, 4000},
         "Armor Upgrade x10",
         "갑옷 강화  10회 해보기",
         "鎧強化10回してみる",
         "4000Golds",
         "4000골드"},
        {Q::QUEST_UPG_EQP_C,
         2,
         15,
         {Q::REWARD_ENERGY, 500},
         "Creating a Level 15 or more C-grade armor",
         "15레벨 이상의 C등급 갑옷 만들기",
         "15レベル以上のC級鎧を作る",
         "500Energys",
         "500에너지"},
        {Q::QUEST_SLOT_EQP,
         0,
         25,
         {Q::REWARD_ENERGY, 500},
         "25armor slots to expand",
         "갑옷 슬롯 25개 확장하기",
         "補給箱のスロット25個の拡張",
         "500Energys",
         "500에너지"},
        {Q::QUEST_SKL_UP,
         4,
         25,
         {Q::REWARD_EQP_COUPON2, 2},
         "Powerful Attack Upgrade Level 25 Completed",
         "필살 공격 강화 25단계 달성",
         "必殺攻撃強化25段階達成",
         "Ultimate Armor coupon x2",
         "고급장비쿠폰 x2"},
        {Q::QUEST_ATT_UP,
         0,
         5,
         {Q::REWARD_EQP_COUPON1, 1},
         "Duzi Attack Upgrade Level 5 Completed",
         "공격력 강화 5단계 달성",
         "攻撃力強化5段階達成",
         "Normal Armor coupon x1",
         "일반장비쿠폰 x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.english));
        EXPECT_EQ(Q::getQuestMission(c.type, c.index), c.mission);
        // Comparing the optional with a plain reward also fails when the optional is empty, so no
        // separate has_value check is needed.
        EXPECT_EQ(Q::getQuestReward(c.type, c.index), c.reward);
        // Has to be set again in every round, as the round before ended in Japanese.
        Lang::set("en");
        EXPECT_EQ(Q::getQuestTitle(c.type, c.index), c.english);
        EXPECT_EQ(Q::getQuestRewardStr(c.type, c.index), c.rewardEn);
        Lang::set("ko");
        EXPECT_EQ(Q::getQuestTitle(c.type, c.index), c.korean);
        EXPECT_EQ(Q::getQuestRewardStr(c.type, c.index), c.rewardKo);
        Lang::set("ja");
        EXPECT_EQ(Q::getQuestTitle(c.type, c.index), c.japanese);
    }
}

TEST_F(QuestCatalogueTest, JapaneseRewardTexts) {
    Lang::set("ja");
    // The seven calls reach the three currencies, the three coupon kinds and the start set, so
    // each kind of reward text is read once in Japanese.
    EXPECT_EQ(Q::getQuestRewardStr(Q::QUEST_STAGE, 0), "500ゴールド");
    EXPECT_EQ(Q::getQuestRewardStr(Q::QUEST_STAGE, 1), "50エネルギー");
    EXPECT_EQ(Q::getQuestRewardStr(Q::QUEST_STAGE, 2), "10宝石");
    EXPECT_EQ(Q::getQuestRewardStr(Q::QUEST_DUZI_LV, 2), "一般鎧クーポン x3");
    EXPECT_EQ(Q::getQuestRewardStr(Q::QUEST_DUZI_LV, 6), "高級鎧クーポン x4");
    EXPECT_EQ(Q::getQuestRewardStr(Q::QUEST_DUZI_LV, 9), "最高級鎧クーポン x3");
    EXPECT_EQ(Q::getQuestRewardStr(Q::QUEST_START, 0), "一般機器セット");
}

TEST_F(QuestCatalogueTest, StartTitleNamesTheCurrentMainDinobot) {
    // The title is built from the main dinobot at the moment of the call. The same quest reads
    // "Tyrannosaurus start" for index 0 in the test above.
    DataMgr::getInstance().setUserDuzi(7);
    EXPECT_EQ(Q::getQuestTitle(Q::QUEST_START, 0), "Iron T-Rex start");
    DataMgr::getInstance().setUserDuzi(4);
    EXPECT_EQ(Q::getQuestTitle(Q::QUEST_START, 0), "Mosasaurus start");
}

TEST_F(QuestCatalogueTest, LabTypesShareMissionsAndRewards) {
    // Attack is the reference that the other three types are compared with, index by index. Index
    // 0 asks for level 5 and index 4 for level 25 in all four; only the titles differ.
    for (int i = 0; i < Q::QUEST_ATT_UP_NUM; ++i) {
        for (const int type : {Q::QUEST_DEF_UP, Q::QUEST_STA_UP, Q::QUEST_SKL_UP}) {
            EXPECT_EQ(Q::getQuestMission(type, i), Q::getQuestMission(Q::QUEST_ATT_UP, i));
            EXPECT_EQ(Q::getQuestReward(type, i), Q::getQuestReward(Q::QUEST_ATT_UP, i));
        }
    }
    EXPECT_NE(Q::getQuestTitle(Q::QUEST_ATT_UP, 0), Q::getQuestTitle(Q::QUEST_DEF_UP, 0));
}

TEST_F(QuestCatalogueTest, GradeTypesAskForLevelsFiveToTwenty) {
    for (const int type : {Q::QUEST_UPG_EQP_D, Q::QUEST_UPG_EQP_C, Q::QUEST_UPG_EQP_B, Q::QUEST_UPG_EQP_A,
                           Q::QUEST_UPG_EQP_S}) {
        EXPECT_EQ(Q::getQuestNum(type), 4);
        // Gives 5, 10, 15 and 20, the last being the highest level an item can reach.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Q::getQuestMission(type, i), 5 * (i + 1));
    }
    EXPECT_EQ(Q::getQuestReward(Q::QUEST_UPG_EQP_S, 3), (R{Q::REWARD_CRYSTAL, 250}));
    EXPECT_EQ(Q::getQuestReward(Q::QUEST_UPG_EQP_B, 0), (R{Q::REWARD_ENERGY, 1000}));
}

TEST_F(QuestCatalogueTest, StageQuestTitlesCoverEveryPosition) {
    // Three difficulties follow each other for every stage: position 4 is 4 / 3 = 1, the second
    // stage, with 4 % 3 = 1, Hard. Position 15 breaks the pattern, as the last stage has a single
    // quest and it is Very Hard, not Normal.
    EXPECT_EQ(ArenaMgr::getQuestStageTiele(0), "Old Forest Normal");
    EXPECT_EQ(ArenaMgr::getQuestStageTiele(8), "Windy Ocean Very Hard");
    EXPECT_EQ(ArenaMgr::getQuestStageTiele(14), "Closed Base Very Hard");
    EXPECT_EQ(ArenaMgr::getQuestStageTiele(15), "Secret Laboratory Very Hard");
    EXPECT_EQ(ArenaMgr::getQuestStageTiele(16), "");
    EXPECT_EQ(ArenaMgr::getQuestStageTiele(-1), "");
    Lang::set("ko");
    EXPECT_EQ(ArenaMgr::getQuestStageTiele(9), "붉은 사막 보통");
    // The mission of a stage quest is its own position, so the number is an identifier of the
    // stage and difficulty and not an amount to reach.
    for (int i = 0; i < Q::QUEST_STAGE_NUM; ++i) EXPECT_EQ(Q::getQuestMission(Q::QUEST_STAGE, i), i);
}

}  // namespace
