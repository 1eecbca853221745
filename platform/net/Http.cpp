/*
 * Keeps one process-wide transport in a slot and routes sending, polling and waiting through it.
 * The slot fills with a CurlTransport the first time transport() finds it empty. Replacing or
 * resetting it destroys the old transport along with its pending requests, so references from
 * transport() or useFake() end there.
 */
#include "platform/net/Http.hpp"

#include <chrono>
#include <thread>

#include "platform/base/GlobalState.hpp"
#include "platform/net/CurlTransport.hpp"
#include "platform/net/FakeTransport.hpp"

namespace platform {

namespace {
std::unique_ptr<HttpTransport>& transportSlot() {
    static std::unique_ptr<HttpTransport> transport;
    return transport;
}
}  // namespace

HttpTransport& Http::transport() {
    // An empty slot is a valid state, so after a reset or a null setTransport the next use simply
    // makes a new transport.
    if (!transportSlot()) transportSlot() = std::make_unique<CurlTransport>();
    return *transportSlot();
}

void Http::setTransport(std::unique_ptr<HttpTransport> transport) {
    transportSlot() = std::move(transport);
}

FakeTransport& Http::useFake() {
    auto fake = std::make_unique<FakeTransport>();
    FakeTransport& ref = *fake;
    transportSlot() = std::move(fake);
    return ref;
}

void Http::poll() {
    if (transportSlot()) transportSlot()->poll();
}

void Http::finishInFlight(double seconds) {
    if (!transportSlot()) return;
    if (auto* curl = dynamic_cast<CurlTransport*>(transportSlot().get())) {
        curl->waitAll(seconds);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // This poll comes before the deadline check, so even with 0 seconds a transport other than
    // curl gets one chance to answer.
    transportSlot()->poll();
    while (transportSlot()->inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        transportSlot()->poll();
    }
}

void Http::resetForTests() {
    transportSlot().reset();
}

namespace {
// The transport is made again on first use.
const GlobalState::Registration HTTP_STATE{"Http", GlobalState::Layer::SERVICES,
                                           [] { Http::resetForTests(); }};
}  // namespace

}  // namespace platform
