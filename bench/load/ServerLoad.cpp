// ServerLoad: drives a running dinoserver over loopback and prints throughput and latency.
//
//   ServerLoad --port 8780 [--clients 200] [--seconds 10] [--rate 2000] [--mix read|write]
//
// Every client holds one keep-alive connection and has an account of its own, made before
// the run. "read" asks "gameinfo"; "write" alternates "update_quest" (a stage string that
// counts the client's writes) with "gameinfo". --rate 0 is a closed loop: each client sends
// its next request when the answer arrives. After a write run every account is read back
// and its stored string compared with the last write the server confirmed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

constexpr const char* ACTION_PATH = "/game/kz/action_kz_v1.0.4.php";
constexpr const char* UPLOAD_PATH = "/game/kz/user_upload.php";
constexpr int MAX_THREADS = 8;

struct Options {
    int port = 0;
    int clients = 200;
    double seconds = 10;
    double rate = 0;
    bool write = false;
};

std::string urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string formRequest(const json& object) {
    const std::string body = "myObject=" + urlEncode(object.dump());
    return std::string("POST ") + ACTION_PATH + "?ran=0.5 HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string uploadRequest(const std::string& nick) {
    const std::string boundary = "----loadboundary7d1";
    std::string body;
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"flag", "new_user_db"}, {"adid", "load-" + nick}, {"device_id", ""}, {"t_nick", nick}}) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return std::string("POST ") + UPLOAD_PATH + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: multipart/form-data; boundary=" + boundary +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string gameInfoRequest(const std::string& custno) {
    return formRequest({{"flag", "gameinfo"}, {"custno", custno}, {"platform", "android"}});
}

// The stage string that stands for write number n: its low 16 bits as '0' and '1'.
std::string stageOf(unsigned n) {
    std::string text(16, '0');
    for (int i = 0; i < 16; ++i)
        if (n & (1u << i)) text[static_cast<std::size_t>(i)] = '1';
    return text;
}

std::string updateRequest(const std::string& custno, unsigned n) {
    json data = json::object();
    for (const char* key : {"upgEqp", "slotEqp", "st", "stage", "tier", "win", "winning", "duziLv", "upgEqpD",
                            "upgEqpC", "upgEqpB", "upgEqpA", "upgEqpS", "attUp", "defUp", "staUp", "sklUp"})
        data[key] = "";
    data["stage"] = stageOf(n);
    return formRequest(
        {{"flag", "update_quest"}, {"custno", custno}, {"dcode", "D0001"}, {"quest_data", data}});
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Response {
    int status = 0;
    bool close = false;
    std::string body;
};

// Parses one whole response at the front of buffer; none while it is incomplete.
std::optional<Response> takeResponse(std::string& buffer) {
    const auto end = buffer.find("\r\n\r\n");
    if (end == std::string::npos) return std::nullopt;
    std::string head = buffer.substr(0, end);
    for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t length = 0;
    if (auto at = head.find("content-length:"); at != std::string::npos)
        length = std::strtoul(head.c_str() + at + 15, nullptr, 10);
    if (buffer.size() < end + 4 + length) return std::nullopt;
    Response response;
    if (head.size() > 12) response.status = std::atoi(head.c_str() + 9);
    response.close = head.find("connection: close") != std::string::npos;
    response.body = buffer.substr(end + 4, length);
    buffer.erase(0, end + 4 + length);
    return response;
}

// One blocking request on a fresh connection, for setting up and checking accounts.
std::optional<json> request(int port, const std::string& text) {
    const int fd = connectTo(port);
    if (fd < 0) return std::nullopt;
    std::optional<json> result;
    if (::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size())) {
        std::string buffer;
        char chunk[16384];
        for (int i = 0; i < 1000; ++i) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<std::size_t>(n));
            if (auto response = takeResponse(buffer)) {
                json parsed = json::parse(response->body, nullptr, false);
                if (!parsed.is_discarded()) result = std::move(parsed);
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

struct Client {
    std::string custno;
    int fd = -1;
    std::string buffer;
    bool busy = false;
    Clock::time_point sentAt;
    Clock::time_point due;
    unsigned writes = 0;        // update requests sent
    unsigned pendingWrite = 0;  // the write number in flight, 0 for a read
    unsigned lastConfirmed = 0;
    bool anyConfirmed = false;
};

struct Tally {
    std::vector<double> latencies;  // milliseconds
    long errors = 0;
    long reconnects = 0;
    long unanswered = 0;
};

void runClients(const Options& options, std::vector<Client*> clients, Clock::time_point end, Tally& tally) {
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    const auto interval = options.rate > 0
                              ? std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(options.clients / options.rate))
                              : Clock::duration::zero();
    auto open = [&](std::size_t i) {
        Client& c = *clients[i];
        if (c.fd >= 0) {
            ::epoll_ctl(epoll, EPOLL_CTL_DEL, c.fd, nullptr);
            ::close(c.fd);
        }
        c.buffer.clear();
        c.busy = false;
        c.fd = connectTo(options.port);
        if (c.fd < 0) return;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = i;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, c.fd, &event);
    };
    const auto start = Clock::now();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        open(i);
        // Spread the first requests of a paced run over one interval.
        clients[i]->due = start + interval * static_cast<long>(i) / static_cast<long>(clients.size());
    }
    auto send = [&](std::size_t i, Clock::time_point now) {
        Client& c = *clients[i];
        if (c.fd < 0) open(i);
        if (c.fd < 0) {
            ++tally.errors;
            c.due = now + std::chrono::milliseconds(10);
            return;
        }
        std::string text;
        if (options.write && c.writes % 2 == 0) {
            c.pendingWrite = c.writes / 2 + 1;
            text = updateRequest(c.custno, c.pendingWrite);
        } else {
            c.pendingWrite = 0;
            text = gameInfoRequest(c.custno);
        }
        ++c.writes;
        // A paced request that starts late counts its wait from when it was due.
        c.sentAt = options.rate > 0 ? std::min(now, c.due) : now;
        c.busy = true;
        if (::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
            ++tally.errors;
            open(i);
        }
    };
    epoll_event events[256];
    while (true) {
        auto now = Clock::now();
        if (now >= end) break;
        Clock::time_point next = end;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            Client& c = *clients[i];
            if (c.busy) continue;
            if (c.due <= now) {
                send(i, now);
                if (options.rate > 0) c.due += interval;
            } else {
                next = std::min(next, c.due);
            }
        }
        const auto waitMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        const int n = ::epoll_wait(epoll, events, 256, static_cast<int>(std::clamp<long>(waitMs, 0, 5)));
        now = Clock::now();
        for (int e = 0; e < n; ++e) {
            const std::size_t i = events[e].data.u64;
            Client& c = *clients[i];
            char chunk[16384];
            const ssize_t got = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got <= 0) {
                if (c.busy) ++tally.errors;
                ++tally.reconnects;
                open(i);
                continue;
            }
            c.buffer.append(chunk, static_cast<std::size_t>(got));
            while (auto response = takeResponse(c.buffer)) {
                if (!c.busy) {
                    ++tally.errors;
                    continue;
                }
                c.busy = false;
                tally.latencies.push_back(std::chrono::duration<double, std::milli>(now - c.sentAt).count());
                const json reply = json::parse(response->body, nullptr, false);
                const bool ok = response->status == 200 && !reply.is_discarded() &&
                                reply["info"].value("errcode", "") == "TRUE";
                if (!ok) ++tally.errors;
                if (ok && c.pendingWrite) {
                    c.lastConfirmed = c.pendingWrite;
                    c.anyConfirmed = true;
                }
                if (options.rate <= 0) c.due = now;
                if (response->close) {
                    ++tally.reconnects;
                    open(i);
                    break;
                }
            }
        }
    }
    for (Client* c : clients) {
        // A request still waiting a second after it was sent when the run ends counts as failed.
        if (c->busy && Clock::now() - c->sentAt > std::chrono::seconds(1)) ++tally.unanswered;
        if (c->fd >= 0) ::close(c->fd);
    }
    ::close(epoll);
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--port") {
            options.port = std::atoi(value);
        } else if (name == "--clients") {
            options.clients = std::clamp(std::atoi(value), 1, 2000);
        } else if (name == "--seconds") {
            options.seconds = std::clamp(std::atof(value), 0.1, 120.0);
        } else if (name == "--rate") {
            options.rate = std::max(0.0, std::atof(value));
        } else if (name == "--mix") {
            options.write = std::string(value) == "write";
        } else {
            return false;
        }
    }
    return options.port > 0 && options.port < 65536 && argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ServerLoad --port N [--clients 200] [--seconds 10] [--rate 0|REQ_PER_S] "
                     "[--mix read|write]\n");
        return 2;
    }
    std::vector<Client> clients(static_cast<std::size_t>(options.clients));
    for (std::size_t i = 0; i < clients.size(); ++i) {
        auto reply = request(options.port, uploadRequest("load" + std::to_string(i)));
        if (!reply || (*reply)["info"].value("errcode", "") != "TRUE") {
            std::fprintf(stderr, "ServerLoad: cannot make an account on port %d\n", options.port);
            return 1;
        }
        clients[i].custno = (*reply)["result"]["custno"].get<std::string>();
    }

    const int threads = std::min(MAX_THREADS, options.clients);
    std::vector<Tally> tallies(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    for (int t = 0; t < threads; ++t) {
        std::vector<Client*> mine;
        for (std::size_t i = static_cast<std::size_t>(t); i < clients.size();
             i += static_cast<std::size_t>(threads))
            mine.push_back(&clients[i]);
        workers.emplace_back(runClients, std::cref(options), std::move(mine), end,
                             std::ref(tallies[static_cast<std::size_t>(t)]));
    }
    for (auto& worker : workers) worker.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    Tally all;
    for (auto& t : tallies) {
        all.latencies.insert(all.latencies.end(), t.latencies.begin(), t.latencies.end());
        all.errors += t.errors;
        all.reconnects += t.reconnects;
        all.unanswered += t.unanswered;
    }
    std::sort(all.latencies.begin(), all.latencies.end());
    auto at = [&](double q) {
        if (all.latencies.empty()) return 0.0;
        return all
            .latencies[std::min(all.latencies.size() - 1,
                                static_cast<std::size_t>(q * static_cast<double>(all.latencies.size())))];
    };
    std::printf(
        "%s, %d clients, %s: %zu answers in %.1f s = %.0f/s; p50 %.2f ms, p99 %.2f ms, max %.2f ms; "
        "%ld errors, %ld unanswered at the end, %ld reconnects\n",
        options.write ? "write mix" : "gameinfo", options.clients,
        options.rate > 0 ? ("paced at " + std::to_string(static_cast<int>(options.rate)) + "/s").c_str()
                         : "closed loop",
        all.latencies.size(), elapsed, static_cast<double>(all.latencies.size()) / elapsed, at(0.5), at(0.99),
        all.latencies.empty() ? 0.0 : all.latencies.back(), all.errors, all.unanswered, all.reconnects);

    int mismatches = 0;
    if (options.write) {
        for (const Client& c : clients) {
            auto reply = request(options.port, gameInfoRequest(c.custno));
            const std::string stored = reply ? (*reply)["result"]["quest_list"][0].value("stage", "") : "";
            // A write the server took but whose answer was lost may have landed too.
            const bool matches = stored == (c.anyConfirmed ? stageOf(c.lastConfirmed) : std::string()) ||
                                 (c.pendingWrite && stored == stageOf(c.pendingWrite));
            if (!matches) ++mismatches;
        }
        std::printf("read back: %d of %d accounts differ from their last confirmed write\n", mismatches,
                    options.clients);
    }
    return all.errors == 0 && all.unanswered == 0 && mismatches == 0 ? 0 : 1;
}
