/*
 * Looks the key up in the settings on each call and keeps no copy.
 */
#include "game/custom/InGameConst.hpp"

#include "platform/settings/Settings.hpp"

std::string InGameConst::INAPP_PK() {
    return platform::Settings::instance().text("billing.public_key");
}
