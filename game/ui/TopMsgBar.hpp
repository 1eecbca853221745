#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"

class Game;

/// The notice bar that slides down from the top edge for 3 s with an icon and a short text:
/// a cleared quest [`DESC_QUEST`, text], waiting mail [`DESC_MAIL`] or an unlocked dinobot
/// [`DESC_GET_DUZI`, code]. A notice that arrives while one is shown waits in a first-in,
/// first-out queue; each one holds the bar for 3.6 s. The root makes it take no touches.
class TopMsgBar : public platform::Sprite {
  public:
    static constexpr const char* DESC_QUEST = "desc_quest";
    static constexpr const char* DESC_MAIL = "desc_mail";
    static constexpr const char* DESC_GET_DUZI = "desc_get_duzi";

    // Icon frames of "topBarIcon".
    static constexpr int ICON_EXCLAMATION = 3;
    static constexpr int ICON_QUESTION = 4;

    static constexpr double HIDDEN_Y = -130;
    static constexpr double SHOWN_Y = -3;
    static constexpr double SLIDE_TIME = 0.5;
    static constexpr double SHOW_TIME = 3.0;
    static constexpr double HIDE_TIME = 0.6;

    explicit TopMsgBar(Game& game);

    /// Shows a notice, or queues it while another is on the bar. Other kinds and empty
    /// notices are refused.
    void init(const std::vector<std::string>& notice);

    const std::string& text() const { return mText->text(); }
    int iconFrame() const { return mIcon->currentFrame(); }
    /// The sliding container's y: -130 out of sight, -3 shown.
    double barY() const { return mBar->y(); }
    std::size_t queued() const { return mQueue.size(); }

  private:
    void show(const std::vector<std::string>& notice);
    void startHiding();
    void endHiding();

    [[maybe_unused]] Game& mGame;
    platform::SpritePtr mBar;
    platform::ImagePtr mBg;
    platform::MovieClipPtr mIcon;
    platform::TextFieldPtr mText;
    std::deque<std::vector<std::string>> mQueue;
};
