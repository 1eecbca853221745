#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/geom/Rectangle.hpp"

/// The game's kinetic list: a row or column of items inside one content sprite that the
/// player drags, that glides on after release and slows down each frame, springs back when
/// pulled past an end, reports taps on its items and can fade out items outside a window.
/// All positions are in the list's own space, all speeds in stage units per display frame.
class ScrollSprite : public platform::Sprite {
  public:
    static constexpr int ROW = 0;
    static constexpr int COL = 1;

    using TapCallback = std::function<void(const platform::DisplayObjectPtr& item)>;

    ScrollSprite();
    ~ScrollSprite() override;

    /// Replaces the items (the old ones leave the content but are not freed), lays them out
    /// one after another along the direction and recomputes the range with the content back
    /// at the start. A spacing of -1 or less puts each item right after the previous one's size.
    void initData(std::vector<platform::DisplayObjectPtr> items, const platform::Rectangle& viewRect,
                  int direction = ROW, double spacing = -1, bool clip = true,
                  std::optional<platform::Rectangle> visibleRect = std::nullopt, TapCallback onTap = {});

    /// Arms touch and frame handling (never twice) and stops any glide. The callback replaces
    /// the one given to initData, so arming without one turns taps off.
    void init(bool reset = true, TapCallback onTap = {});
    /// Disarms touch and frame handling; the items and the position stay.
    void destroy();

    /// Recomputes the range after the items changed; with reset the glide stops and the content
    /// goes back to the start; with relayout items 2 onward are placed again from the first.
    void update(bool reset = true, bool relayout = false,
                std::optional<platform::Rectangle> newViewRect = std::nullopt);

    /// Items whose bounds meet the visibility window get opacity 1, the others 0.
    void chkRealVisible();

    /// A picture that scrolls with the items, drawn above them (the armour list's selection frame).
    void addSp(const platform::DisplayObjectPtr& picture);

    /// True while a touch on the content is being dragged.
    bool drag() const { return mDragging; }

    /// Puts the content at a position at once, without clamping; the glide and the item
    /// opacities are left as they are.
    void setSpPos(double x, double y);

    /// Removes and frees every item and forgets the list; a drag in progress ends.
    void disposeData();

    const platform::SpritePtr& content() const { return mContent; }
    const std::vector<platform::DisplayObjectPtr>& items() const { return mItems; }
    int direction() const { return mDirection; }
    double speed() const { return mSpeed; }
    /// The scroll range: the upper bound is always 0, the lower one 0 or less.
    double upperBound() const { return mUpperBound; }
    double lowerBound() const { return mLowerBound; }
    const platform::Rectangle& viewRect() const { return mViewRect; }
    bool armed() const { return mArmed; }

    void dispose() override;

  private:
    void onTouch(platform::Event& event);
    void onEnterFrame(platform::Event& event);
    void layoutItems();
    void releaseAt(double stageX, double stageY);
    void refreshVisibility();

    double scrollPos() const;
    void setScrollPos(double p);

    platform::SpritePtr mContent;
    std::vector<platform::DisplayObjectPtr> mItems;
    std::size_t mItemCount = 0;
    platform::DisplayObjectPtr mExtraImage;

    int mDirection = ROW;
    double mSpacing = -1;
    platform::Rectangle mViewRect;
    bool mClip = true;
    std::optional<platform::Rectangle> mVisibleRect;
    TapCallback mOnTap;

    bool mArmed = false;
    bool mDragging = false;
    double mSpeed = 0;
    double mReference = 0;
    double mUpperBound = 0;
    double mLowerBound = 0;
    double mPressX = 0;
    double mPressY = 0;
    // Bumped whenever the list is replaced or freed, so a tap walk stops when a callback does so.
    std::uint64_t mGeneration = 0;
};

using ScrollSpritePtr = std::shared_ptr<ScrollSprite>;
