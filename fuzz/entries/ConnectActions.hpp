#pragma once

namespace platform {
class FakeTransport;
}

/// The client's actions as the reply-handler target sends them, shared with the tool that
/// records its seeds from a real server.
namespace fuzz {

/// Fresh managers holding the fixture account, the server client ready; the fake transport.
platform::FakeTransport& startConnectAccount();
void endConnectAccount();
/// How many actions `sendConnectAction` knows.
int connectActionCount();
/// Sends one action through the client's public sender; `variant` picks its arguments.
void sendConnectAction(int which, int variant);

}  // namespace fuzz
