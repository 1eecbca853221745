#pragma once

#include <memory>
#include <vector>

#include "net/PopupListener.hpp"
#include "objects/CommonBtn.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopMailSlot.hpp"
#include "util/ScrollSprite.hpp"

class Game;

/// The mailbox: the first ten live mails of the board, each with its reward, the time left
/// and a Receive button that claims it through the server. Built and drawn once by the
/// root, hidden; `init` opens it, `hide` and `destroy` close it, the drawing stays. The rows
/// show the mail list as it was at the last filling: at opening and after each receipt.
class PopMail : public platform::Sprite, public PopupListener {
  public:
    static constexpr int SLOT_NUM = 10;
    static constexpr double ROW_STEP = 80;
    static constexpr double LIST_WIDTH = 450;
    static constexpr double LIST_HEIGHT = 243;
    static constexpr double DIM_ALPHA = 0.7;
    static constexpr double DIM_SECONDS = 0.3;

    explicit PopMail(Game& game);
    ~PopMail() override;

    void init();
    /// Fills the rows from the board's live mails.
    void updateMailData();
    void hide();
    void destroy();
    /// The reply hook of a received mail: opens "mail_reward" with the mail's reward text,
    /// takes the mail off the board, fills the rows again and refreshes the base screen's mail
    /// mark.
    void updateMailResult(int idx) override;
    /// The mail of the last received reward; none before.
    int lastResult() const { return mLastResult; }

    // ---- what tests read ----
    const std::vector<PopMailSlotPtr>& slots() const { return vMail; }
    /// The rows showing a mail, top to bottom.
    std::vector<PopMailSlotPtr> listedRows() const;
    ScrollSprite& mailSc() { return *mMailSc; }
    CommonBtn& closeBtn() { return *mCloseBtn; }
    platform::TextField& titleTxt() { return *mTitleTxt; }
    platform::Quad& mk() { return *mMk; }

  private:
    void onClose(platform::Event& event);

    Game& mGame;
    int mLastResult = 0;

    std::shared_ptr<platform::Quad> mMk;
    std::shared_ptr<platform::Image> mFrame;
    std::shared_ptr<platform::TextField> mTitleTxt;
    std::shared_ptr<CommonBtn> mCloseBtn;
    std::vector<PopMailSlotPtr> vMail;
    std::shared_ptr<ScrollSprite> mMailSc;
};
