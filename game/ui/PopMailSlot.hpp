#pragma once

#include <memory>
#include <string>

#include "gameManager/MailData.hpp"
#include "objects/CommonBtn.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"

/// One row of the mailbox: the mail's title and reward, the time left until it expires and
/// the Receive button that claims it through the server. The row shares ownership of its
/// mail, so a mail that leaves the board's list (received, refused or expired) stays whole
/// for the row until the next filling.
class PopMailSlot : public platform::Sprite {
  public:
    static constexpr double WIDTH = 450;
    static constexpr double HEIGHT = 74;
    /// The icon's frames (the top bar's currency icons).
    static constexpr int ICON_GOLD = 0;
    static constexpr int ICON_JEWEL = 1;
    static constexpr int ICON_ENERGY = 2;
    static constexpr int ICON_EXCLAMATION = 3;
    /// Times left beyond a year are not shown.
    static constexpr long long MAX_SHOWN_SECONDS = 31536000;

    PopMailSlot();
    ~PopMailSlot() override;

    /// Shows one mail.
    void init(std::shared_ptr<const MailData> mail);

    /// The title line of a mail in the player's language, as markup (free texts escaped).
    static std::string titleText(const MailData& mail);
    /// The time-left text of a mail with that many seconds left; "" past a year or at 0.
    static std::string timeLeftText(long long seconds);

    const std::shared_ptr<const MailData>& mailData() const { return mMailData; }
    platform::MovieClip& icon() { return *mIcon; }
    CommonBtn& rewardBtn() { return *mRewardBtn; }
    platform::TextField& txt() { return *mTxt; }
    platform::TextField& tiTxt() { return *mTiTxt; }
    bool listening() const { return mListening; }

  private:
    void onReceive(platform::Event& event);

    std::shared_ptr<platform::Image> mBg;
    std::shared_ptr<platform::MovieClip> mIcon;
    std::shared_ptr<CommonBtn> mRewardBtn;
    std::shared_ptr<platform::TextField> mTxt;
    std::shared_ptr<platform::TextField> mTiTxt;
    std::shared_ptr<const MailData> mMailData;
    bool mListening = false;
};

using PopMailSlotPtr = std::shared_ptr<PopMailSlot>;
