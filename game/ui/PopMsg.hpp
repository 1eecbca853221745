#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "objects/CommonBtn.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopMsgCatalog.hpp"
#include "ui/PopMsgValue.hpp"
#include "util/SharedSingleton.hpp"

class Game;
class InGame;
class InArena;
class PopReward;

/// The game's one modal message box, opened by message id: the id decides the title, body,
/// buttons, sound and what OK and Cancel do (the catalogue holds all of it, one row an id). `init` replaces
/// what is shown; `reinit` queues while a message is shown, and every close shows the next queued message.
/// While shown, its dim layer takes every touch meant for what lies below it. It also relays the root's busy
/// mark, the reward popup and the top message bar.
class PopMsg : public platform::Sprite, public SharedSingleton<PopMsg> {
  public:
    using Value = PopMsgValue;

    PopMsg();
    ~PopMsg() override;

    /// The root, base screen, battle screen and reward popup; the root calls it once, right
    /// after adding the box to its tree. The objects must outlive the box's use of them.
    void setGame(Game* game, InGame* inGame, InArena* inArena, PopReward* popReward);

    /// Opens a message at once, replacing whatever is shown.
    void init(const std::string& type, Value data = {}, Value data2 = {});
    /// Queues the message while the box is shown; otherwise opens it as `init` does.
    void reinit(const std::string& type, Value data = {}, Value data2 = {});
    /// Closes the box and shows the next queued message, if any.
    void destroy();
    /// Closes the box only while it shows the purchase-in-progress message "conn_inapp".
    void hideChargePop();

    /// The root's busy mark, above the box; nothing before `setGame`.
    void showLoading();
    void hideLoading();
    /// The top message bar through the root (a notice: its lines); `data` is not used by the bar.
    void showTopMsg(const std::vector<std::string>& message, Value data = {});
    /// Passes the four values to the reward popup's `init`.
    void showPopReward(int icon, const std::string& text, bool video, const std::string& chestType);
    /// The chest type the reward popup kept from its last opening; "" without the popup.
    std::string getRewardBoxType() const;

    // ---- what the box shows and keeps (the buttons' actions and tests read it) ----
    const std::string& type() const { return mType; }
    const Value& data() const { return mData; }
    const Value& data2() const { return mData2; }
    std::size_t queuedCount() const { return mNextPopData.size(); }
    /// The button set last applied (0 to 3).
    int buttonSet() const { return mButtonSet; }

    CommonBtn& okBtn();
    CommonBtn& cancelBtn();
    platform::Button& xBtn();
    platform::TextField& titleTxt();
    platform::TextField& msgTxt();
    platform::Quad& backBox();

    /// The objects given by `setGame`; none once they are freed.
    Game* game() const { return mGame.get(); }
    InGame* inGame() const { return mInGame.get(); }
    InArena* inArena() const { return mInArena.get(); }
    PopReward* popReward() const { return mPopReward.get(); }

  private:
    // The catalogue's answers reach the kept values and the closing through it.
    friend class PopMsgContext;

    /// A reference to an object of the display tree that turns to none once the object is freed.
    template <class T>
    class Ref {
      public:
        Ref() = default;
        explicit Ref(T* object);
        T* get() const { return mObject && !(mTracked && mLife.expired()) ? mObject : nullptr; }

      private:
        T* mObject = nullptr;
        std::weak_ptr<const void> mLife;
        bool mTracked = false;
    };

    struct Queued {
        std::string type;
        Value data;
        Value data2;
    };

    void draw();
    void open(const std::string& type, Value data, Value data2);
    void applyMessage(const PopMsgCatalog::Message& message, const Value& data, const Value& data2);
    void setButton(int count);
    void playExtraSound(PopMsgCatalog::Sound sound);
    void armButtons();
    void disarmButtons();
    void clearData();
    void onPress(platform::Event& event);
    void pressOk();
    void pressCancel();
    /// Runs the catalogue's answer of the pressed button for the id on show.
    void answer(PopMsgCatalog::Action PopMsgCatalog::Message::*button);
    void pressClose();
    void changeScreen(const std::string& id);
    /// Closes, then opens a follow-up message; a message the close brought up from the queue
    /// goes back to the front of the queue, so the follow-up never swallows it.
    void closeAndFollowUp(const std::string& type, Value data = {}, Value data2 = {});

    Ref<Game> mGame;
    Ref<InGame> mInGame;
    Ref<InArena> mInArena;
    Ref<PopReward> mPopReward;

    std::string mType;
    Value mData;
    Value mData2;
    std::deque<Queued> mNextPopData;
    // The message on show as it was asked for, so a follow-up can put it back in the queue.
    Queued mShown;
    int mButtonSet = 0;
    bool mDrawn = false;

    std::shared_ptr<platform::Quad> mBackBox;
    std::shared_ptr<platform::Image> mBg;
    std::shared_ptr<CommonBtn> mOkBtn;
    std::shared_ptr<CommonBtn> mCancelBtn;
    std::shared_ptr<platform::Button> mXBtn;
    std::shared_ptr<platform::TextField> mTitleTxt;
    std::shared_ptr<platform::TextField> mMsgTxt;
};
