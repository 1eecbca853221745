/*
 * Builds navigation events around a shared parameter record; a null record is replaced by a
 * default one, so handlers can use params() without a check.
 */
#include "events/NavigationEvent.hpp"

#include <utility>

NavigationEvent::NavigationEvent(std::string type, std::shared_ptr<Params> params, bool bubbles)
    : platform::Event(std::move(type), bubbles),
      mParams(params ? std::move(params) : std::make_shared<Params>()) {}

NavigationEvent NavigationEvent::changeScreen(std::string id) {
    return NavigationEvent(CHANGE_SCREEN, std::make_shared<Params>(Params{std::move(id), true}), true);
}
