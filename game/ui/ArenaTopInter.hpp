#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gameManager/ArenaDuziData.hpp"
#include "gameManager/PowerGaugeDisplay.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"
#include "ui/DuziPower.hpp"
#include "ui/LifeBar.hpp"

class DuziAni;
class InArena;

/// The top bar of the battle screen: each side's portrait with its caption ("Lv." level and
/// name), its life bars (bar A for the main fighter, bar B for the partner in arena battles;
/// the bar of the fighter in play lies over the benched one, which is dimmed), the pause
/// button and, in arena battles, the enemy's half-size dinopower gauge, which the battle state
/// drives. Built once per visit of the battle screen; `init` resets it for every battle.
class ArenaTopInter : public platform::Sprite, public PowerGaugeDisplay {
  public:
    // y of the life bars: two a side in arena battles, one in the centre in stage battles.
    static constexpr int TOP = 6;
    static constexpr int CENTER = 13;
    static constexpr int BOT = 21;
    static constexpr int LIFE_X = 295;
    static constexpr int CHAR_X = 338;
    static constexpr int CHAR_Y = -23;
    static constexpr int NICK_X = 328;
    static constexpr int NICK_Y = 50;
    static constexpr double SWAP_TIME = 0.2;
    static constexpr double SWAP_BACK_DELAY = 0.25;
    static constexpr double SWAP_OUT = 10;
    static constexpr double CHAR_OUT = 200;
    static int CHAR_MY_X();
    static int CHAR_EN_X();

    /// The pause button asks the battle screen to pause; without one it only clicks.
    explicit ArenaTopInter(InArena* screen = nullptr);
    ~ArenaTopInter() override;

    /// One battle: bars full with each actor's HP (index 0 main, 1 partner), portraits and
    /// captions of the main fighters, the pause button armed and the enemy gauge in use only
    /// in an arena battle.
    void init(const std::string& bType, const std::vector<std::shared_ptr<DuziAni>>& myActors,
              const std::vector<std::shared_ptr<DuziAni>>& enActors);
    /// Disarms the pause button and stops the switch animations and the bars' tweens.
    void destroy();

    /// Index 0 sets bar A, any other bar B.
    void setMyLifeBar(int index, double ratio, int hp, bool tween = true);
    void setEnemyLifeBar(int index, double ratio, int hp, bool tween = true);
    /// The switch animation of a side: the bars jump apart and the portrait leaves, and 0.25 s
    /// later they come back with the fighter coming in (index) on top and in the portrait.
    void swapMyLifeBar(int index);
    void swapEnLifeBar(int index);

    void setPowerOn(bool on, bool tween = true) override;
    void setPowerBar(double ratio, bool tween = true) override;
    void enterHandler();
    bool powerOn() const { return mEnDuziPower->powerOn(); }
    double powerBar() const { return mEnDuziPower->powerRatio(); }

    const LifeBarPtr& myLifeA() const { return mMyLifeA; }
    const LifeBarPtr& myLifeB() const { return mMyLifeB; }
    const LifeBarPtr& enLifeA() const { return mEnLifeA; }
    const LifeBarPtr& enLifeB() const { return mEnLifeB; }
    const platform::MovieClipPtr& myChar() const { return mMyChar; }
    const platform::MovieClipPtr& enChar() const { return mEnChar; }
    const platform::ButtonPtr& pauseBtn() const { return mPauseBtn; }
    const DuziPowerPtr& enDuziPower() const { return mEnDuziPower; }
    const platform::TextFieldPtr& myNick() const { return mMyNick; }
    const platform::TextFieldPtr& enNick() const { return mEnNick; }

  private:
    using Records = std::array<std::shared_ptr<ArenaDuziData>, 2>;

    void onPause(platform::Event& event);
    /// Portrait frame and caption of one record; the caption is plain text, never markup.
    static void showDuzi(platform::MovieClip& portrait, platform::TextField& caption,
                         const ArenaDuziData* record);
    static void stackOver(platform::DisplayObjectContainer& parent, LifeBar& over, LifeBar& under);
    void swapLifeBar(bool mine, int index);
    platform::TextFieldPtr makeNick(double x);

    InArena* mScreen;
    platform::MovieClipPtr mMyChar;
    platform::MovieClipPtr mEnChar;
    platform::ButtonPtr mPauseBtn;
    LifeBarPtr mMyLifeA;
    LifeBarPtr mEnLifeA;
    LifeBarPtr mMyLifeB;
    LifeBarPtr mEnLifeB;
    DuziPowerPtr mEnDuziPower;
    platform::TextFieldPtr mMyNick;
    platform::TextFieldPtr mEnNick;
    Records mMyRecords{};
    Records mEnRecords{};
    platform::TweenPtr mMySwap;
    platform::TweenPtr mEnSwap;
    bool mArmed = false;
};
