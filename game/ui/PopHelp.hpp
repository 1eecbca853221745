#pragma once

#include <memory>
#include <string>

#include "objects/CommonBtn.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"
#include "util/ScrollSprite.hpp"

class Game;

/// The help popup: built once by the root, hidden, with the whole help text in one field that
/// the player drags inside a fixed window. `init` opens it over the shared background at a topic
/// ("vip", "rank", or none for the top), taking the background from the popup that opened it;
/// its close button hands the background back to the settings, ranking or VIP popup still open
/// beneath. `destroy` closes it silently (the top bar's buttons close the opener too).
class PopHelp : public platform::Sprite {
  public:
    static constexpr double VIEW_WIDTH = 626;
    static constexpr double VIEW_HEIGHT = 232;

    explicit PopHelp(Game& game);
    ~PopHelp() override;

    void init(const std::string& topic = "");
    void destroy();

    const std::string& topic() const { return mTopic; }
    /// Where the text starts for a topic: 0 for none or an unknown one.
    double topicOffset(const std::string& topic) const;
    ScrollSprite& descSp() { return *mDescSp; }
    const platform::TextField& descTxt() const { return *mDescTxt; }
    CommonBtn& okBtn() { return *mOkBtn; }
    bool armed() const { return mArmed; }

  private:
    void onOk(platform::Event& event);

    Game& mGame;
    std::string mTopic;
    std::shared_ptr<ScrollSprite> mDescSp;
    std::shared_ptr<platform::TextField> mDescTxt;
    CommonBtnPtr mOkBtn;
    double mVipOffset = 0;
    double mRankOffset = 0;
    bool mArmed = false;
};
