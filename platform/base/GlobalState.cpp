#include "platform/base/GlobalState.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace platform {

namespace {

struct Entry {
    std::string name;
    GlobalState::Layer layer;
    GlobalState::Reset reset;
};

// Built on first use: pieces register from static initialisers in any order.
std::vector<Entry>& entries() {
    static auto* list = new std::vector<Entry>();
    return *list;
}

}  // namespace

bool GlobalState::add(std::string name, Layer layer, Reset reset) {
    if (has(name) || !reset) return false;
    auto& list = entries();
    const auto before = [](const Entry& a, const Entry& b) {
        return std::tie(a.layer, a.name) < std::tie(b.layer, b.name);
    };
    Entry entry{std::move(name), layer, std::move(reset)};
    list.insert(std::upper_bound(list.begin(), list.end(), entry, before), std::move(entry));
    return true;
}

void GlobalState::resetAll() {
    // A reset may touch a piece of a later layer (a manager's destructor kills its tweens);
    // that piece is reset after it, so the end state is fresh all the same.
    for (const auto& entry : entries()) entry.reset();
}

bool GlobalState::has(std::string_view name) {
    const auto& list = entries();
    return std::any_of(list.begin(), list.end(), [name](const Entry& e) { return e.name == name; });
}

std::vector<std::string> GlobalState::names() {
    std::vector<std::string> out;
    for (const auto& entry : entries()) out.push_back(entry.name);
    return out;
}

std::string GlobalState::nameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace platform
