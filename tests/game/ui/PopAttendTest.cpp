// The check-in popup over the real root and server client (the transport faked): the five tiles
// of the row for each day count, today's flash, the message, and the values of a hostile reply.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/net/ConnectTestEnv.hpp"
#include "server/reward/RewardTables.hpp"
#include "ui/PopAttend.hpp"
#include "util/Lang.hpp"

namespace {

using json = nlohmann::json;
using Tile = PopAttendSlot;

// Replies pass through the real client, so a check covers the path from the JSON fields to the
// tiles. days() and states() read the tiles back in slot order and compare as whole rows.
class PopAttendTest : public ConnectTestEnv {
  protected:
    PopAttend& pop() { return *game().popAttend(); }

    /// The check-in as the server's reply brings it.
    void checkIn(const json& cnt, const json& showJewel, const json& today = 10, const json& event = 0) {
        // The request must be waiting before answer() can complete it. The totals for jewel, gold
        // and energy are fixed because these tests look at the popup alone.
        net().connAttend();
        answer("TRUE", {{"attend_cnt", cnt},
                        {"show_jewel", showJewel},
                        {"attend_jewel", today},
                        {"evt_jewel", event},
                        {"jewel", 330},
                        {"gold", 150},
                        {"energy", 250}});
        // The other-games list may follow; it changes nothing here.
        if (!fake().pendingIds().empty()) answer("TRUE", {{"new_list", json::array()}});
    }
    // Places 0 and 1 pay the same crystals, as do places 2 and 3, so a difference between their
    // texts comes from the extra line.
    static json row() { return json::array({5, 5, 10, 10, 30}); }

    std::vector<std::string> days() {
        std::vector<std::string> out;
        for (const auto& tile : pop().slots()) out.push_back(tile->shownDay());
        return out;
    }
    std::vector<int> states() {
        std::vector<int> out;
        for (const auto& tile : pop().slots()) out.push_back(tile->state());
        return out;
    }
};

// The count chooses both the row and the place in it. For count 7, (7 - 1) % 5 = 1 is today's
// place and 7 - 1 = 6 is the first day shown; count 5 still belongs to the first row, count 6
// opens the second.
TEST_F(PopAttendTest, TheTilesForCountsOneToTen) {
    struct Case {
        int cnt;
        int firstDay;
        int today;
    };
    const Case cases[] = {{1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 1, 3}, {5, 1, 4},
                          {6, 6, 0}, {7, 6, 1}, {8, 6, 2}, {9, 6, 3}, {10, 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cnt);
        checkIn(c.cnt, row());
        ASSERT_TRUE(pop().visible());
        std::vector<std::string> expectedDays;
        std::vector<int> expectedStates;
        for (int i = 0; i < 5; ++i) {
            expectedDays.push_back(std::to_string(c.firstDay + i) + "days");
            // With count 3 today's place is 2: tiles 0 and 1 are received, tile 2 is today's,
            // tiles 3 and 4 are to come.
            expectedStates.push_back(i < c.today    ? Tile::STATE_RECEIVED
                                     : i == c.today ? Tile::STATE_TODAY
                                                    : Tile::STATE_TO_COME);
        }
        EXPECT_EQ(days(), expectedDays);
        EXPECT_EQ(states(), expectedStates);
        for (int i = 0; i < 5; ++i) {
            Tile& tile = *pop().slots()[static_cast<std::size_t>(i)];
            // The brightness filter is read on each tile, so it has to exist even on a received
            // one, whose picture does not carry it.
            const double brightness = tile.brf()->brightness();
            if (i < c.today) {
                EXPECT_EQ(tile.img().filter(), nullptr) << "received: plain";
            } else if (i == c.today) {
                EXPECT_DOUBLE_EQ(brightness, 1) << "today flashes";
            } else {
                EXPECT_DOUBLE_EQ(brightness, -0.3) << "to come: darkened";
            }
        }
        EXPECT_EQ(pop().slots()[0]->shownReward(), "5crystal");
        EXPECT_EQ(pop().slots()[4]->shownReward(), "30crystal");
        // Today's flash fades out in 1.1 s.
        frame(67);
        // 1.1 s is 66 frames at 60 a second; one more makes sure the fade has ended. Today's tile
        // then rests at 0, neither lit nor darkened.
        EXPECT_NEAR(pop().slots()[static_cast<std::size_t>(c.today)]->brf()->brightness(), 0, 1e-9);
        // Closing in each round makes the next reply open the popup anew, which the ten opening
        // and ten closing sounds below depend on.
        tapOn(pop().closeBtn());
        EXPECT_FALSE(pop().visible());
    }
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 10);
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 10);
}

TEST_F(PopAttendTest, TheExtraLineBelongsToTheTilesPlace) {
    // These counts put today at places 0, 1 and 2 of rows that start at days 1, 6 and 11. The
    // rewards must read the same in all three, since they depend on neither the day nor today's
    // place.
    for (int cnt : {1, 7, 13}) {
        SCOPED_TRACE(cnt);
        checkIn(cnt, row());
        EXPECT_EQ(pop().slots()[0]->shownReward(), "5crystal");
        EXPECT_EQ(pop().slots()[1]->shownReward(), "5crystal\n+1000Gold");
        EXPECT_EQ(pop().slots()[2]->shownReward(), "10crystal\n+100Energy");
        EXPECT_EQ(pop().slots()[3]->shownReward(), "10crystal\n+300Energy");
        EXPECT_EQ(pop().slots()[4]->shownReward(), "30crystal");
    }
    Lang::set("ko");
    // rewardText() takes a place counted from 0, so 1 is the second tile; dayText() takes the day
    // number itself.
    EXPECT_EQ(Tile::rewardText(1, 5), "5보석\n+1000골드");
    EXPECT_EQ(Tile::dayText(3), "3일");
    Lang::set("ja");
    EXPECT_EQ(Tile::rewardText(3, 10), "10宝石\n+300エネルギー");
    EXPECT_EQ(Tile::dayText(3), "3日");
    // The language is shared by the whole process, so it is put back before other tests read
    // English texts.
    Lang::reset();
}

// The tiles' fixed texts and the message's extra name exactly what our server pays each day.
TEST_F(PopAttendTest, TheTilesSayWhatTheServerPays) {
    // The loop counts places from 0 while message() counts days from 1, hence place + 1 below.
    for (int place = 0; place < 5; ++place) {
        SCOPED_TRACE(place);
        const auto& paid = server::reward_tables::ATTEND_EXTRA[static_cast<std::size_t>(place)];
        std::string said;
        if (paid.gold > 0) said = "+" + std::to_string(paid.gold) + "Gold";
        // Energy replaces the gold text instead of joining it, so this comparison fits a table
        // that pays at most one of the two at a place.
        if (paid.energy > 0) said = "+" + std::to_string(paid.energy) + "Energy";
        EXPECT_EQ(Tile::extraLine(place), said);
        const std::string message = PopAttend::message(place + 1, 5, 0);
        // Searching up to the closing tag also catches an extra too many: where nothing extra is
        // paid, the tag must follow "crystals" directly.
        EXPECT_NE(message.find("crystals" + said + "</font>"), std::string::npos) << message;
    }
}

TEST_F(PopAttendTest, TheMessageNamesTheDaysAndTodaysReward) {
    struct Case {
        const char* lang;
        int days, today, event;
        const char* text;
    };
    // The extra follows the place, not the day: day 7 is place 1 and names 1000 gold, day 10 is
    // place 4 and names none. An event grant is written as "30+20", not added up, and is left out
    // when it is 0. Korean puts the extra before the crystals, English and Japanese after them.
    const Case cases[] = {
        {"en", 1, 5, 0,
         "Since you have checked-in for <font color='#ff9900'>1 days,</font><br> you have obtained "
         "<font color='#00F6FF'>5 crystals</font>"},
        {"en", 7, 5, 0,
         "Since you have checked-in for <font color='#ff9900'>7 days,</font><br> you have obtained "
         "<font color='#00F6FF'>5 crystals+1000Gold</font>"},
        {"en", 5, 30, 0,
         "Since you have checked-in for <font color='#ff9900'>5 days,</font><br> you have obtained "
         "<font color='#00F6FF'>30 crystals</font>"},
        {"en", 3, 30, 20,
         "Since you have checked-in for <font color='#ff9900'>3 days,</font><br> you have obtained "
         "<font color='#00F6FF'>30+20 crystals+100Energy</font>"},
        {"ko", 7, 5, 0,
         "<font color='#ff9900'>7일 동안 출석</font>을 하여 보상으로<br><font "
         "color='#00F6FF'>1000골드+5보석</font>을 "
         "받았습니다."},
        {"ko", 4, 30, 20,
         "<font color='#ff9900'>4일 동안 출석</font>을 하여 보상으로<br><font "
         "color='#00F6FF'>300에너지+30+20보석</font>"
         "을 받았습니다."},
        {"ja", 8, 10, 0,
         "<font color='#ff9900'>8日間出席したため、</font>補償として<br><font "
         "color='#00F6FF'>10宝石+100エネルギー</font>"
         "をもらいました。"},
        {"ja", 10, 30, 20,
         "<font color='#ff9900'>10日間出席したため、</font>補償として<br><font "
         "color='#00F6FF'>30+20宝石</font>"
         "をもらいました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.days));
        Lang::set(c.lang);
        EXPECT_EQ(PopAttend::message(c.days, c.today, c.event), c.text);
    }
    Lang::reset();
    // The cases above call the static function; this one shows that a reply puts the same text in
    // the popup's own field.
    checkIn(7, row(), 5, 0);
    EXPECT_EQ(pop().descTxt().text(), PopAttend::message(7, 5, 0));
}

// Counts below 1 read as day 1. Amounts that are missing, negative or not numbers read as 0, and
// entries after the fifth are dropped. The largest int is held at day 99999: (99999 - 1) % 5 = 3
// is today's place, so the row starts at 99996.
TEST_F(PopAttendTest, HostileValuesNeverIndexOutsideTheFiveTiles) {
    struct Case {
        json cnt;
        json showJewel;
        std::vector<std::string> days;
        int today;
        std::vector<std::string> rewards;
    };
    const std::vector<std::string> firstRow = {"1days", "2days", "3days", "4days", "5days"};
    const Case cases[] = {
        {0,
         row(),
         firstRow,
         0,
         {"5crystal", "5crystal\n+1000Gold", "10crystal\n+100Energy", "10crystal\n+300Energy", "30crystal"}},
        {-12,
         row(),
         firstRow,
         0,
         {"5crystal", "5crystal\n+1000Gold", "10crystal\n+100Energy", "10crystal\n+300Energy", "30crystal"}},
        {3,
         json::array({7}),
         firstRow,
         2,
         {"7crystal", "0crystal\n+1000Gold", "0crystal\n+100Energy", "0crystal\n+300Energy", "0crystal"}},
        {2,
         json::array(),
         firstRow,
         1,
         {"0crystal", "0crystal\n+1000Gold", "0crystal\n+100Energy", "0crystal\n+300Energy", "0crystal"}},
        {4,
         json::array({-5, "x", 10, 10, 30, 99, 99}),
         firstRow,
         3,
         {"0crystal", "0crystal\n+1000Gold", "10crystal\n+100Energy", "10crystal\n+300Energy", "30crystal"}},
        {INT_MAX,
         row(),
         {"99996days", "99997days", "99998days", "99999days", "100000days"},
         3,
         {"5crystal", "5crystal\n+1000Gold", "10crystal\n+100Energy", "10crystal\n+300Energy", "30crystal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cnt.dump() + " " + c.showJewel.dump());
        // Each case also carries a negative grant for today and for the event; both must arrive in
        // the popup's arguments as 0.
        checkIn(c.cnt, c.showJewel, -4, -9);
        ASSERT_TRUE(pop().visible());
        EXPECT_EQ(days(), c.days);
        EXPECT_EQ(pop().slots()[static_cast<std::size_t>(c.today)]->state(), Tile::STATE_TODAY);
        std::vector<std::string> rewards;
        for (const auto& tile : pop().slots()) rewards.push_back(tile->shownReward());
        EXPECT_EQ(rewards, c.rewards);
        // The list is brought to five amounts whatever its length in the reply, so the tiles can
        // index it by place.
        EXPECT_EQ(pop().args().amounts.size(), 5u);
        EXPECT_EQ(pop().args().today, 0) << "a negative grant reads as none";
        EXPECT_EQ(pop().args().event, 0);
        pop().hide();
    }
    // A caller that hands the popup raw values is no danger either.
    game().showAttend(PopAttend::Args{0, {}, 0, 0});
    // A count of 0 with no amounts, given without a reply, still ends on the first row, so the
    // popup limits its values itself and does not rely on the reply's reader.
    EXPECT_EQ(days(), firstRow);
    EXPECT_EQ(pop().slots()[0]->state(), Tile::STATE_TODAY);
    // A reply whose row is no list opens nothing.
    pop().hide();
    // The row is one JSON string here, not an array. The popup was hidden just before, so being
    // visible afterwards could only come from this reply.
    checkIn(3, "5,5,10");
    EXPECT_FALSE(pop().visible());
}

}  // namespace
