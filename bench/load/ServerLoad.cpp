// ServerLoad: drives a running dinoserver over loopback and prints throughput and latency.
//
//   ServerLoad --port 8780 [--clients 200] [--seconds 10] [--rate 2000]
//              [--mix read|fresh|write|arena] [--threads 4] [--goal-ms 5] [--tricklers 1000]
//              [--server-pid PID]
//
// Every client holds one keep-alive connection and has an account of its own, made before
// the run. "read" asks "gameinfo", the same text each time, which the server may answer from
// its reply cache; "fresh" asks it with a field that changes on every request, so no two are
// alike and every answer is read and built anew, as a player's first one is; "write"
// alternates "update_quest" (a stage string that counts the client's writes) with "gameinfo";
// "arena" adds an arena search and an arena battle save to the write mix, each followed by a
// "gameinfo" (the server takes a save only a battle's time after its search, so in a short
// run most saves are answered as too soon, which counts as answered). --tricklers opens that
// many more connections that send a request's header a byte every half second and never end
// it, as slow or hostile clients do. --rate 0 is a closed loop: each
// client sends its next request when the answer arrives. After a writing run every account is
// read back: its stage string must be its last confirmed write, its arena wins and losses the
// count of its confirmed battle saves, and its gold what those saves paid, nothing lost and
// nothing counted twice. With --goal-ms the line ends in PASS or FAIL: p99 under the goal, no
// errors, every account as written. With --server-pid (a server on this machine) the line also
// gives the server's CPU over the measured run alone, from its /proc ticks: the accounts made
// before it and the read-back after it are not counted in what an answer costs.
//
// The clients are cheap on purpose (requests written once, answers checked without a JSON
// parse, a few epoll threads), so that the server rather than the tool is what is measured.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

constexpr const char* ACTION_PATH = "/game/kz/action_kz_v1.0.4.php";
constexpr const char* UPLOAD_PATH = "/game/kz/user_upload.php";
constexpr int MAX_THREADS = 16;
// What one arena save pays: within what even a lost battle of the lowest tier may bring.
constexpr int ARENA_GOLD = 5;
constexpr int ARENA_ENERGY = 1;
constexpr int ARENA_EXP = 2;
// The server's answer to a battle save sooner than a battle can last.
constexpr std::string_view TOO_SOON_ANSWER = "\"errcode\":\"E9107\"";

enum class Mix { READ, FRESH, WRITE, ARENA };

// The kinds of request, each with its own latency tally.
enum Kind { GAMEINFO, UPDATE_QUEST, SEARCH_ARENA, SAVE_ARENA, KIND_COUNT };
constexpr std::array<const char*, KIND_COUNT> KIND_NAMES = {"gameinfo", "update_quest", "search_arena",
                                                            "save_arena_battle"};

// The request sequence each client repeats.
constexpr std::array<Kind, 1> READ_CYCLE = {GAMEINFO};
constexpr std::array<Kind, 2> WRITE_CYCLE = {UPDATE_QUEST, GAMEINFO};
constexpr std::array<Kind, 6> ARENA_CYCLE = {UPDATE_QUEST, GAMEINFO,   SEARCH_ARENA,
                                             GAMEINFO,     SAVE_ARENA, GAMEINFO};

struct Options {
    int port = 0;
    int clients = 200;
    double seconds = 10;
    double rate = 0;
    Mix mix = Mix::READ;
    int threads = 4;
    double goalMs = 0;
    int tricklers = 0;
    int serverPid = 0;
};

std::span<const Kind> cycleOf(Mix mix) {
    switch (mix) {
        case Mix::WRITE:
            return WRITE_CYCLE;
        case Mix::ARENA:
            return ARENA_CYCLE;
        case Mix::READ:
        case Mix::FRESH:
            break;
    }
    return READ_CYCLE;
}

const char* mixName(Mix mix) {
    switch (mix) {
        case Mix::WRITE:
            return "write mix";
        case Mix::ARENA:
            return "arena write mix";
        case Mix::FRESH:
            return "gameinfo, no two alike";
        case Mix::READ:
            break;
    }
    return "gameinfo";
}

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

// The field that tells fresh requests apart stands as ten 'Q' in the template; each request
// fills in its own number.
constexpr std::string_view FRESH_MARK = "QQQQQQQQQQ";

std::string freshGameInfoTemplate(const std::string& custno) {
    return formRequest({{"flag", "gameinfo"},
                        {"custno", custno},
                        {"platform", "android"},
                        {"ran", std::string(FRESH_MARK)}});
}

std::string numberOf(unsigned long long n) {
    std::string text(FRESH_MARK.size(), '0');
    for (std::size_t i = text.size(); i-- > 0 && n > 0; n /= 10) text[i] = static_cast<char>('0' + n % 10);
    return text;
}

// The stage string that stands for write number n: its low 16 bits as '0' and '1'.
constexpr std::size_t STAGE_LENGTH = 16;
std::string stageOf(unsigned n) {
    std::string text(STAGE_LENGTH, '0');
    for (std::size_t i = 0; i < STAGE_LENGTH; ++i)
        if (n & (1u << i)) text[i] = '1';
    return text;
}

// The stage stands as sixteen 'S' in the template; each write copies it and fills them in.
constexpr std::string_view STAGE_MARK = "SSSSSSSSSSSSSSSS";

std::string updateTemplate(const std::string& custno) {
    json data = json::object();
    for (const char* key : {"upgEqp", "slotEqp", "st", "stage", "tier", "win", "winning", "duziLv", "upgEqpD",
                            "upgEqpC", "upgEqpB", "upgEqpA", "upgEqpS", "attUp", "defUp", "staUp", "sklUp"})
        data[key] = "";
    data["stage"] = std::string(STAGE_MARK);
    return formRequest(
        {{"flag", "update_quest"}, {"custno", custno}, {"dcode", "D0001"}, {"quest_data", data}});
}

json teamOf(const char* dcode) {
    return {{"dcode", dcode}, {"lv", 3},   {"att", 120}, {"def", 40},      {"sta", 900}, {"spd", 100},
            {"ctd", 150.5},   {"ctp", 10}, {"eqpH", ""}, {"eqpB", "BD01"}, {"eqpL", ""}, {"skill", 2}};
}

// The search as the client sends it: the pair, its matchmaking values and lab levels, no buffs.
std::string searchRequest(const std::string& custno, int index) {
    const int mmr = 1000 + (index % 50) * 40;
    return formRequest({{"flag", "search_arena"},
                        {"custno", custno},
                        {"bmmr", mmr},
                        {"smmr", mmr},
                        {"nick", "load"},
                        {"duzi0", teamOf("D0001")},
                        {"duzi1", teamOf("D0002")},
                        {"skillUp0", 1},
                        {"skillUp1", 1},
                        {"powerUp0", 1},
                        {"powerUp1", 1},
                        {"buffC", 0},
                        {"sup_t", 0}});
}

std::string saveArenaRequest(const std::string& custno, bool won) {
    return formRequest({{"flag", "save_arena_battle"},
                        {"custno", custno},
                        {"dcode0", "D0001"},
                        {"dcode1", "D0002"},
                        {"gold", ARENA_GOLD},
                        {"energy", ARENA_ENERGY},
                        {"exp", ARENA_EXP},
                        {"diff", 0},
                        {"winF", won ? "true" : "false"}});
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
    std::string_view body;
};

bool sameLetters(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerCase[i]) return false;
    return true;
}

// One whole response at `from` in the buffer, and where the next one starts; none while it
// is incomplete. The body points into the buffer.
std::optional<Response> takeResponse(const std::string& buffer, std::size_t& from) {
    const std::string_view all(buffer);
    const auto end = all.find("\r\n\r\n", from);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view head = all.substr(from, end - from);
    Response response;
    std::size_t length = 0;
    if (head.size() > 12) response.status = std::atoi(head.data() + 9);
    for (std::size_t line = head.find("\r\n"); line != std::string_view::npos;) {
        const std::size_t next = head.find("\r\n", line + 2);
        const std::string_view text =
            head.substr(line + 2, next == std::string_view::npos ? head.npos : next - line - 2);
        const auto colon = text.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view name = text.substr(0, colon);
            std::string_view value = text.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            if (sameLetters(name, "content-length"))
                length = std::strtoul(std::string(value).c_str(), nullptr, 10);
            if (sameLetters(name, "connection") && sameLetters(value, "close")) response.close = true;
        }
        line = next;
    }
    if (all.size() < end + 4 + length) return std::nullopt;
    response.body = all.substr(end + 4, length);
    from = end + 4 + length;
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
            std::size_t from = 0;
            if (auto response = takeResponse(buffer, from)) {
                json parsed = json::parse(response->body, nullptr, false);
                if (!parsed.is_discarded()) result = std::move(parsed);
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

std::string errcodeOf(const std::optional<json>& reply) {
    if (!reply || !reply->is_object() || !reply->contains("info") || !(*reply)["info"].is_object()) return "";
    return (*reply)["info"].value("errcode", "");
}

struct Client {
    int index = 0;
    std::string custno;
    // The requests, written once.
    std::string gameInfo;
    std::string freshGameInfo;
    std::size_t freshAt = 0;
    unsigned long long freshSent = 0;
    std::string update;
    std::size_t stageAt = 0;
    std::string search;
    std::string saveWon;
    std::string saveLost;

    int fd = -1;
    std::string buffer;
    bool busy = false;
    Kind pending = GAMEINFO;
    Clock::time_point sentAt;
    Clock::time_point due;
    unsigned step = 0;

    // Update n carries stage string n.
    unsigned updatesSent = 0;
    unsigned lastConfirmed = 0;
    bool anyConfirmed = false;
    // Arena saves: sent, confirmed, and whether the one in flight at the end may have landed.
    unsigned savesSent = 0;
    unsigned savesConfirmed = 0;
    bool saveInDoubt = false;
    bool updateInDoubt = false;
    std::int64_t startGold = 0;
};

struct Tally {
    std::array<std::vector<float>, KIND_COUNT> latencies;  // milliseconds
    long errors = 0;
    long reconnects = 0;
    long unanswered = 0;
};

void runClients(const Options& options, std::vector<Client*> clients, Clock::time_point end, Tally& tally) {
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    const std::span<const Kind> cycle = cycleOf(options.mix);
    for (auto& list : tally.latencies) list.reserve(1 << 16);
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
        clients[i]->due = start + interval * clients[i]->index / options.clients;
    }
    std::string text;
    auto send = [&](std::size_t i, Clock::time_point now) {
        Client& c = *clients[i];
        if (c.fd < 0) open(i);
        if (c.fd < 0) {
            ++tally.errors;
            c.due = now + std::chrono::milliseconds(10);
            return;
        }
        c.pending = cycle[c.step % cycle.size()];
        ++c.step;
        const std::string* out = &c.gameInfo;
        switch (c.pending) {
            case UPDATE_QUEST: {
                text = c.update;
                const std::string stage = stageOf(++c.updatesSent);
                text.replace(c.stageAt, STAGE_LENGTH, stage);
                out = &text;
                break;
            }
            case SEARCH_ARENA:
                out = &c.search;
                break;
            case SAVE_ARENA:
                out = (++c.savesSent % 2) ? &c.saveWon : &c.saveLost;
                break;
            case GAMEINFO:
                if (options.mix == Mix::FRESH) {
                    text = c.freshGameInfo;
                    text.replace(c.freshAt, FRESH_MARK.size(),
                                 numberOf(++c.freshSent * 10000ULL + static_cast<unsigned>(c.index)));
                    out = &text;
                }
                break;
            case KIND_COUNT:
                break;
        }
        // A paced request that starts late counts its wait from when it was due.
        c.sentAt = options.rate > 0 ? std::min(now, c.due) : now;
        c.busy = true;
        if (::send(c.fd, out->data(), out->size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out->size())) {
            ++tally.errors;
            open(i);
        }
    };
    epoll_event events[256];
    char chunk[65536];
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
            }
            if (!c.busy) next = std::min(next, c.due);
        }
        // Sleeps to the next due request to the microsecond, so a paced request goes out on time.
        const auto wait = std::clamp<Clock::duration>(next - Clock::now(), Clock::duration::zero(),
                                                      std::chrono::milliseconds(5));
        const timespec timeout{0, static_cast<long>(std::chrono::nanoseconds(wait).count())};
        const int n = ::epoll_pwait2(epoll, events, 256, &timeout, nullptr);
        now = Clock::now();
        for (int e = 0; e < n; ++e) {
            const std::size_t i = events[e].data.u64;
            Client& c = *clients[i];
            const ssize_t got = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got <= 0) {
                if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                if (c.busy) ++tally.errors;
                ++tally.reconnects;
                open(i);
                continue;
            }
            c.buffer.append(chunk, static_cast<std::size_t>(got));
            std::size_t from = 0;
            bool reopen = false;
            while (auto response = takeResponse(c.buffer, from)) {
                if (!c.busy) {
                    ++tally.errors;
                    continue;
                }
                c.busy = false;
                tally.latencies[c.pending].push_back(
                    static_cast<float>(std::chrono::duration<double, std::milli>(now - c.sentAt).count()));
                const bool ok = response->status == 200 &&
                                response->body.find("\"errcode\":\"TRUE\"") != std::string_view::npos;
                // A save sooner after its search than a battle lasts is refused, as it should be.
                const bool tooSoon = c.pending == SAVE_ARENA && response->status == 200 &&
                                     response->body.find(TOO_SOON_ANSWER) != std::string_view::npos;
                if (!ok && !tooSoon) ++tally.errors;
                if (ok && c.pending == UPDATE_QUEST) {
                    c.lastConfirmed = c.updatesSent;
                    c.anyConfirmed = true;
                }
                if (ok && c.pending == SAVE_ARENA) ++c.savesConfirmed;
                if (options.rate <= 0) c.due = now;
                if (response->close) {
                    reopen = true;
                    break;
                }
            }
            c.buffer.erase(0, from);
            if (reopen) {
                ++tally.reconnects;
                open(i);
            }
        }
    }
    for (Client* c : clients) {
        // A request still waiting a second after it was sent when the run ends counts as failed.
        if (c->busy && Clock::now() - c->sentAt > std::chrono::seconds(1)) ++tally.unanswered;
        // An answer not yet in may still have been carried out.
        c->updateInDoubt = c->busy && c->pending == UPDATE_QUEST;
        c->saveInDoubt = c->busy && c->pending == SAVE_ARENA;
        if (c->fd >= 0) ::close(c->fd);
    }
    ::close(epoll);
}

// Connections that send a request's header a byte every half second until the run ends,
// opened again when the server closes them; they are never answered and count for nothing.
void trickle(int port, int count, Clock::time_point end) {
    const std::string head = std::string("POST ") + ACTION_PATH + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    struct Slow {
        int fd = -1;
        std::size_t sent = 0;
    };
    std::vector<Slow> slow(static_cast<std::size_t>(count));
    while (Clock::now() < end) {
        for (Slow& s : slow) {
            if (s.fd < 0) {
                s.fd = connectTo(port);
                s.sent = 0;
                if (s.fd < 0) continue;
            }
            const char next = s.sent < head.size() ? head[s.sent] : 'a';
            char drop[256];
            const bool ended = ::recv(s.fd, drop, sizeof drop, MSG_DONTWAIT) == 0;
            if (ended || ::send(s.fd, &next, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
                ::close(s.fd);
                s.fd = -1;
                continue;
            }
            ++s.sent;
        }
        std::this_thread::sleep_until(std::min(end, Clock::now() + std::chrono::milliseconds(500)));
    }
    for (Slow& s : slow)
        if (s.fd >= 0) ::close(s.fd);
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
        } else if (name == "--threads") {
            options.threads = std::clamp(std::atoi(value), 1, MAX_THREADS);
        } else if (name == "--tricklers") {
            options.tricklers = std::clamp(std::atoi(value), 0, 5000);
        } else if (name == "--server-pid") {
            options.serverPid = std::max(0, std::atoi(value));
        } else if (name == "--goal-ms") {
            options.goalMs = std::max(0.0, std::atof(value));
        } else if (name == "--mix") {
            const std::string mix = value;
            if (mix == "read") {
                options.mix = Mix::READ;
            } else if (mix == "fresh") {
                options.mix = Mix::FRESH;
            } else if (mix == "write") {
                options.mix = Mix::WRITE;
            } else if (mix == "arena") {
                options.mix = Mix::ARENA;
            } else {
                return false;
            }
        } else {
            return false;
        }
    }
    return options.port > 0 && options.port < 65536 && argc % 2 == 1;
}

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Seconds of CPU (user and system) a process has used, from its clock ticks; none when it
// cannot be read.
std::optional<double> processCpuSeconds(int pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return std::nullopt;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read) return std::nullopt;
    // The command name in parentheses may hold spaces: the fields are counted after it.
    const char* at = std::strrchr(line, ')');
    if (!at) return std::nullopt;
    unsigned long long user = 0, system = 0;
    // Fields 3 to 13 come first; utime and stime are fields 14 and 15.
    if (std::sscanf(at + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return std::nullopt;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct Spread {
    std::size_t count = 0;
    double p50 = 0, p99 = 0, max = 0;
};

Spread spreadOf(std::vector<float>& latencies) {
    Spread spread;
    spread.count = latencies.size();
    if (latencies.empty()) return spread;
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1,
                                  static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
    };
    spread.p50 = at(0.5);
    spread.p99 = at(0.99);
    spread.max = latencies.back();
    return spread;
}

// Reads every account back; gives how many differ from what their confirmed writes left.
int readBack(const Options& options, const std::vector<Client>& clients) {
    int mismatches = 0;
    for (const Client& c : clients) {
        auto reply = request(options.port, c.gameInfo);
        if (errcodeOf(reply) != "TRUE") {
            ++mismatches;
            continue;
        }
        const json& result = (*reply)["result"];
        const std::string stored = result["quest_list"][0].value("stage", "");
        // A write the server took but whose answer was not in yet may have landed too.
        bool same = stored == (c.anyConfirmed ? stageOf(c.lastConfirmed) : std::string()) ||
                    (c.updateInDoubt && stored == stageOf(c.updatesSent));
        if (options.mix == Mix::ARENA) {
            const json& tier = result["tier_list"][0];
            const auto battles = tier.value("win", std::int64_t{0}) + tier.value("lose", std::int64_t{0});
            const auto gold = result["user_info"].value("user_gold", std::int64_t{0});
            const unsigned extra = c.saveInDoubt ? 1 : 0;
            bool counted = false;
            for (unsigned landed = c.savesConfirmed; landed <= c.savesConfirmed + extra; ++landed)
                if (battles == landed && gold == c.startGold + static_cast<std::int64_t>(landed) * ARENA_GOLD)
                    counted = true;
            same = same && counted;
        }
        if (!same) ++mismatches;
    }
    return mismatches;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ServerLoad --port N [--clients 200] [--seconds 10] [--rate 0|REQ_PER_S] "
                     "[--mix read|fresh|write|arena] [--threads 4] [--goal-ms MS] [--tricklers N] "
                     "[--server-pid PID]\n");
        return 2;
    }
    std::vector<Client> clients(static_cast<std::size_t>(options.clients));
    for (std::size_t i = 0; i < clients.size(); ++i) {
        Client& c = clients[i];
        auto reply = request(options.port, uploadRequest("load" + std::to_string(i)));
        if (errcodeOf(reply) != "TRUE") {
            std::fprintf(stderr, "ServerLoad: cannot make an account on port %d\n", options.port);
            return 1;
        }
        c.index = static_cast<int>(i);
        c.custno = (*reply)["result"]["custno"].get<std::string>();
        c.gameInfo = gameInfoRequest(c.custno);
        c.freshGameInfo = freshGameInfoTemplate(c.custno);
        c.freshAt = c.freshGameInfo.find(FRESH_MARK);
        c.update = updateTemplate(c.custno);
        c.stageAt = c.update.find(STAGE_MARK);
        c.search = searchRequest(c.custno, c.index);
        c.saveWon = saveArenaRequest(c.custno, true);
        c.saveLost = saveArenaRequest(c.custno, false);
        if (options.mix == Mix::ARENA) {
            auto info = request(options.port, c.gameInfo);
            if (errcodeOf(info) != "TRUE") {
                std::fprintf(stderr, "ServerLoad: cannot read a new account on port %d\n", options.port);
                return 1;
            }
            c.startGold = (*info)["result"]["user_info"].value("user_gold", std::int64_t{0});
        }
    }

    const int threads = std::min(options.threads, options.clients);
    std::vector<Tally> tallies(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    const double cpuBefore = cpuSeconds();
    const auto serverBefore = options.serverPid > 0 ? processCpuSeconds(options.serverPid) : std::nullopt;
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
    std::thread trickling;
    if (options.tricklers > 0) trickling = std::thread(trickle, options.port, options.tricklers, end);
    for (auto& worker : workers) worker.join();
    if (trickling.joinable()) trickling.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double toolCpu = cpuSeconds() - cpuBefore;
    const auto serverAfter = serverBefore ? processCpuSeconds(options.serverPid) : std::nullopt;

    Tally all;
    std::vector<float> every;
    for (auto& t : tallies) {
        for (int k = 0; k < KIND_COUNT; ++k) {
            auto& list = all.latencies[static_cast<std::size_t>(k)];
            list.insert(list.end(), t.latencies[static_cast<std::size_t>(k)].begin(),
                        t.latencies[static_cast<std::size_t>(k)].end());
            every.insert(every.end(), t.latencies[static_cast<std::size_t>(k)].begin(),
                         t.latencies[static_cast<std::size_t>(k)].end());
        }
        all.errors += t.errors;
        all.reconnects += t.reconnects;
        all.unanswered += t.unanswered;
    }
    const Spread total = spreadOf(every);

    int mismatches = 0;
    if (options.mix == Mix::WRITE || options.mix == Mix::ARENA) mismatches = readBack(options, clients);
    const bool good = all.errors == 0 && all.unanswered == 0 && mismatches == 0;
    const bool met = good && (options.goalMs <= 0 || total.p99 < options.goalMs);

    const std::string pace = options.rate > 0
                                 ? "paced at " + std::to_string(static_cast<int>(options.rate)) + "/s"
                                 : "closed loop";
    const std::string slow = options.tricklers > 0
                                 ? " beside " + std::to_string(options.tricklers) + " trickling connections"
                                 : "";
    std::printf(
        "%s, %d clients%s, %s: %zu answers in %.1f s = %.0f/s; p50 %.2f ms, p99 %.2f ms, max %.2f ms; "
        "%ld errors, %ld unanswered, %ld reconnects",
        mixName(options.mix), options.clients, slow.c_str(), pace.c_str(), total.count, elapsed,
        static_cast<double>(total.count) / elapsed, total.p50, total.p99, total.max, all.errors,
        all.unanswered, all.reconnects);
    if (options.mix == Mix::WRITE || options.mix == Mix::ARENA)
        std::printf("; read back: %d of %d accounts differ", mismatches, options.clients);
    if (serverAfter) {
        const double used = *serverAfter - *serverBefore;
        std::printf("; server CPU %.0f%%, %.0f us an answer", 100.0 * used / elapsed,
                    total.count > 0 ? 1e6 * used / static_cast<double>(total.count) : 0.0);
    }
    std::printf("; tool CPU %.0f%%", 100.0 * toolCpu / elapsed);
    if (options.goalMs > 0) std::printf("; goal p99 < %g ms: %s", options.goalMs, met ? "PASS" : "FAIL");
    std::printf("\n");
    if (options.mix == Mix::WRITE || options.mix == Mix::ARENA) {
        for (int k = 0; k < KIND_COUNT; ++k) {
            Spread s = spreadOf(all.latencies[static_cast<std::size_t>(k)]);
            if (s.count == 0) continue;
            std::printf("    %-18s %8zu answers, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                        KIND_NAMES[static_cast<std::size_t>(k)], s.count, s.p50, s.p99, s.max);
        }
    }
    return met ? 0 : 1;
}
