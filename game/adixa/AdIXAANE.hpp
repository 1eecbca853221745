#pragma once

#include <optional>
#include <string>

#include "platform/events/EventDispatcher.hpp"
#include "platform/native/ExtensionContext.hpp"
#include "util/Singleton.hpp"

/// The game's own ad-mediation extension: interstitials, the medium rectangle and AdMob
/// videos. It owns one context of "com.ixa.AdIXAANE" and re-dispatches every known status
/// notice as an `AdEvent` of the same type; unknown codes are dropped.
class AdIXAANE : public platform::EventDispatcher, public Singleton<AdIXAANE> {
  public:
    static constexpr const char* CONTEXT_ID = "com.ixa.AdIXAANE";
    static constexpr const char* SINGLETON_ERROR = EXTENSION_SINGLETON_ERROR;

    AdIXAANE();
    ~AdIXAANE() override;

    void init(const std::string& appId);
    void initMedium(const std::string& unitId, int size, int hAlign, int vAlign,
                    std::optional<std::string> testDevice = std::nullopt);
    void showMedium(int hAlign, int vAlign);
    void hideMedium();
    void cacheInterstitial(const std::string& unitId, std::optional<std::string> testDevice = std::nullopt);
    void showInterstitial();
    /// "TRUE" when an interstitial is loaded; anything else means none.
    std::string isInterstitial();
    void initVideo();
    void loadVideo(const std::string& unitId);
    void showVideo();
    /// "TRUE" when a video is loaded.
    std::string isVideo();
    void show(const std::string& unitId, int size, int hAlign, int vAlign,
              std::optional<std::string> testDevice = std::nullopt);
    void hide();
    void dispose();

    bool hasContext() const { return mContext != nullptr; }

  private:
    void onStatus(platform::Event& event);
    nlohmann::json call(const std::string& name, nlohmann::json args = nlohmann::json::array());

    platform::ExtensionContextPtr mContext;
};
