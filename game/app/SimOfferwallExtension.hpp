#pragma once

#include <memory>
#include <string>

#include "app/SimAdOverlay.hpp"
#include "platform/native/NativeExtension.hpp"

/// The desktop's stand-in for an offerwall service (TNK, NAS or Tapjoy): opening it shows a
/// panel of a few offers; completing one asks the game server to credit the crystals to the
/// account, as the provider's own server would, once per transaction id. The game learns of
/// them through its next balance refresh.
class SimOfferwallExtension : public platform::NativeExtension {
  public:
    enum class Kind { TNK, NAS, TAPJOY };
    /// The action the game server credits offers through.
    static constexpr const char* CREDIT_ACTION = "offerwall_credit";

    explicit SimOfferwallExtension(Kind kind);
    ~SimOfferwallExtension() override;

    nlohmann::json call(const std::string& name, const nlohmann::json& args) override;

    /// The provider's name on the server ("tnk", "nas", "tapjoy").
    static const char* providerName(Kind kind);
    /// Registers the three under the ids the game uses.
    static void install();

  private:
    void open();
    void complete(int offer);
    void close();

    Kind mKind;
    std::string mUser;
    int mCompleted = 0;
    SimAdOverlay::Panel mPanel;
};
