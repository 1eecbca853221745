/*
 * Keeps one process-wide function that supplies the language code, and asks it again on every
 * read. A fixed code is stored as a function too, so both setters replace the same slot and the
 * last call wins.
 */
#include "util/Lang.hpp"
#include "platform/base/GlobalState.hpp"

#include <utility>

namespace {

std::function<std::string()>& source() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static std::function<std::string()> current;
    return current;
}

}  // namespace

std::string Lang::code() {
    const auto& current = source();
    return current ? current() : std::string("en");
}

void Lang::set(std::string code) {
    source() = [fixed = std::move(code)] { return fixed; };
}

void Lang::setSource(std::function<std::string()> next) {
    source() = std::move(next);
}

void Lang::reset() {
    source() = nullptr;
}

const std::string& currentLang() {
    // One thread only: the copy lives until the next call.
    static std::string current;
    current = Lang::code();
    return current;
}

void setCurrentLang(std::string lang) {
    Lang::set(std::move(lang));
}

namespace {
// Back to "en" with no source.
const platform::GlobalState::Registration LANG_STATE{"Lang", platform::GlobalState::Layer::GAME,
                                                     [] { Lang::reset(); }};
}  // namespace
