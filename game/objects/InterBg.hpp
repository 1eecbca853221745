#pragma once

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

/// The one shared full-screen background: the opaque backdrop with, when asked, the looping
/// "LoadingBg" animation above it. It is lent, never copied: a borrower (the transition
/// overlay, the base screen's lab and shop, the settings, VIP, ranking and help popups) adds it
/// as its own child and it stays there until the next borrower takes it. It is hidden by
/// `destroy` or together with a hidden borrower.
class InterBg : public platform::Sprite {
  public:
    static constexpr const char* LOADING_ANI = "LoadingBg";

    InterBg();

    /// Shows the background: with `fadeIn`, when it is not shown yet, it fades in over 0.2 s;
    /// with `withAnimation` the shared loading animation plays on it directly above the
    /// backdrop, without it any animation it had is taken off and forgotten.
    void init(bool fadeIn = false, bool withAnimation = true);
    /// Takes the animation off the clock and off the background (it stays remembered) and hides.
    void destroy();

    /// Lending: the borrower adds the background as its child at `index` and `init`s it.
    void lendTo(platform::DisplayObjectContainer& borrower, int index, bool fadeIn = false,
                bool withAnimation = true);

    const platform::ImagePtr& backdrop() const { return mBackdrop; }
    /// The remembered animation, or none.
    const platform::SkeletonAnimationPtr& animation() const { return mAni; }
    /// True while the animation is on the background.
    bool showsAnimation() const;

  private:
    void takeAnimationOff();

    platform::ImagePtr mBackdrop;
    platform::SkeletonAnimationPtr mAni;
};

using InterBgPtr = std::shared_ptr<InterBg>;
