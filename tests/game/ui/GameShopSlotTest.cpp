/*
 * Builds single shop and lab cards without a panel around them and checks their titles, texts,
 * pictures, price lines and effects. A card takes its state from the singleton managers: shop
 * cards fill in their texts when built, lab cards wait for the first update(), and later changes
 * in the managers show only after another update(). So the tests set the manager state, build the
 * card with card(), call update() where needed and then read the parts back. Expected values are
 * literals where fixed and come from the managers where they depend on level or account.
 */
#include <functional>
#include <memory>
#include <string>

#include "custom/InGameConst.hpp"
#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/BoardMgr.hpp"
#include "manager/AdMgr.hpp"
#include "objects/NumObj.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "ui/GameShopSlot.hpp"
#include "util/Lang.hpp"

namespace {

// The cards of the shop and the lab, built alone over the real managers.
class GameShopSlotTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        Lang::set("en");
        // A fixed server time gives the countdown tests a known starting point, from which they
        // move the clock by hand.
        BoardMgr::getInstance().setSvrTime(1'718'150'400);
    }
    // Runs the constructor and init() but no update(), so whatever a test reads straight after
    // this call was produced by init().
    static std::shared_ptr<GameShopSlot> card(const std::string& kind, int idx) {
        auto slot = std::make_shared<GameShopSlot>(kind, idx);
        slot->init();
        return slot;
    }
    // A missing part counts as hidden. Cards create only some of their parts, and a getter such as
    // soldOut() can return null.
    static bool shown(const platform::DisplayObject* part) { return part && part->visible(); }
    // The coloured name expected inside card texts, looked up from the current account so that the
    // tests do not depend on which dinobot it has.
    static std::string name() {
        return "<font color='#33cc00'>" +
               DuziMgr::getDuziName(DuziMgr::getInstance().getMyDuziData()->duziCode()) + "</font>";
    }
};

// What each shop card shows when built: title, texts, picture and its price line.
TEST_F(GameShopSlotTest, EachShopCardsTextsPicturesAndPrices) {
    // Each row uses one of three price forms: icon with digits, a price picture, or the free
    // label. The fields of the forms not used hold -1 or false, and the checks below then require
    // those parts to be hidden. Picture names carry the index in two ways: draw cards as the frame
    // number, drawEImg0003 for card 3, the other kinds before a 0000 frame, goldSlot30000 for card
    // 3.
    struct Case {
        const char* kind;
        int idx;
        const char* title;
        std::string info;
        const char* picture;
        int icon;          // the currency icon's frame, -1 none shown
        long long digits;  // -1 none shown
        int pricePicture;  // frame, -1 none
        bool free;
    } cases[] = {
        {"drawE", 0, "Buy Normal Armor", name() + "\nBuy A~D level Armor", "drawEImg0000", 0, 1500, -1,
         false},
        {"drawE", 3, "Buy Ultimate Armor x5", name() + "\nBuy S~C level Armor x5", "drawEImg0003", 1, 4000,
         -1, false},
        {"drawE", 5, "Buy Superior Armor x5", name() + "\nBuy S~B level Armor x5", "drawEImg0005", 2, 400, -1,
         false},
        {"gold", 0, "Lucky Chest", "Randomly obtain from 3000 golds to 30000 golds", "goldSlot00000", 2, 20,
         -1, false},
        {"gold", 1, "A Stack of Gold", "", "goldSlot10000", 2, 500, -1, false},
        {"gold", 2, "A Handful of Gold", "", "goldSlot20000", 2, 50, -1, false},
        {"gold", 3, "A Vault of Crystal", "<font color='#00F6FF'>Crystal +2000</font>\nVIP +500",
         "goldSlot30000", -1, -1, 0, false},
        {"gold", 7, "A Crystal", "VIP +10", "goldSlot70000", -1, -1, 4, false},
        {"pack", 2, "Remove Ads", "<font color='#FABE39'>Remove Ads</font>", "packSlot20000", -1, -1, 5,
         false},
        {"pack", 5, "Golds + Crystals Package", "<font color='#FFD200'>VIP +200</font>", "packSlot50000", -1,
         -1, 8, false},
        {"free", 0, "Free Crystal", "", "freeSlot00000", -1, -1, -1, true},
        {"free", 2, "Free Crystal", "", "freeSlot20000", -1, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.idx));
        auto slot = card(c.kind, c.idx);
        EXPECT_EQ(slot->idx(), c.idx);
        EXPECT_EQ(slot->titleText(), c.title);
        EXPECT_EQ(slot->infoText(), c.info);
        EXPECT_EQ(slot->descText(), "");
        EXPECT_EQ(slot->pictureName(), c.picture);
        EXPECT_EQ(shown(slot->priceIcon()), c.icon >= 0);
        // The frame is read only when an icon is expected, since the getter may return null for
        // the other price forms.
        if (c.icon >= 0) {
            EXPECT_EQ(slot->priceIcon()->currentFrame(), c.icon);
        }
        EXPECT_EQ(shown(slot->digits()), c.digits >= 0);
        if (c.digits >= 0) {
            EXPECT_EQ(slot->digits()->num(), c.digits);
        }
        EXPECT_EQ(shown(slot->pricePicture()), c.pricePicture >= 0);
        if (c.pricePicture >= 0) {
            EXPECT_EQ(slot->pricePicture()->currentFrame(), c.pricePicture);
        }
        EXPECT_EQ(shown(slot->freeLabel()), c.free);
        EXPECT_FALSE(shown(slot->soldOut()));
        EXPECT_GT(slot->stampCount(), 0) << "texts stamped at once";
        slot->destroy();
    }
}

TEST_F(GameShopSlotTest, TheTextsFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* kind;
        int idx;
        const char* title;
    } cases[] = {
        {"ko", "drawE", 2, "고급 갑옷 구매"}, {"ja", "drawE", 2, "高級鎧購入"},
        {"ko", "pack", 1, "고급 보급 상자"},  {"ja", "gold", 4, "一箱の宝石"},
        {"fr", "free", 3, "Free Crystal"},
    };
    for (const Case& c : cases) {
        // The language has to be set before the card is built, because the title is read with no
        // update() in between. French expects the English title, so it shows the fallback.
        Lang::set(c.lang);
        auto slot = card(c.kind, c.idx);
        EXPECT_EQ(slot->titleText(), c.title) << c.lang;
    }
}

// A draw coupon replaces the price of the single draw of its currency only.
TEST_F(GameShopSlotTest, ACouponShowsOnTheSingleDrawOfItsCurrency) {
    DataMgr& d = DataMgr::getInstance();
    // Three coupons belong to card 0 and one to card 4. There the digits show the number of
    // coupons, 3 in place of 1500, and the currency icon gives way to the coupon label; the other
    // cards keep their prices.
    d.setFree_ge(3);
    d.setFree_je(1);
    struct Case {
        int idx;
        bool coupon;
        long long digits;
    } cases[] = {{0, true, 3}, {1, false, 6000}, {2, false, 1000}, {4, true, 1}, {5, false, 400}};
    for (const Case& c : cases) {
        auto slot = card("drawE", c.idx);
        slot->update();
        EXPECT_EQ(shown(slot->couponLabel()), c.coupon) << c.idx;
        EXPECT_EQ(shown(slot->priceIcon()), !c.coupon) << c.idx;
        EXPECT_EQ(slot->digits()->num(), c.digits) << c.idx;
    }
}

TEST_F(GameShopSlotTest, ChestAndVideoCardsCountDown_AndPackagesSellOut) {
    DataMgr& d = DataMgr::getInstance();
    const long long now = BoardMgr::getInstance().getSvrTime();
    // Chest A has its whole 6 hours left, while chest B's 24 hours ran out exactly now and must
    // read 00:00:00.
    d.updateBoxTime(now, now - 86400);  // chest A just opened, chest B ready
    auto chestA = card("pack", 0);
    auto chestB = card("pack", 1);
    EXPECT_EQ(chestA->descText(), "Every time a certain time elapses, you will earn items.");
    EXPECT_EQ(chestA->infoText(), "<font color='#06E7FF'>Time </font>06:00:00");
    EXPECT_EQ(chestB->infoText(), "<font color='#06E7FF'>Time </font>00:00:00");
    EXPECT_TRUE(shown(chestA->freeLabel()));
    // 61 seconds cross a minute as well as a second: 06:00:00 less 00:01:01 is 05:58:59. The
    // single update must redraw the texts just once, hence one more stamp.
    BoardMgr::getInstance().setSvrTime(now + 61);
    const int stamps = chestA->stampCount();
    chestA->update();
    EXPECT_EQ(chestA->infoText(), "<font color='#06E7FF'>Time </font>05:58:59");
    EXPECT_EQ(chestA->stampCount(), stamps + 1);

    auto video = card("free", 3);
    EXPECT_EQ(video->descText(), "Watch short video ads and earn 10 ~ 1 Crystals.");
    EXPECT_EQ(video->infoText(), "<font color='#06E7FF'>Time </font>" + d.getVideoCashTStr());

    struct Case {
        int idx;
        // What marks the card as sold differs by card: the ad-free flag in AdMgr for card 2,
        // package flag 0 for card 3 and flag 2 for card 4.
        std::function<void()> buy;
    } cases[] = {
        {2, [] { AdMgr::getInstance().setAdfree(true); }},
        {3, [&d] { d.setPackage(1, 0); }},
        {4, [&d] { d.setPackage(1, 2); }},
    };
    for (const Case& c : cases) {
        auto slot = card("pack", c.idx);
        EXPECT_FALSE(shown(slot->soldOut())) << c.idx;
        EXPECT_TRUE(shown(slot->pricePicture())) << c.idx;
        c.buy();
        // The purchase changes only the manager; the card already built finds out when update()
        // reads it again.
        EXPECT_FALSE(shown(slot->soldOut())) << "only after its next update";
        slot->update();
        EXPECT_TRUE(shown(slot->soldOut())) << c.idx;
        EXPECT_FALSE(shown(slot->pricePicture())) << c.idx;
    }
    auto package = card("pack", 5);
    package->update();
    // For this card the part is not even created, so null is expected here rather than a hidden
    // picture.
    EXPECT_EQ(package->soldOut(), nullptr) << "the gold and crystal package never sells out";
}

// Lab cards: the level plus one in the title, the value preview, the cap and the price icon.
TEST_F(GameShopSlotTest, LabCardsShowLevelPreviewCapAndPrice) {
    auto record = DuziMgr::getInstance().getMyDuziData();
    ASSERT_NE(record, nullptr);
    DataMgr& d = DataMgr::getInstance();
    // lv is the level already reached, and the title names the next one, so lv 5 reads Lv.6.
    // percent tells whether the preview values carry a percent sign.
    struct Case {
        const char* kind;
        int idx;
        int lv;
        const char* title;
        bool percent;
    } cases[] = {
        {"duzi", 0, 0, "Lv.1 Strengthen Attack", false},
        {"duzi", 3, 5, "Lv.6 Powerful Attack", true},
        {"duzi", 1, 49, "Lv.50 Strengthen Defense", false},
        {"upg", 0, 2, "Lv.3 Deploy Bomb", true},
        {"upg", 1, 1, "Lv.2 Increase number of Bomb", false},
        {"upg", 1, 4, "Lv.5 Increase number of Bomb", false},
        {"pow", 0, 0, "Lv.1 Increase attack", true},
        {"pow", 1, 4, "Lv.5 Increase charging amount", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.idx) + " lv " + std::to_string(c.lv));
        const std::string kind = c.kind;
        // A negative price means payment in gold, with the amount as its absolute value. Price
        // stays 0 at the cap, where no digits are shown.
        int cap = 0, value = 0, next = 0, price = 0;
        if (kind == "duzi") {
            record->setDuziUpLv(c.idx, c.lv);
            cap = DuziMgr::DUZI_UPG_MAX_LV;
            value = record->getDuziUpgValue(c.idx, c.lv);
            // The dinobot tables are asked for the next level only below the cap. The other two
            // kinds read it regardless, but the preview leaves it out at the cap.
            next = c.lv < cap ? record->getDuziUpgValue(c.idx, c.lv + 1) : 0;
            price = c.lv < cap ? DuziMgr::getDuziUpgPrice(c.idx, c.lv) : 0;
        } else if (kind == "upg") {
            d.setSkillLv(c.idx, c.lv);
            cap = DataMgr::SKILL_MAX_LV[static_cast<std::size_t>(c.idx)];
            value = DataMgr::getSkillUpgPer(c.idx, c.lv);
            next = DataMgr::getSkillUpgPer(c.idx, c.lv + 1);
            price = c.lv < cap ? DataMgr::getSkillUpgPrice(c.idx, c.lv) : 0;
        } else {
            d.setPowerLv(c.idx, c.lv);
            cap = DataMgr::POWER_MAX_LV[static_cast<std::size_t>(c.idx)];
            value = DataMgr::getPowerUpgPer(c.idx, c.lv);
            next = DataMgr::getPowerUpgPer(c.idx, c.lv + 1);
            price = c.lv < cap ? DataMgr::getPowerUpgPrice(c.idx, c.lv) : 0;
        }
        auto slot = card(c.kind, c.idx);
        // This has to be checked before update(), which is what fills in a lab card's texts.
        EXPECT_EQ(slot->stampCount(), 0) << "lab texts wait for the first update";
        slot->update();
        EXPECT_EQ(slot->titleText(), c.title);
        const std::string pc = c.percent ? "%" : "";
        const bool atCap = c.lv >= cap;
        const std::string preview = atCap ? std::to_string(value) + pc
                                          : std::to_string(value) + pc + " ▶ " + std::to_string(next) + pc;
        // Only what follows the first line break is compared. Without a break, find() gives npos,
        // adding 1 wraps to 0, and the whole text is compared.
        EXPECT_EQ(slot->infoText().substr(slot->infoText().find('\n') + 1), preview);
        EXPECT_EQ(shown(slot->maxPicture()), atCap);
        EXPECT_EQ(shown(slot->digits()), !atCap);
        EXPECT_TRUE(shown(slot->priceIcon()));
        // The condition groups as (!atCap && price < 0) ? 0 : 1. A price of -500 would give frame
        // 0 with the digits 500; at the cap the icon stays visible on frame 1.
        EXPECT_EQ(slot->priceIcon()->currentFrame(), !atCap && price < 0 ? 0 : 1);
        if (!atCap) {
            EXPECT_EQ(slot->digits()->num(), price < 0 ? -price : price);
        }
        EXPECT_FALSE(slot->descText().empty());
    }
    // The first dinobot lab levels are paid in gold: the icon and the price without its sign.
    record->setDuziUpLv(0, 0);
    auto first = card("duzi", 0);
    first->update();
    // The icon is checked only if the price table really charges gold for this level; the
    // description is checked either way.
    if (DuziMgr::getDuziUpgPrice(0, 0) < 0) {
        EXPECT_EQ(first->priceIcon()->currentFrame(), 0);
    }
    EXPECT_EQ(first->descText(), "Increase " + name() + " Attack");
}

TEST_F(GameShopSlotTest, TheCompletionEffectGlowsAndBursts_AndDestroyEndsIt) {
    auto slot = card("upg", 1);
    slot->update();
    slot->showCompAni();
    ASSERT_NE(slot->compGlow(), nullptr);
    EXPECT_TRUE(slot->compGlow()->visible());
    EXPECT_DOUBLE_EQ(slot->compGlow()->alpha(), 1);
    EXPECT_TRUE(slot->compBurst()->visible());
    EXPECT_EQ(slot->compBurst()->currentFrame(), 0);
    // After 61 frames the glow must have faded from alpha 1 to exactly 0.
    frame(61);
    EXPECT_DOUBLE_EQ(slot->compGlow()->alpha(), 0);
    // The effect is started again so that destroy() meets it while it is still running, not after
    // it has ended.
    slot->showCompAni();
    slot->destroy();
    EXPECT_EQ(slot->numChildren(), 0);
    EXPECT_EQ(slot->compGlow(), nullptr);
    // More frames run after destroy(), with the card still held by this test, so an animation that
    // outlived it and touched its removed parts would show up here.
    frame(5);
}

}  // namespace
