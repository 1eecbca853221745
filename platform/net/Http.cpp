#include "platform/net/Http.hpp"

#include <chrono>
#include <thread>

#include "platform/base/GlobalState.hpp"
#include "platform/net/CurlTransport.hpp"
#include "platform/net/FakeTransport.hpp"

namespace platform {

namespace {
std::unique_ptr<HttpTransport>& slot() {
    static std::unique_ptr<HttpTransport> transport;
    return transport;
}
}  // namespace

HttpTransport& Http::transport() {
    if (!slot()) slot() = std::make_unique<CurlTransport>();
    return *slot();
}

void Http::setTransport(std::unique_ptr<HttpTransport> transport) {
    slot() = std::move(transport);
}

FakeTransport& Http::useFake() {
    auto fake = std::make_unique<FakeTransport>();
    FakeTransport& ref = *fake;
    slot() = std::move(fake);
    return ref;
}

void Http::poll() {
    if (slot()) slot()->poll();
}

void Http::finishInFlight(double seconds) {
    if (!slot()) return;
    if (auto* curl = dynamic_cast<CurlTransport*>(slot().get())) {
        curl->waitAll(seconds);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    slot()->poll();
    while (slot()->inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        slot()->poll();
    }
}

void Http::resetForTests() {
    slot().reset();
}

namespace {
// The transport is made again on first use.
const GlobalState::Registration HTTP_STATE{"Http", GlobalState::Layer::SERVICES,
                                           [] { Http::resetForTests(); }};
}  // namespace

}  // namespace platform
