#pragma once

#include <string>

/// The player's language for in-game texts: "ko" Korean, "ja" Japanese, any other code
/// English. The entry object sets it once at start from the device locale; until then "en".
const std::string& currentLang();
void setCurrentLang(std::string lang);
