#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/objects/ani/DuziAniTestEnv.hpp"
#include "platform/display/Quad.hpp"
#include "support/HeadlessStage.hpp"

namespace {

using DuziAniSnapshotTest = DuziAniTestEnv;

constexpr std::uint32_t kActorBackdrop = 0x283040;

// The eight dinobots in armour: the top row idles facing right, the bottom row is caught in a
// blow facing left as foes do. Each wears a different grade so every design shows.
TEST_F(DuziAniSnapshotTest, TheEightDinobotsInArmourIdleAndMidBlow) {
    testsupport::HeadlessStage h(1600, 640, 1600, 640);
    h.stage().addChild(std::make_shared<platform::Quad>(1600, 640, kActorBackdrop));
    const char* grades = "DCBASDCB";
    const char* colours = "12312312";
    for (int i = 0; i < 8; ++i) {
        const std::string code = "D000" + std::to_string(i + 1);
        const std::string letters = std::string{grades[i]} + "1" + colours[i];
        for (bool foe : {false, true}) {
            SCOPED_TRACE(code + (foe ? " foe" : ""));
            const auto a =
                foe ? AniMgr::getInstance().getEnDuzi(code) : AniMgr::getInstance().getMyDuzi(code);
            ASSERT_TRUE(a);
            a->setPosition(100 + i * 200, foe ? 600 : 290);
            a->setDir(foe ? -1 : 1);
            a->setNscale(0.5);
            h.stage().addChild(a);
            a->init(foe ? DuziAni::ARENA_STATUS_ACTIVE : DuziAni::ARENA_STATUS_NONE,
                    record("H" + letters, "B" + letters, "L" + letters));
            if (foe) {
                platform::Random::gameplay().script({0.9});
                a->ani(AniMgr::ANI_ATTACK);
            }
        }
    }
    h.frame(27);  // the swipe's first strike
    h.draw();
    ASSERT_TRUE(h.framework().snapshot(testsupport::outputDir() / "dinobots_armour.png"));
    // Something of every dinobot is drawn over its feet in both rows.
    for (int i = 0; i < 8; ++i) {
        for (int y : {250, 560}) {
            int drawn = 0;
            for (int dx = -60; dx <= 60; dx += 4)
                for (int dy = -40; dy <= 0; dy += 4)
                    if ((h.pixel(100 + i * 200 + dx, y + dy) & 0xFFFFFF) != kActorBackdrop) ++drawn;
            EXPECT_GT(drawn, 20) << i << " at " << y;
        }
    }
}

}  // namespace
