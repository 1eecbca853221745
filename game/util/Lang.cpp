#include "util/Lang.hpp"

#include <utility>

namespace {

std::string& langSlot() {
    static std::string lang = "en";
    return lang;
}

}  // namespace

const std::string& currentLang() { return langSlot(); }

void setCurrentLang(std::string lang) { langSlot() = std::move(lang); }
