#pragma once

#include "platform/display/DisplayObject.hpp"

/// How the shop and the lab come and go: the tab strip slides in from the left and the card
/// area rises from below, and on closing the strip slides out and the area drops before the
/// panel hides. Every tween and delayed call is the panel's own, so its `killOwnedBy` ends them.
class CardPanelSlide {
  public:
    static constexpr double OPEN_TIME = 0.5;
    static constexpr double CLOSE_TIME = 0.3;
    static constexpr double TAB_IN_X = -400;
    static constexpr double TAB_OUT_X = -500;
    static constexpr double AREA_DROP = 400;

    static void slideIn(platform::DisplayObject& panel, const platform::DisplayObjectPtr& tabs,
                        const platform::DisplayObjectPtr& area);
    /// Hides the panel at once when `animate` is false or it is not shown.
    static void slideOut(platform::DisplayObject& panel, const platform::DisplayObjectPtr& tabs,
                         const platform::DisplayObjectPtr& area, bool animate);
};
