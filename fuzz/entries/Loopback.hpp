#pragma once

#include <string>
#include <string_view>

namespace fuzz {

/// Sends the bytes on a new connection to the loopback port, closes the sending side and gives
/// what came back: up to the end of the first whole answer, or until the server closed (or
/// stayed silent for eight seconds).
std::string loopbackExchange(int port, std::string_view bytes);

}  // namespace fuzz
