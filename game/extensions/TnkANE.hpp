#pragma once

#include <optional>
#include <string>

#include "platform/events/EventDispatcher.hpp"
#include "platform/native/ExtensionContext.hpp"
#include "util/Singleton.hpp"

/// The game's TNK offerwall extension ("com.ixa.TnkANE"). Its ten known status codes are
/// re-dispatched as `TNKANEEvent`s with the level as data; other codes are dropped.
class TnkANE : public platform::EventDispatcher, public Singleton<TnkANE> {
  public:
    static constexpr const char* CONTEXT_ID = "com.ixa.TnkANE";
    static constexpr const char* SINGLETON_ERROR = EXTENSION_SINGLETON_ERROR;
    static constexpr int VERSION = 2;
    static constexpr const char* TNK_PREPARE = "PREPARE";
    static constexpr const char* TNK_SHOW = "SHOW";
    static constexpr const char* TNK_PREPARE_SHOW = "PREPARE_SHOW";
    static constexpr const char* TNK_HAS_AD = "HAS_AD";

    TnkANE();
    ~TnkANE() override;

    std::string setCustno(const std::string& custno);
    /// No title sends none.
    std::string showAdList(std::optional<std::string> title = std::nullopt);
    std::string TnkIncentiveAd(const std::string& type = TNK_PREPARE_SHOW);
    std::string TnkVideoAd(const std::string& type = TNK_HAS_AD);
    std::string isWifi();
    int getRunningServiceCnt(const std::string& className);
    std::string isKeyboard();
    std::string TestShow();

  private:
    void onStatus(platform::Event& event);
    std::string text(const std::string& name, nlohmann::json args = nlohmann::json::array());

    platform::ExtensionContextPtr mContext;
};
