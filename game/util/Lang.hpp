#pragma once

#include <functional>
#include <string>

/// The player's language code for the managers' texts: "ko" Korean, "ja" Japanese,
/// any other value English. The entry object decides it once at start from the device
/// locale and installs it here (a fixed code or a source that reads its own field);
/// until then it is "en".
class Lang {
  public:
    Lang() = delete;

    static std::string code();
    static bool isKorean() { return code() == "ko"; }
    static bool isJapanese() { return code() == "ja"; }

    static void set(std::string code);
    static void setSource(std::function<std::string()> source);
    /// Back to "en" with no source, for tests.
    static void reset();
};

/// The same language as a plain code, for callers written against the entry object's field:
/// currentLang() reads Lang::code(), setCurrentLang installs a fixed code.
const std::string& currentLang();
void setCurrentLang(std::string lang);
