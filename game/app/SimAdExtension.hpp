#pragma once

#include <memory>
#include <string>

#include "app/SimAdOverlay.hpp"
#include "platform/native/NativeExtension.hpp"

/// The desktop's stand-in for the ad networks: the ad-mediation extension (interstitials, the
/// medium rectangle, AdMob videos) or the Unity Ads extension. Ads load after a delay and fill
/// at a rate set in the settings ("ads.sim.fill", "ads.sim.load_seconds",
/// "ads.sim.video_seconds", "ads.sim.fail": "", "load" or "show"); a shown ad is a panel on the
/// native layer, a video counts down and earns its reward only when watched to the end.
class SimAdExtension : public platform::NativeExtension {
  public:
    enum class Kind { MEDIATION, UNITY };

    explicit SimAdExtension(Kind kind);
    ~SimAdExtension() override;

    nlohmann::json call(const std::string& name, const nlohmann::json& args) override;

    /// Registers both under the ids the game's wrappers use.
    static void install();

  private:
    void loadInterstitial();
    void showInterstitial();
    void loadVideo();
    void showVideo();
    /// The medium rectangle: a 300 x 250 box at the top centre of the window.
    void showMedium();
    void hideMedium();
    void tick();
    void closeVideo();
    bool fills() const;
    static std::string failMode();

    Kind mKind;
    bool mInterstitialLoaded = false;
    bool mVideoLoaded = false;
    int mSecondsLeft = 0;
    bool mRewarded = false;
    SimAdOverlay::Panel mPanel;
    platform::NativeNodePtr mMedium;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
