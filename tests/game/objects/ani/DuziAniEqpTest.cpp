/*
 * Checks how armour and wing frames are put onto a fighter's skeleton by swapping attachments in
 * named slots. changeMyEqp dresses one part, init dresses all parts from a record, and
 * changeWingCustom picks the wing frame together with the leg armour that covers it. The tests
 * read the slots back by name, using attachment names built from the item's code. Items worn stay
 * in force between calls, so several tests undress or replace them on the same actor to show that
 * nothing is left behind.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "game/objects/ani/DuziAniTestEnv.hpp"

namespace {

class DuziAniEqpTest : public DuziAniTestEnv {
  protected:
    // One group of numbered armour slots: the equipment part that fills it, the start of the slot
    // names, the highest number (included), and the middle of the attachment names. Body and leg
    // items fill four groups each, a head item only one.
    struct Family {
        const char* part;
        const char* slot;
        int last;
        const char* piece;
    };
    static const std::vector<Family>& families() {
        static const std::vector<Family> all = {
            {"H", "armor_head_", 4, "_head_"},   {"B", "armor_body_", 5, "_body_"},
            {"B", "armor_tail_", 2, "_tail_"},   {"B", "armor_wing_", 6, "_wing_"},
            {"L", "armor_arm_l_", 3, "_arm_l_"}, {"L", "armor_arm_r_", 3, "_arm_r_"},
            {"L", "armor_leg_l_", 3, "_leg_l_"}, {"L", "armor_leg_r_", 3, "_leg_r_"},
        };
        return all;
    }

    static double alphaOf(const DuziAni& a, const std::string& slot) {
        platform::Slot* s = a.skeletonAni()->skeleton().findSlot(slot);
        // Returns -1 when the skeleton has no such slot, which can't be confused with a real alpha
        // and lets callers test for the slot with >= 0.
        return s ? s->alpha() : -1;
    }
};

TEST_F(DuziAniEqpTest, EveryFamilyShowsThePiecesOfTheItemsGradeDesignAndColour) {
    for (const char* code : {"D0001", "D0004", "D0007"}) {
        const auto a = actor(code);
        platform::Skeleton& sk = a->skeletonAni()->skeleton();
        for (const std::string grade : {"D", "C", "B", "A", "S"}) {
            for (const std::string colour : {"1", "2", "3"}) {
                std::map<std::string, int> shown;
                for (const std::string part : {"H", "B", "L"}) {
                    // Item codes are part, grade, design and colour. "HA12" is a head item of
                    // grade A, design 1, colour 2, and its first piece is named "a12_head_0".
                    const auto eqp = item(part + grade + "1" + colour);
                    a->changeMyEqp(part, eqp);
                }
                std::string lower = grade;
                lower[0] = static_cast<char>(std::tolower(lower[0]));
                for (const Family& f : families()) {
                    for (int n = 0; n <= f.last; ++n) {
                        const std::string slot = f.slot + std::to_string(n);
                        // Skeletons differ in which slots they have, so a missing one is passed
                        // over.
                        if (!sk.findSlot(slot)) continue;
                        SCOPED_TRACE(std::string(code) + " " + grade + colour + " " + slot);
                        const std::string name = lower + "1" + colour + f.piece + std::to_string(n);
                        // Asks the skeleton whether the picture exists; where it does not, the
                        // slot must be empty and not keep the previous item's piece.
                        const bool has = sk.getAttachmentForSlotName(slot, name) != nullptr;
                        EXPECT_EQ(attachmentOf(*a, slot), has ? name : "");
                        if (has) ++shown[f.part];
                    }
                }
                // The generated skeletons draw every part.
                EXPECT_GT(shown["H"], 0) << code;
                EXPECT_GT(shown["B"], 0) << code;
                EXPECT_GT(shown["L"], 0) << code;
            }
        }
    }
    // Named as the items' letters say.
    const auto a = actor("D0001");
    a->changeMyEqp("H", item("HA12"));
    EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "a12_head_0");
    EXPECT_EQ(attachmentOf(*a, "armor_head_1"), "a12_head_1");
    a->changeMyEqp("L", item("LB13"));
    EXPECT_EQ(attachmentOf(*a, "armor_leg_l_0"), "b13_leg_l_0");
}

// Boosters and bare tail swap with the body item's grade alone. BS23 lights them like BS11
// although design and colour differ, and BB11 or no body armour turns them off and brings the tail
// back.
TEST_F(DuziAniEqpTest, AnSGradeBodyLightsTheBoostersAndHidesTheBareTail) {
    const auto a = actor("D0001");
    ASSERT_GE(alphaOf(*a, "boost_0"), 0);
    ASSERT_GE(alphaOf(*a, "a_tail_1"), 0);
    struct Case {
        const char* body;  // "" takes the body armour off
        double boost, tail;
    };
    for (const Case& c : {Case{"BS11", 1, 0}, Case{"BB11", 0, 1}, Case{"BS23", 1, 0}, Case{"", 0, 1}}) {
        SCOPED_TRACE(c.body);
        a->changeMyEqp("B", *c.body ? item(c.body) : nullptr);
        for (const char* boost : {"boost_0", "boost_1", "boost_2"})
            if (alphaOf(*a, boost) >= 0) {
                EXPECT_EQ(alphaOf(*a, boost), c.boost) << boost;
            }
        EXPECT_EQ(alphaOf(*a, "a_tail_1"), c.tail);
        if (!*c.body) {
            // Taking the body item off must also clear its tail and wing groups, not only the
            // torso pieces.
            for (const Family& f : families()) {
                if (std::string(f.part) != "B") continue;
                for (int n = 0; n <= f.last; ++n) {
                    EXPECT_EQ(attachmentOf(*a, f.slot + std::to_string(n)), "");
                }
            }
        }
    }
}

TEST_F(DuziAniEqpTest, OtherPartsChangeNothingAndADesignWithoutPiecesLeavesNoneBehind) {
    const auto a = actor("D0002");
    a->changeMyEqp("H", item("HA11"));
    // Neither a part outside H, B and L nor an empty part name may touch the head armour put on
    // before.
    a->changeMyEqp("W", item("WA11"));
    a->changeMyEqp("", nullptr);
    EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "a11_head_0");
    a->changeMyEqp("H", item("HA91"));  // a design this skeleton has no pictures of
    EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "");
    EXPECT_EQ(attachmentOf(*a, "armor_head_1"), "");
    // A skeleton without wing armour slots dresses its body all the same.
    ASSERT_EQ(a->skeletonAni()->skeleton().findSlot("armor_wing_0"), nullptr);
    a->changeMyEqp("B", item("BA11"));
    EXPECT_EQ(attachmentOf(*a, "armor_body_0"), "a11_body_0");
}

TEST_F(DuziAniEqpTest, InitDressesTheBoundRecordInEveryPart) {
    const auto a = actor("D0006");
    a->init(DuziAni::ARENA_STATUS_NONE, record("HC12", "BS12", "LD11"));
    EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "c12_head_0");
    EXPECT_EQ(attachmentOf(*a, "armor_body_0"), "s12_body_0");
    EXPECT_EQ(attachmentOf(*a, "armor_leg_r_0"), "d11_leg_r_0");
    EXPECT_EQ(alphaOf(*a, "a_tail_1"), 0);
    // A second init with a bare record has to remove what the first put on: the head slot empties
    // and the tail hidden by the S grade body shows again.
    a->init(DuziAni::ARENA_STATUS_NONE, record());
    EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "");
    EXPECT_EQ(alphaOf(*a, "a_tail_1"), 1);
}

// The wing frame is chosen by a number that goes into both names: frame 3 puts "a_arm_r_3" on the
// arm slot and, with LA11 worn, "a11_arm_r_3" on the armour slot over it. Without leg armour the
// second slot stays empty.
TEST_F(DuziAniEqpTest, TheWingFramesCarryTheLegArmourUnlessBare) {
    const auto a = actor("D0007");
    a->init(DuziAni::ARENA_STATUS_NONE, record());
    a->changeWingCustom("3");
    for (const std::string side : {"r", "l"}) {
        EXPECT_EQ(attachmentOf(*a, "a_arm_" + side + "_1"), "a_arm_" + side + "_3");
        EXPECT_EQ(attachmentOf(*a, "armor_c_wing_" + side + "_1"), "");
    }
    a->init(DuziAni::ARENA_STATUS_NONE, record("", "", "LA11"));
    a->changeWingCustom("3");
    for (const std::string side : {"r", "l"})
        EXPECT_EQ(attachmentOf(*a, "armor_c_wing_" + side + "_1"), "a11_arm_" + side + "_3");
    // Passing true changes the wing frame but leaves the armour off, even though leg armour is
    // worn.
    a->changeWingCustom("2", true);
    for (const std::string side : {"r", "l"}) {
        EXPECT_EQ(attachmentOf(*a, "a_arm_" + side + "_1"), "a_arm_" + side + "_2");
        EXPECT_EQ(attachmentOf(*a, "armor_c_wing_" + side + "_1"), "");
    }
    // The wing events switch the frames as the walk beats.
    a->ani(AniMgr::ANI_WALK);
    std::vector<std::string> frames;
    for (int i = 0; i < 46; ++i) {
        step(FRAME);
        const std::string now = attachmentOf(*a, "armor_c_wing_r_1");
        // Keeps only changes, so 46 frames shrink to the order in which pictures appear. The
        // armour slot was empty before the walk, so the first frame must already have filled it or
        // an empty name would head the list.
        if (frames.empty() || frames.back() != now) frames.push_back(now);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"a11_arm_r_1", "a11_arm_r_2", "a11_arm_r_3", "a11_arm_r_4"}));
}

}  // namespace
