#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameManager/ArenaDuziData.hpp"
#include "net/SelectListener.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace platform {
class DisplayObjectContainer;
class Event;
class Image;
class MovieClip;
class TextField;
}  // namespace platform

class CommonBtn;
class DuziAni;
class Game;

/// What both dinobot selection screens share: the eight actors (one per dinobot, only the
/// selected one shown), the icon grid with its lock marks and selection frame, the name,
/// the description, the tier badge and score, and OK. Built once by the root, hidden;
/// `initialize` draws it in steps 0.1 s apart ("10%", "20%", "40%", "60%", "80%", "90%" to
/// the transition overlay), then shows it ("100%"); `disposeTemporarily` hides it and frees
/// everything it drew, its delayed calls, timers and clock entries with it, so every visit
/// draws anew and nothing that arrives later reaches a freed part.
class DuziSelectScreen : public platform::Sprite, public SelectListener {
  public:
    static constexpr int SLOT_COUNT = 8;
    /// The time between two build steps, in seconds.
    static constexpr double DRAW_STEP = 0.1;
    /// The reports of the build steps, in order; the screen shows with "100%".
    static constexpr std::array<const char*, 6> DRAW_STEPS = {"10%", "20%", "40%", "60%", "80%", "90%"};
    /// Icon frames: open, and locked (the partner screen also shows a resting partner so).
    static constexpr int ICON_OPEN = 0;
    static constexpr int ICON_LOCKED = 1;
    static constexpr double ACTOR_SCALE = 0.9;
    /// Where the actors stand (their feet), before the wide stage's shift.
    static constexpr double ACTOR_X = 285;
    static constexpr double ACTOR_Y = 405;

    // The description's colours.
    static constexpr std::uint32_t COLOR_DARK_T = 0xff3333;
    static constexpr std::uint32_t COLOR_VIP = 0xFFCC00;
    static constexpr std::uint32_t COLOR_JEWEL = 0x00FFFC;
    static constexpr std::uint32_t COLOR_LEVEL = 0x00FFFC;
    static constexpr std::uint32_t COLOR_ATTACK = 0xff3333;
    static constexpr std::uint32_t COLOR_DEFENCE = 0x3399ff;
    static constexpr std::uint32_t COLOR_HP = 0x33cc00;
    static constexpr std::uint32_t COLOR_STAGE = 0xFF00FF;

    explicit DuziSelectScreen(Game& game);
    ~DuziSelectScreen() override;

    /// Builds the screen in steps when it is not built, else shows it.
    void initialize();
    void disposeTemporarily();
    /// Frees on the device the dinobots whose unlock condition now holds (no request), redraws
    /// every icon and the description; nothing while the screen is not drawn.
    void updateDuziSlot() override;
    /// Selects a dinobot by its index (0 to 7): its actor shows, the frame moves onto its
    /// icon and its description is written. Locked dinobots can be selected too.
    void selectDuzi(int index);
    /// Writes the name, the description, the tier badge and score and the OK label of a dinobot.
    void setDuziDesc(int index);

    bool isDrawn() const { return isDraw; }
    /// True from the first build step until the screen is built or freed.
    bool isBuilding() const { return mBuilding; }
    int selectedIdx() const { return mSelectedIdx; }

    // The description texts, in a language ("ko", "ja", any other English).
    /// The two lines of a locked dinobot: its unlock condition and its price.
    static std::string lockedDesc(const ArenaDuziData& record, std::string_view lang);
    /// The first two lines of an open dinobot: level; attack, defence and HP.
    static std::string statsDesc(const ArenaDuziData& record, std::string_view lang);

    // The drawn parts, for tests; none while not drawn.
    const std::vector<std::shared_ptr<DuziAni>>& duziAnis() const { return vDuziAni; }
    const std::vector<std::shared_ptr<platform::MovieClip>>& duziSlots() const { return vDuziSlot; }
    const std::vector<std::shared_ptr<platform::Image>>& lockIcons() const { return vLockIcon; }
    platform::Image* selectionFrame() const { return selecRec.get(); }
    CommonBtn* okButton() const { return okBtn.get(); }
    platform::TextField* nameText() const { return nameTxt.get(); }
    platform::TextField* descText() const { return descTxt.get(); }
    platform::MovieClip* tierBadge() const { return tierMark.get(); }
    platform::TextField* tierScoreText() const { return tierScore.get(); }
    const platform::SkeletonAnimationPtr& backdropAni() const { return loadingAni; }
    /// The label id OK shows (`CommonBtn::STR_OK` or `STR_UNLOCK`), "" while not drawn.
    const std::string& okLabel() const { return mOkLabel; }

    /// The stage point of the top left corner of icon i.
    static double iconX(int index);
    static double iconY(int index);

  protected:
    /// The title art of the screen's language.
    virtual std::string titleFrame() const = 0;
    /// Where the actors live (the partner screen keeps them in a container of its own).
    virtual platform::DisplayObjectContainer& actorLayer() { return *this; }
    /// The screen's own parts of the "60%" and "80%" steps.
    virtual void drawSlotExtras() {}
    virtual void drawButtonExtras() {}
    /// The screen's own part of showing, after the icons are armed; it selects the first dinobot.
    virtual void showExtras() = 0;
    /// The third line of an open dinobot's description, with its line break before it.
    virtual std::string thirdLine(int index, const ArenaDuziData& record) const = 0;
    /// The OK label of an open dinobot.
    virtual const char* openOkLabel(const ArenaDuziData&) const;
    /// A touch began on icon i (after the touch sound).
    virtual void iconTouched(int index) = 0;
    /// OK was pressed on the selected dinobot.
    virtual void okPressed(const std::shared_ptr<ArenaDuziData>& record) = 0;
    /// The actor of dinobot i is shown on selection: the partner screen keeps its main one too.
    virtual bool staysVisible(int index) const;
    /// The icons were redrawn by their locks (the partner screen lays its rests over them).
    virtual void slotsRedrawn() {}
    /// Frees the screen's own parts; called first by `disposeTemporarily`.
    virtual void disposeExtras() {}

    /// The roster record of a dinobot; none outside the roster.
    static std::shared_ptr<ArenaDuziData> recordOf(int index);
    /// Icons and OK stop taking touches.
    void disarmInput();
    void setOkLabel(const char* labelId);

    Game& mGame;
    platform::SkeletonAnimationPtr loadingAni;
    std::shared_ptr<CommonBtn> okBtn;
    std::vector<std::shared_ptr<DuziAni>> vDuziAni;
    std::vector<std::shared_ptr<platform::MovieClip>> vDuziSlot;
    std::vector<std::shared_ptr<platform::Image>> vLockIcon;
    std::shared_ptr<platform::Image> selecRec;
    std::shared_ptr<platform::Sprite> nameSp;
    std::shared_ptr<platform::TextField> nameTxt;
    std::shared_ptr<platform::TextField> descTxt;
    std::shared_ptr<platform::MovieClip> tierMark;
    std::shared_ptr<platform::TextField> tierScore;
    std::shared_ptr<platform::Image> arrow;
    std::shared_ptr<platform::Image> cover;
    int mSelectedIdx = 0;
    bool isDraw = false;

  private:
    void drawStep(std::size_t step);
    void drawActors(int first, int last);
    void drawSlots();
    void drawButtons();
    void drawTexts();
    void show();
    void armInput();
    void onIconTouch(platform::Event& event);
    void onOk(platform::Event& event);
    void takeBackdropOff();

    bool mBuilding = false;
    bool mInputArmed = false;
    std::string mOkLabel;
};
