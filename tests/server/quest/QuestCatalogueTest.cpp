// The server pays what the client's quest popup promises: its catalogue is compared here,
// quest by quest, with the client's own quest manager.
#include "server/quest/QuestCatalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpData.hpp"
#include "gameManager/QuestMgr.hpp"
#include "server/StartSet.hpp"
#include "server/quest/QuestMission.hpp"

namespace server {
namespace {

using Q = ::QuestMgr;

// Translates by name, so the two enums need not share their numeric values. The return after the
// switch is reached only by a value outside the named scopes.
QuestScope scopeOf(Q::Scope scope) {
    switch (scope) {
        case Q::Scope::Account:
            return QuestScope::ACCOUNT;
        case Q::Scope::Daily:
            return QuestScope::DAILY;
        case Q::Scope::PerDuzi:
            return QuestScope::DINOBOT;
    }
    return QuestScope::ACCOUNT;
}

// Walks the client's list of quest types and asks both sides for each quest. A change to a reward
// or a mission on one side alone fails here with the type and index.
TEST(ServerQuestCatalogueTest, EveryQuestPaysWhatTheClientShows) {
    int quests = 0;
    for (int id : Q::QUEST_TYPE_ORDER) {
        const QuestType* type = QuestCatalogue::find(id);
        // This has to be an ASSERT, because type is dereferenced in the lines below.
        ASSERT_NE(type, nullptr) << "type " << id;
        // The loop uses the server's count as the index for both catalogues, so the test stops if
        // the counts differ.
        ASSERT_EQ(type->count(), Q::getQuestNum(id)) << "type " << id;
        EXPECT_EQ(type->scope, scopeOf(*Q::getQuestScope(id))) << "type " << id;
        for (int i = 0; i < type->count(); ++i) {
            const auto client = Q::getQuestReward(id, i);
            const auto ours = QuestCatalogue::reward(id, i);
            ASSERT_TRUE(client && ours) << id << "/" << i;
            // Here the numeric values do matter: each server reward kind must have the same number
            // as the client's reward type.
            EXPECT_EQ(static_cast<int>(ours->kind), client->type) << id << "/" << i;
            EXPECT_EQ(ours->amount, client->amount) << id << "/" << i;
            // The server leaves the mission empty where the client answers -1, and value_or makes
            // the two comparable.
            EXPECT_EQ(QuestCatalogue::mission(id, i).value_or(-1), Q::getQuestMission(id, i))
                << id << "/" << i;
            ++quests;
        }
        // The index equal to the count is the first one past the end. It and -1 must give no
        // reward instead of reading outside the table.
        EXPECT_FALSE(QuestCatalogue::reward(id, type->count())) << "type " << id;
        EXPECT_FALSE(QuestCatalogue::reward(id, -1)) << "type " << id;
    }
    // 13 account and daily quests and 107 per dinobot.
    EXPECT_EQ(quests, 120);
    // Each client type was found above, so equal sizes show that the server has no further types
    // of its own.
    EXPECT_EQ(QuestCatalogue::all().size(), Q::QUEST_TYPE_ORDER.size());
    for (int id : {-1, 1, 18, 19, 23, 99}) {
        EXPECT_EQ(QuestCatalogue::find(id), nullptr) << id;
        EXPECT_FALSE(Q::isQuestType(id)) << id;
    }
}

// Compares the keys as sets, so their order does not matter. Daily types are left out because the
// client's save object does not hold them.
TEST(ServerQuestCatalogueTest, TheUploadKeysAreTheClientsOwn) {
    std::set<std::string> ours;
    for (const auto& type : QuestCatalogue::all())
        if (type.scope != QuestScope::DAILY) ours.insert(std::string(type.key));
    std::set<std::string> client;
    const auto upload = Q::getInstance().getSaveObj();
    for (const auto& [key, value] : upload.items()) client.insert(key);
    // The client's managers are singletons, so they are reset here to keep this test's instances
    // from reaching later ones.
    Q::resetInstance();
    DataMgr::resetInstance();
    EXPECT_EQ(ours, client);
}

// expForLevel must give the least experience that reaches a level: the client's curve reads
// exactly that amount as the level and one point less as the level below.
TEST(ServerQuestCatalogueTest, TheLevelMissionsUseTheClientsLevelCurve) {
    for (int i = 0; i < Q::QUEST_DUZI_LV_NUM; ++i) {
        const int level = Q::getQuestMission(Q::QUEST_DUZI_LV, i);
        const auto exp = static_cast<int>(QuestMission::expForLevel(level));
        EXPECT_EQ(DuziMgr::calcDuziLv(exp), level) << level;
        EXPECT_EQ(DuziMgr::calcDuziLv(exp - 1), level - 1) << level;
    }
    // The client's table is indexed from 0, so level 60 stands at 59.
    EXPECT_EQ(QuestMission::expForLevel(60), DuziMgr::DUZI_EXP_TABLE[59]);
}

// Builds each piece as the client's own item, so type, grade and level are what the client reads
// from the code.
TEST(ServerQuestCatalogueTest, TheStartSetIsAHeadABodyAndALegOfGradeD) {
    std::set<std::string> parts;
    for (const auto& piece : StartSet::PIECE_LIST) {
        const EqpData item(1, std::string(piece.code), static_cast<int>(piece.att),
                           static_cast<int>(piece.def), static_cast<int>(piece.sta), 0, 0, 0, 0, 0);
        parts.insert(item.type());
        EXPECT_EQ(item.grade(), "D") << piece.code;
        EXPECT_EQ(item.lv(), 1) << piece.code;
        // Each piece raises the stat its part stands for, and no other.
        const int own = item.type() == "H" ? item.att() : item.type() == "B" ? item.def() : item.sta();
        EXPECT_GT(own, 0) << piece.code;
        // The sum of the three stats equals the piece's own stat only if the other two add
        // nothing.
        EXPECT_EQ(item.att() + item.def() + item.sta(), own) << piece.code;
    }
    // The set drops duplicates, so two heads and a leg would fail here.
    EXPECT_EQ(parts, (std::set<std::string>{"H", "B", "L"}));
}

}  // namespace
}  // namespace server
