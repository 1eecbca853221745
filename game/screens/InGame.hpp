#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gameManager/EqpData.hpp"
#include "net/PurchaseListener.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace platform {
class Button;
class Event;
class Image;
class MovieClip;
class ParticleSystem;
class Quad;
class TextField;
}  // namespace platform

class ArrowCircle;
class DrawBgLight;
class DuziAni;
class Game;
class GameDevInter;
class GameEqpInter;
class GameShopInter;
class StatusSp;
class TopStatusSp;
class TutorialTalk;

/// The base screen: the main dinobot under a movable camera, with menus on three edges that
/// lead to the lab, equipment and shop views, the VIP, quest and mail popups and both kinds of
/// battle. Built once by the root, hidden. `initialize` draws it in steps 0.1 s apart ("10%" to
/// "90%" to the transition overlay), then enters: the dinobot's entrance plays and its
/// "stage_in" event brings the menus and the top bar in (or a short bound after the entrance
/// when the event never comes). `disposeTemporarily` frees everything it drew, and everything
/// it scheduled, except the shared dinobot actor and the root's shared backdrop.
///
/// The first entry of a run outside the tutorial also sets billing up, refreshes the balances,
/// shows the server's notices, asks for the daily check-in and announces the mail. The hooks
/// the server client calls forward to the panels only while the screen is drawn.
class InGame : public platform::Sprite, public PurchaseListener {
  public:
    static constexpr const char* INTER_MAIN = "inter_main";
    static constexpr const char* INTER_EQP = "inter_eqp";
    static constexpr const char* INTER_DEV = "inter_dev";
    static constexpr const char* INTER_SHOP = "inter_shop";
    static constexpr const char* INTER_DRAW = "inter_draw";
    static constexpr const char* INTER_UPG = "inter_upg";

    static constexpr const char* POS_DEFAULT = "pos_default";
    static constexpr const char* POS_EQP = "pos_eqp";
    static constexpr const char* POS_HEAD = "pos_head";
    static constexpr const char* POS_BODY = "pos_body";
    static constexpr const char* POS_LEG = "pos_leg";
    static constexpr const char* POS_DRAW = "pos_draw";

    static constexpr int SHAKE_ROW = 1;
    static constexpr int SHAKE_COL = 2;
    static constexpr int SHAKE_OUT = 3;

    static constexpr double BG_OY = 330;
    static constexpr double DUZI_OX = 0;
    static constexpr double DUZI_OY = 60;
    static constexpr double DRAW_STEP = 0.1;
    static constexpr double MENU_TIME = 0.5;
    static constexpr double INPUT_DELAY = 0.5;
    static constexpr double WORLD_ENTRY_SCALE = 1.2;
    /// The menus come in this long after the entrance began even when the dinobot's skeleton
    /// never sends "stage_in" (its entrance sends it at 1.2 s).
    static constexpr double STAGE_IN_BOUND = 2.5;
    static constexpr double BOX_TICK = 0.5;
    /// The top status panel's place under the top bar; the draw reveal shows it 20 lower.
    static constexpr double TOP_STATUS_Y = 58;
    static constexpr double DRAW_STATUS_DROP = 20;
    /// Where the enhancement's bonus label rests once it has risen.
    static constexpr double EXP_PLUS_Y = 346;
    /// The rate prompt: a third of the entries from level 3 on, at most once a day.
    static constexpr double RATE_CHANCE = 0.3;
    static constexpr int RATE_MIN_LV = 3;
    /// The drawing reports, step by step; no step reports "50%".
    static constexpr std::array<const char*, 8> DRAW_STEPS = {"10%", "20%", "30%", "40%",
                                                              "60%", "70%", "80%", "90%"};

    explicit InGame(Game& game);
    ~InGame() override;

    /// The world's rest x: the stage's centre (400, or 426 on the wide stage).
    static double BG_OX();

    // ---- lifecycle ----
    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return isDraw; }
    /// The entrance reached "stage_in": menus, top bar and status strip come in, once a visit.
    void showInterface();

    // ---- views and camera ----
    /// Switches the view; nothing when it is the current one. The argument is the shop tab
    /// for `INTER_SHOP` ("" reopens the last), the buy type for `INTER_DRAW`, the result for
    /// `INTER_UPG`.
    void setInterface(const std::string& inter, const std::string& argument = "");
    /// "" until the menus first come in; kept when the screen is left.
    const std::string& getNowInter() const { return nowInter; }
    /// Closes the side popups and comes back to the main view.
    void gotoMainMenu();
    void moveBg(const std::string& position);
    void shake(int kind);
    /// The way into battle, after a battle button set the battle type.
    void actStart();
    bool tutoFlag() const { return mTutoFlag; }
    /// In the tutorial, the dialogue that takes the draw reveal's and the equipment view's next
    /// step (the root's "talk" popup); none outside the tutorial, or when no dialogue is set,
    /// and then the views go on as outside the tutorial.
    TutorialTalk* handOffToTutorial();

    // ---- first visit, marks, chest countdown ----
    void chkNotice();
    void updateQuestNewMark();
    void updateMailNewMark();
    void updateFreeNewMark() override;
    void updateLeftBtnNewMark();
    void boxTimerHandler();

    // ---- what the replies and the popups ask of the screen ----
    void updateAfterInapp() override;
    void changeShopToGold();
    void sellDuziEqp() override;
    void removeDuziEqp();
    void afterExSlot(const std::string& slotType) override;
    void afterUpgDuzi(int slot, int level) override;
    void afterUpgSkill(int slot, int level) override;
    void afterUpgPower(int slot, int level) override;
    void buyAfterEqp(const std::string& buyType, const std::vector<int>& idxList) override;
    void afterUpgEqp(const std::string& succMode, int upgIdx, int upgExp,
                     const std::vector<int>& matIdxList) override;
    void afterOpenBox(int upGold, int upEnergy, int upJewel, int upGe, int upEe, const std::string& flag,
                      const std::string& boxType) override;
    void hideLightMask();
    GameEqpInter* getEqpInter() const { return eqpInter.get(); }

    // ---- what tests read ----
    bool interfaceShown() const { return isDraw && !firstInter; }
    bool inputArmed() const { return mButtonsArmed; }
    bool firstPopPending() const { return mFirstPopFlag; }
    bool questNewMark() const;
    bool mailNewMark() const;
    bool freeNewMark() const;
    bool eqpNewMark() const;
    bool eqpBuyNewMark() const;
    const std::string& boxTimeText() const;
    const std::string& duziCode() const { return nowDuziCode; }
    /// The drawn ids still to show after the one on show.
    const std::vector<int>& tempBuyIdxList() const { return tempBuyIdx; }
    /// The drawn item on show, or none.
    const std::shared_ptr<EqpData>& tempBuyItem() const { return tempBuyEqpData; }
    /// The enhanced item as the reveal shows it (its level and experience climb step by step
    /// to those of the inventory's record, which holds the result from the reply on).
    const std::shared_ptr<EqpData>& tempUpgItem() const { return tempUpgEqpData; }
    int tempUpgExpLeft() const { return tempUpgExp; }
    int shakeIndex() const { return shakeIdx; }
    platform::Sprite* world() const { return allSp.get(); }
    platform::Sprite* botMenuSp() const { return botMenu.get(); }
    platform::Sprite* leftMenuSp() const { return leftMenu.get(); }
    platform::Sprite* rightMenuSp() const { return rightMenu.get(); }
    TopStatusSp* topStatus() const { return topStatusSp.get(); }
    StatusSp* botStatus() const { return botStatusSp.get(); }
    GameDevInter* getDevInter() const { return devInter.get(); }
    GameShopInter* getShopInter() const { return shopInter.get(); }
    const std::shared_ptr<DuziAni>& duziActor() const { return duzi; }
    platform::Quad* lightMaskQuad() const { return lightMask.get(); }
    /// True while a tap on the light mask moves the reveal on.
    bool lightMaskArmed() const { return mMaskArmed != MASK_NONE; }
    DrawBgLight* drawLight() const { return drawBgLight.get(); }
    ArrowCircle* drawItem() const { return drawEqp.get(); }
    platform::SkeletonAnimation* drawBoxAni() const { return drawBox.get(); }
    platform::ParticleSystem* upgParticles() const { return upgEff.get(); }
    platform::MovieClip* upgTxtClip() const { return upgTxt.get(); }
    platform::MovieClip* upgTxtEffClip() const { return upgTxtEff.get(); }
    platform::MovieClip* expPlusClip() const { return expPlus.get(); }
    platform::Button* button(const std::string& name) const;
    /// The shake table of a kind: one [dx, dy] offset per display frame.
    static const std::vector<std::array<double, 2>>& shakeTable(int kind);

  private:
    struct NamedButton {
        std::string name;
        std::shared_ptr<platform::Button> button;
    };

    // Drawing.
    void drawStep(std::size_t step);
    void drawGame();
    void draw1();
    void draw2();
    void draw3();
    void draw4();
    void addButton(platform::Sprite& menu, const std::string& name, const std::string& up,
                   const std::string& down, double x, double y, const std::string& label = "", int size = 12);
    std::shared_ptr<platform::MovieClip> addNewMark(const std::string& buttonName);
    void enter();
    // Menus.
    void armButtons();
    void disarmButtons();
    void onButton(platform::Event& event);
    void slideMenusOut();
    void slideMenusIn();
    void showStatusStrip();
    void updateAllMarks(bool withMail);
    // Views.
    void exitView(const std::string& next);
    void enterView(const std::string& argument);
    void borrowBackdrop();
    void hideBackdrop();
    // Camera.
    void onShakeFrame(platform::Event& event);
    void armShake();
    void disarmShake();
    // Entry work.
    void entryWork();
    void chkRatePop();
    void startBoxTimer();
    void stopBoxTimer();
    void showNotices(const std::string& type);
    static void showMark(platform::MovieClip* mark, bool on);
    // Reveals.
    enum MaskTap { MASK_NONE, MASK_DRAW, MASK_UPG };
    /// The reveals' delayed calls and tweens have their own owner: leaving a reveal's view
    /// (or the screen) cancels them and nothing else.
    const void* revealOwner() const { return &mRevealOwner; }
    void cancelReveal();
    bool takeNextBuyItem();
    void fadeFromBlack();
    void showLightMask(double duration);
    void showBuyItem();
    void activeNextItem();
    void lightMaskHandler(platform::Event& event);
    void showNextItem();
    void upgAni(const std::string& succMode);
    void incUpgExpAni();
    void incUpgExpAniComp();
    void lightMaskHandler2(platform::Event& event);
    void armLightMask(MaskTap tap);

    Game& mGame;
    bool isDraw = false;
    bool mDrawing = false;
    std::string nowInter;
    bool firstInter = false;
    bool mTutoFlag = false;
    bool mFirstPopFlag = true;
    std::string nowDuziCode;
    double botMenuY = 0;
    bool mButtonsArmed = false;
    bool mShakeArmed = false;
    bool mTalkWarned = false;

    std::vector<std::array<double, 2>> const* shakeArr = nullptr;
    int shakeType = 0;
    int shakeIdx = -1;
    double shakeSx = 0;
    double shakeSy = 0;

    std::vector<int> tempBuyIdx;
    std::shared_ptr<EqpData> tempBuyEqpData;
    std::shared_ptr<EqpData> tempUpgEqpData;
    int tempUpgExp = 0;
    MaskTap mMaskArmed = MASK_NONE;
    char mRevealOwner = 0;

    platform::TweenPtr boxTimer;
    std::shared_ptr<platform::TextField> boxTimeTxt;

    std::shared_ptr<platform::Sprite> allSp;
    std::shared_ptr<platform::Image> bg;
    platform::SkeletonAnimationPtr drawBox;
    std::shared_ptr<DrawBgLight> drawBgLight;
    std::shared_ptr<ArrowCircle> drawEqp;
    std::shared_ptr<platform::ParticleSystem> upgEff;
    std::shared_ptr<platform::ParticleSystem> botEff;
    std::shared_ptr<DuziAni> duzi;
    std::shared_ptr<TopStatusSp> topStatusSp;
    std::shared_ptr<StatusSp> botStatusSp;
    std::shared_ptr<platform::MovieClip> upgTxtEff;
    std::shared_ptr<platform::MovieClip> upgTxt;
    std::shared_ptr<platform::MovieClip> expPlus;
    std::shared_ptr<platform::Sprite> botMenu;
    std::shared_ptr<platform::Sprite> leftMenu;
    std::shared_ptr<platform::Sprite> rightMenu;
    std::vector<NamedButton> mButtons;
    std::shared_ptr<platform::MovieClip> questNewMarkClip;
    std::shared_ptr<platform::MovieClip> mailNewMarkClip;
    std::shared_ptr<platform::MovieClip> freeNewMarkClip;
    std::shared_ptr<platform::MovieClip> eqpNewMarkClip;
    std::shared_ptr<platform::MovieClip> eqpBuyNewMarkClip;
    std::shared_ptr<GameEqpInter> eqpInter;
    std::shared_ptr<GameDevInter> devInter;
    std::shared_ptr<GameShopInter> shopInter;
    std::shared_ptr<platform::Quad> lightMask;
};
