/*
 * Moves a panel's tab strip and card area in and out together. Neither method cancels earlier
 * tweens, so a caller reversing a move midway has to end the panel's own first. Opening also
 * leaves the panel's visibility to the caller.
 */
#include "util/CardPanelSlide.hpp"

#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"

namespace Ease = platform::Ease;
using platform::Tween;

void CardPanelSlide::slideIn(platform::DisplayObject& panel, const platform::DisplayObjectPtr& tabs,
                             const platform::DisplayObjectPtr& area) {
    tabs->setX(TAB_IN_X);
    area->setY(AREA_DROP);
    Tween::to(tabs, OPEN_TIME, {{"x", 0.0}}, {.ease = Ease::circOut, .owner = &panel});
    Tween::to(area, OPEN_TIME, {{"y", 0.0}}, {.ease = Ease::circOut, .owner = &panel});
}

void CardPanelSlide::slideOut(platform::DisplayObject& panel, const platform::DisplayObjectPtr& tabs,
                              const platform::DisplayObjectPtr& area, bool animate) {
    if (animate && panel.visible()) {
        Tween::to(tabs, CLOSE_TIME, {{"x", TAB_OUT_X}}, {.ease = Ease::circOut, .owner = &panel});
        Tween::to(area, CLOSE_TIME, {{"y", AREA_DROP}}, {.ease = Ease::circOut, .owner = &panel});
        // The hide waits as long as the two slides take, so the panel does not vanish before they
        // finish.
        Tween::delayedCall(
            CLOSE_TIME, [&panel] { panel.setVisible(false); }, &panel);
    } else {
        tabs->setX(TAB_OUT_X);
        area->setY(AREA_DROP);
        panel.setVisible(false);
    }
}
