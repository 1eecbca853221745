#pragma once

#include <memory>

#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"

class PopQuest;

/// One row of the quest popup's pool: a quest's title, whether it is cleared, what it pays
/// and the button that claims it. The row keeps only the quest's family and index and asks
/// the quest engine for the rest each time it is filled, so nothing it shows can outlive
/// the quest it names.
class PopQuestSlot : public platform::Sprite {
  public:
    static constexpr double WIDTH = 500;
    static constexpr double HEIGHT = 42;
    /// The reward icon's frames.
    static constexpr int PRICE_GOLD = 0;
    static constexpr int PRICE_ENERGY = 1;
    static constexpr int PRICE_CRYSTAL = 2;
    /// The button text's colour by quest state: ready, cleared, done.
    static constexpr std::uint32_t COLOR_READY = 0xFFFFFF;
    static constexpr std::uint32_t COLOR_CLEAR = 0x33FF33;
    static constexpr std::uint32_t COLOR_DONE = 0xFF3333;

    PopQuestSlot(PopQuest& popQuest, int poolIndex);
    ~PopQuestSlot() override;

    /// Shows one quest of a family.
    void init(int qType, int idx);
    /// The button stops listening.
    void hide();
    /// Removes and frees the row's children.
    void destroy();
    /// The state of the row's quest now, as the quest engine has it.
    int getQuestState() const;

    int poolIndex() const { return mPoolIndex; }
    int qType() const { return mQType; }
    int idx() const { return mIdx; }
    bool listening() const { return mListening; }

    platform::Button& btn() { return *mBtn; }
    platform::TextField& txt() { return *mTxt; }
    platform::TextField& btnTxt() { return *mBtnTxt; }
    platform::Image& clearMark() { return *mClearMark; }
    platform::MovieClip& priceMark() { return *mPriceMark; }

  private:
    void onBtn(platform::Event& event);
    void stopListening();
    /// The second line of the button: the reward; the icon shows for gold, energy and crystals.
    std::string rewardLine();

    [[maybe_unused]] PopQuest& _popQuest;
    int mPoolIndex;
    int mQType = -1;
    int mIdx = 0;
    bool mListening = false;

    std::shared_ptr<platform::Image> mBg;
    std::shared_ptr<platform::Button> mBtn;
    std::shared_ptr<platform::TextField> mTxt;
    std::shared_ptr<platform::TextField> mBtnTxt;
    std::shared_ptr<platform::Image> mClearMark;
    std::shared_ptr<platform::MovieClip> mPriceMark;
};

using PopQuestSlotPtr = std::shared_ptr<PopQuestSlot>;
