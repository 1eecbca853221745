// The pre-battle screen's caption and buff button on their own, over the real root's assets.
#include <gtest/gtest.h>

#include "game/RootTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "ui/ArenaArrowBtn.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ReadyDuziBuffIcon.hpp"
#include "ui/ReadyDuziStatus.hpp"
#include "util/Lang.hpp"

namespace {

// Builds the widgets directly instead of opening their screen, so each test decides when they are
// initialised and destroyed.
class ReadyDuziWidgetsTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame(false, false);
        // The buff manager is a singleton, so it is initialised here to keep a buff switched by
        // one test out of the next.
        BuffMgr::getInstance().init();
    }
    // The caller varies only the code, the level and three stats. The rest is fixed, with no
    // equipment and no skill, so that the expected battle power can be worked out by hand from
    // att, def and sta.
    static std::shared_ptr<ArenaDuziData> record(const std::string& code, int lv, int att, int def, int sta) {
        auto r = std::make_shared<ArenaDuziData>();
        r->initEnUserData({{"dcode", code},
                           {"lv", lv},
                           {"att", att},
                           {"def", def},
                           {"sta", sta},
                           {"spd", 100},
                           {"ctd", 100},
                           {"ctp", 100},
                           {"eqpH", ""},
                           {"eqpB", ""},
                           {"eqpL", ""},
                           {"skill", 0}});
        return r;
    }
    // Counts the pixels whose top byte, the alpha, is above 0x80. Faint edges are left out, so the
    // number stands for solid strokes of text.
    static int inkPixels(const platform::RenderTexture& texture) {
        int n = 0;
        for (int y = 0; y < texture.pixelHeight(); ++y)
            for (int x = 0; x < texture.pixelWidth(); ++x)
                if ((texture.pixelAt(x, y) >> 24) > 0x80) ++n;
        return n;
    }
};

// The attack weight depends on the code: 20 gives D0001 its 3400, while 23 gives D0003 100 x 23 +
// 10 x 30 + 1000 x 1.1 = 3700.
TEST_F(ReadyDuziWidgetsTest, ACaptionShowsLevelNameAndBattlePowerOfAnyRecord) {
    struct Case {
        const char* lang;
        std::string code;
        const char* name;
        const char* power;
    };
    // 100 x 20 + 10 x 30 + 1000 x 1.1 = 3400; the Brachiosaurus weighs its attack 23.
    for (const Case& c :
         {Case{"en", "D0001", "Lv.12 Tyrannosaurus", "Battle power : 3400"},
          Case{"en", "D0003", "Lv.12 Brachiosaurus", "Battle power : 3700"},
          Case{"ko", "D0001", nullptr, "전투력 : 3400"}, Case{"ja", "D0001", nullptr, "戦闘力 : 3400"}}) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.code);
        Lang::set(c.lang);
        ReadyDuziStatus caption;
        caption.init(record(c.code, 12, 100, 10, 1000));
        // Looked up after the language is set, since it stands in for the expected name in the
        // cases that give none.
        const std::string name = "Lv.12 " + DuziMgr::getDuziName(c.code);
        EXPECT_EQ(caption.nameText(), c.name ? c.name : name.c_str());
        EXPECT_EQ(caption.powerText(), c.power);
        EXPECT_GT(inkPixels(*caption.texture()), 200) << "both lines are stamped into the picture";
        caption.destroy();
        EXPECT_TRUE(caption.destroyed());
    }
    // The language is global, so it is put back for the tests that follow. The loop uses only
    // EXPECT, so a failed check does not skip this.
    Lang::reset();
}

TEST_F(ReadyDuziWidgetsTest, ACaptionInitialisedAgainKeepsNothingOfTheLastRecord) {
    ReadyDuziStatus caption;
    // Long numbers go first, so that strokes left over from them would show up in the count of the
    // short caption that follows.
    caption.init(record("D0008", 60, 9000, 900, 90000));
    const int busy = inkPixels(*caption.texture());
    caption.init(record("D0002", 1, 1, 1, 1));
    EXPECT_EQ(caption.nameText(), "Lv.1 Triceratops");
    // 1 x 20 + 1 x 30 + 1 x 1.1 = 51.1, shown as 51.
    EXPECT_EQ(caption.powerText(), "Battle power : 51");
    const int plain = inkPixels(*caption.texture());
    EXPECT_GT(plain, 0);
    EXPECT_NE(plain, busy);
    ReadyDuziStatus fresh;
    fresh.init(record("D0002", 1, 1, 1, 1));
    // The equal count is the real proof: a picture that was not wiped would hold more ink than one
    // drawn once.
    EXPECT_EQ(inkPixels(*fresh.texture()), plain) << "the same picture as a caption drawn once";
    // Centred on its x, its picture from 30 px above its y.
    auto holder = std::make_shared<platform::Sprite>();
    auto placed = std::make_shared<ReadyDuziStatus>();
    placed->init(record("D0002", 1, 1, 1, 1));
    holder->addChild(placed);
    placed->setPosition(300, 200);
    // The picture is 190 wide, so centring it on 300 puts its left edge at 300 - 95 = 205, and its
    // top lies at 200 - 30 = 170.
    const auto bounds = placed->getBounds(holder.get());
    EXPECT_DOUBLE_EQ(bounds.x, 205);
    EXPECT_DOUBLE_EQ(bounds.y, 170);
    EXPECT_DOUBLE_EQ(bounds.width, 190);
    placed->destroy();
    fresh.destroy();
    caption.destroy();
}

TEST_F(ReadyDuziWidgetsTest, TheBuffButtonShowsItsStateInEveryLanguage) {
    struct Case {
        const char* lang;
        int state;
        int icon;
        int label;
    };
    // The label frames run in threes by language, ko from 0, en from 3 and ja from 6, each in the
    // order active, off, in use. English in use is therefore 3 + 2 = 5. The icon has just two
    // pictures, and in use shares the one for active.
    const Case cases[] = {
        {"ko", BuffMgr::BUFF_ACTIVE, 0, 0},   {"ko", BuffMgr::BUFF_DEACTIVE, 1, 1},
        {"ko", BuffMgr::BUFF_IN_USE, 0, 2},   {"en", BuffMgr::BUFF_ACTIVE, 0, 3},
        {"en", BuffMgr::BUFF_DEACTIVE, 1, 4}, {"en", BuffMgr::BUFF_IN_USE, 0, 5},
        {"ja", BuffMgr::BUFF_ACTIVE, 0, 6},   {"ja", BuffMgr::BUFF_DEACTIVE, 1, 7},
        {"ja", BuffMgr::BUFF_IN_USE, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.state));
        Lang::set(c.lang);
        // Set before the button is built, because the frames are checked straight after
        // construction, without init().
        BuffMgr::getInstance().setShopBuff(BuffMgr::SHOP_BUFF_STA, c.state);
        ReadyDuziBuffIcon icon(BuffMgr::SHOP_BUFF_STA);
        EXPECT_EQ(icon.icon().currentFrame(), c.icon);
        EXPECT_EQ(icon.label().currentFrame(), c.label);
        EXPECT_EQ(icon.label().numFrames(), 9);
        EXPECT_EQ(icon.icon().numFrames(), 2);
        EXPECT_DOUBLE_EQ(icon.nameImg().y(), 60);
        EXPECT_DOUBLE_EQ(icon.label().y(), 75);
    }
    Lang::reset();
    EXPECT_EQ(warningsAbout("placeholder"), 0);
}

TEST_F(ReadyDuziWidgetsTest, ArmingTwiceKeepsOneHandler) {
    auto icon = std::make_shared<ReadyDuziBuffIcon>(BuffMgr::SHOP_BUFF_ATT);
    DataMgr::getInstance().setJewel(50);
    // Unarmed as built.
    icon->btn().dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_EQ(BuffMgr::getInstance().getShopBuff(0), BuffMgr::BUFF_DEACTIVE);
    // Armed twice on purpose. With two handlers one tap would switch the buff on and off again,
    // leaving it off with the sound played twice.
    icon->init();
    icon->init();
    icon->btn().dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_EQ(BuffMgr::getInstance().getShopBuff(0), BuffMgr::BUFF_ACTIVE) << "one tap, one toggle";
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_BTN), 1);
    icon->destroy();
    icon->btn().dispatchEventWith(platform::Event::TRIGGERED);
    // After destroy() a further tap must not toggle, so the buff keeps the state the last armed
    // tap gave it.
    EXPECT_EQ(BuffMgr::getInstance().getShopBuff(0), BuffMgr::BUFF_ACTIVE);
}

TEST_F(ReadyDuziWidgetsTest, TheArrowButtonCarriesAGlowingCaptionAndALowerLine) {
    ArenaArrowBtn btn("x");
    // The constructor's text goes to both lines until setStr and setLowTxt replace them
    // separately.
    EXPECT_EQ(btn.txt().text(), "x");
    EXPECT_EQ(btn.lowTxt().text(), "x");
    btn.setStr("Start Battle");
    btn.setLowTxt("1Challenge winning streak!");
    EXPECT_EQ(btn.txt().text(), "Start Battle");
    EXPECT_EQ(btn.txt().color(), 0x00FFFCu);
    EXPECT_EQ(btn.lowTxt().color(), 0xFFCC00u);
    EXPECT_TRUE(btn.txt().autoScale());
    EXPECT_TRUE(btn.lowTxt().autoScale());
    EXPECT_DOUBLE_EQ(btn.pivotX(), btn.upState()->width() / 2);
    const double centre = btn.upState()->height() / 2;
    // The y of a line is its top edge, so half its height is added to compare middles: the lower
    // line sits 16 below the button's centre.
    EXPECT_DOUBLE_EQ(btn.lowTxt().y() + btn.lowTxt().height() / 2, centre + 16);
    EXPECT_NE(btn.txt().filter(), nullptr);
    btn.destroy();
    // destroy() has to take the glow filter off the caption as well.
    EXPECT_EQ(btn.txt().filter(), nullptr);
}

}  // namespace

namespace {

// The pre-battle screen on the 852-wide stage: everything moves right by the fix, the close
// button by twice that, and what is centred stays on the stage's centre.
class WideReadyTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame(true, false);
    }
};

TEST_F(WideReadyTest, TheWideStageShiftsTheScreenByTheFix) {
    // An ASSERT, because every position below is built on this number. The fix is half the extra
    // width: 852 - 2 x 26 = 800.
    ASSERT_EQ(StageMetrics::WIDTH_FIX(), 26);
    auto screen = std::make_shared<ArenaReadyInter>(*game().inArena(), game());
    EXPECT_DOUBLE_EQ(screen->myPlate().x(), 10 + 26);
    EXPECT_DOUBLE_EQ(screen->enPlate().x(), 410 + 26);
    EXPECT_DOUBLE_EQ(screen->battleBtn().x(), 650 + 26);
    // The close button is placed by its right edge, 6 from the stage's end. That is 846 here
    // against 794 on an 800 wide stage, a shift of 52 or twice the fix.
    EXPECT_DOUBLE_EQ(screen->backBtn().x() + screen->backBtn().upState()->width(), 852 - 6);
    // Half of 852, so the centred items move by one fix from 400.
    EXPECT_DOUBLE_EQ(screen->vsEff().x(), 426);
    EXPECT_DOUBLE_EQ(screen->vsTxt().x(), 426);
    // A narrower cover would leave a strip of the wide stage bare.
    EXPECT_GE(screen->cover().width(), 852);
    screen->destroy();
}

}  // namespace
