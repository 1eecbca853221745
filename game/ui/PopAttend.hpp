#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "net/PopupListener.hpp"
#include "objects/CommonBtn.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopAttendSlot.hpp"

class Game;

/// The daily check-in popup: what today's check-in paid, over the five tiles of the current
/// five-day row (days received, today, days to come). Built and drawn once by the root,
/// hidden; the check-in reply opens it with `init`; Close is its only control. It shows what
/// the reply says and judges nothing.
class PopAttend : public platform::Sprite {
  public:
    /// One check-in: the day count from 1, the crystals of the five tiles of the current
    /// five-day row, the crystals granted today and the event crystals granted.
    struct Args {
        int days = 1;
        std::vector<int> amounts;
        int today = 0;
        int event = 0;
    };

    static constexpr int SLOT_COUNT = PopAttendSlot::SLOT_COUNT;
    /// A day count beyond this is no count the server makes; it is shown as this.
    static constexpr int MAX_DAYS = CheckIn::MAX_DAYS;
    static constexpr double DIM_ALPHA = 0.7;
    static constexpr double DIM_SECONDS = 0.3;

    explicit PopAttend(Game& game);
    ~PopAttend() override;

    /// Fills the tiles and the message and shows the popup. A day count below 1 reads as 1,
    /// a short list of amounts as 0 for the missing days.
    void init(const Args& args);
    /// Removes the close button's listener and hides the popup.
    void hide();

    /// The message of one check-in, as markup, in the player's language.
    static std::string message(int days, int today, int event);
    /// The place of a day count in its five-day row (0 to 4), and the row's first day less one.
    static int cyclePos(int days);
    static int cycleStart(int days);

    /// What the last `init` was given, as it was given.
    const Args& args() const { return mArgs; }

    // ---- what tests read ----
    const std::array<PopAttendSlotPtr, SLOT_COUNT>& slots() const { return vSlot; }
    platform::TextField& descTxt() { return *mDescTxt; }
    platform::TextField& titleTxt() { return *mTitleTxt; }
    CommonBtn& closeBtn() { return *mCloseBtn; }
    platform::Quad& mk() { return *mMk; }

  private:
    void onClose(platform::Event& event);

    [[maybe_unused]] Game& mGame;
    Args mArgs;

    std::shared_ptr<platform::Quad> mMk;
    std::shared_ptr<platform::Image> mFrame;
    std::shared_ptr<platform::Image> mBoard;
    std::shared_ptr<platform::TextField> mTitleTxt;
    std::shared_ptr<platform::TextField> mDescTxt;
    std::shared_ptr<CommonBtn> mCloseBtn;
    std::array<PopAttendSlotPtr, SLOT_COUNT> vSlot{};
};
