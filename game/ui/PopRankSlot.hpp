#pragma once

#include <memory>

#include "gameManager/RankData.hpp"
#include "objects/NumObj.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"

class PopRank;

/// One row of the ranking list, 40 high: medal for the first three, rank, the dinobot the
/// player ranked with, nickname, score and a button that shows that player's pair of dinobots.
/// The row is pooled: `init` refills it in place. Only its backing (so a drag anywhere moves
/// the list) and its view button take touches.
class PopRankSlot : public platform::Sprite {
  public:
    static constexpr double ROW_HEIGHT = 40;
    static constexpr double ROW_WIDTH = 450;

    explicit PopRankSlot(PopRank& popRank);
    ~PopRankSlot() override;

    /// Fills and shows the row and arms its view button (arming twice adds nothing).
    void init(const RankData& row);
    /// Disarms the view button.
    void disarm();

    const RankData& rd() const { return mRd; }
    const platform::MovieClip& rankNumBg() const { return *mRankNumBg; }
    const NumObj& rankNum() const { return *mRankNum; }
    const platform::MovieClip& duziImg0() const { return *mDuziImg0; }
    const platform::TextField& nickTxt() const { return *mNickTxt; }
    const NumObj& scoreNum() const { return *mScoreNum; }
    platform::Button& duziBtn() { return *mDuziBtn; }
    bool armed() const { return mArmed; }

  private:
    void onDuzi(platform::Event& event);

    PopRank& mPopRank;
    RankData mRd;
    platform::QuadPtr mBg;
    platform::MovieClipPtr mRankNumBg;
    NumObjPtr mRankNum;
    platform::MovieClipPtr mDuziImg0;
    std::shared_ptr<platform::TextField> mNickTxt;
    NumObjPtr mScoreNum;
    std::shared_ptr<platform::Button> mDuziBtn;
    bool mArmed = false;
};
