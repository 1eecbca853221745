#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"

/// A horizontal row of cards 221 px apart that the finger drags sideways, as the shop and
/// the lab show them. While the finger is down the row follows it without bounds; after the
/// release it glides on at its last speed, which decays by 0.95 a frame, and springs back into
/// its bounds by a fifth of the gap a frame. A release less than 5 px from its press is a tap
/// on the first card under it. Touches and frames are armed separately, as the panels open
/// the row for touches before they start its per-frame glide.
class CardRow : public platform::Sprite {
  public:
    static constexpr double CARD_GAP = 221;
    static constexpr double DRAG_WIDTH = 760;
    static constexpr double TAP_DISTANCE = 5;
    static constexpr double FRICTION = 0.95;
    static constexpr double SPRING = 0.2;

    using TapCallback = std::function<void(int index)>;

    CardRow();
    ~CardRow() override;

    /// Adds a card at x = 221 x its place in the row.
    void addCard(const platform::DisplayObjectPtr& card);
    const std::vector<platform::DisplayObjectPtr>& cards() const { return mCards; }
    /// Forgets the cards (the caller frees them); the row's touches and frames are disarmed.
    void clearCards();

    void setOnTap(TapCallback onTap) { mOnTap = std::move(onTap); }
    /// Bounds from the row's width, speed 0; the row's x stays.
    void resetBounds();
    void armTouch(bool on);
    void armFrames(bool on);
    bool touchArmed() const { return mTouchArmed; }
    bool framesArmed() const { return mFramesArmed; }

    /// One display frame of the glide (what the frame handler runs).
    void step();

    bool dragging() const { return mDragging; }
    double speed() const { return mSpeed; }
    double minX() const { return mMin; }
    double maxX() const { return mMax; }

  private:
    void onTouch(platform::Event& event);
    void onFrame(platform::Event& event);
    void release(double x, double y);

    std::vector<platform::DisplayObjectPtr> mCards;
    TapCallback mOnTap;
    bool mTouchArmed = false;
    bool mFramesArmed = false;
    bool mDragging = false;
    double mPressX = 0;
    double mPressY = 0;
    double mSpeed = 0;
    double mLastX = 0;
    double mMin = 0;
    double mMax = 0;
};

using CardRowPtr = std::shared_ptr<CardRow>;
