/*
 * A one-shot TCP client for the loopback address: it sends raw bytes as they stand, then collects
 * the reply until complete() finds a whole HTTP answer in it. Errors are not reported; the caller
 * gets whatever arrived, possibly an empty string.
 */
#include "fuzz/entries/Loopback.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace fuzz {

namespace {

// One whole answer is in: its headers and as many bytes as their length names. A server may
// keep the connection open for the next request after it.
bool complete(const std::string& answer) {
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    if (headersEnd == std::string::npos) return false;
    const std::size_t at = answer.find("Content-Length: ");
    if (at == std::string::npos || at > headersEnd) return false;
    // 16 is the length of the header name with its colon and space. With the headers ending at 80
    // and a length of 5, the answer is whole at 80 + 4 + 5 = 89 bytes.
    const std::size_t length = std::strtoull(answer.c_str() + at + 16, nullptr, 10);
    return answer.size() >= headersEnd + 4 + length;
}

}  // namespace

std::string loopbackExchange(int port, std::string_view bytes) {
    std::string answer;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return answer;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
            // into an error instead of a SIGPIPE that would end the process.
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        char buffer[4096];
        pollfd waiting{fd, POLLIN, 0};
        // The eight seconds apply to each wait, not to the whole exchange.
        while (::poll(&waiting, 1, 8000) > 0) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
            if (complete(answer)) break;
        }
    }
    ::close(fd);
    return answer;
}

}  // namespace fuzz
