/*
 * Answers the game's request for an advertising id. The id is looked for in a fixed order: the
 * setting, then the stored file, then a newly drawn one that is written back. It reaches the game
 * as the level of a status notice, not as the return value of the call. Text read from the file
 * counts only in the exact form the generator produces, so a damaged file leads to a new id.
 */
#include "app/DeviceIdExtension.hpp"

#include <cstdint>
#include <cstdio>

#include "Main.hpp"
#include "platform/base/Log.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/settings/Settings.hpp"

namespace {

// The advertising id's form: 36 characters, lower-case hexadecimal in groups of 8-4-4-4-12.
bool looksLikeId(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Positions in the finished text, dashes counted; madeUpId counts digits alone, so its
        // breaks come at 8, 12, 16 and 20.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string madeUpId() {
    auto& random = platform::Random::cosmetic();
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        int digit = static_cast<int>(random.next() * 16);
        if (i == 12) digit = 4;                // version 4: random
        // Keeps the low two bits and sets the top one: a drawn 6 becomes 8 | 2 = 10, written as
        // "a", so this digit is 8, 9, a or b.
        if (i == 16) digit = 8 | (digit & 3);  // the standard variant
        id += "0123456789abcdef"[digit & 15];
    }
    return id;
}

}  // namespace

std::string DeviceIdExtension::advertisingId() {
    std::string configured = platform::Settings::instance().text("device.advertising_id");
    // A configured id is returned as it stands, without the form check, and is not written to the
    // file.
    if (!configured.empty()) return configured;
    auto file = platform::AppStorage::file(FILE_NAME);
    std::string kept;
    if (platform::AppStorage::readAll(file, kept)) {
        while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
        if (looksLikeId(kept)) return kept;
    }
    std::string id = madeUpId();
    // An id that cannot be kept still serves this run; the next start makes another.
    std::error_code why;
    if (!platform::AppStorage::writeAtomically(file, id + "\n", &why))
        platform::Log::error("cannot write " + file.string() + ": " + why.message() +
                             "; the device id holds for this run only");
    return id;
}

nlohmann::json DeviceIdExtension::call(const std::string& name, const nlohmann::json&) {
    if (name == Main::ADID_CALL) notify(Main::ADID_STATUS, advertisingId());
    return nullptr;
}

void DeviceIdExtension::install() {
    platform::ExtensionRegistry::instance().add(Main::ADID_EXTENSION,
                                                [] { return std::make_unique<DeviceIdExtension>(); });
}
