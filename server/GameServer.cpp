#include "server/GameServer.hpp"

#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

#include "server/ActionDispatcher.hpp"
#include "server/Checkpointer.hpp"
#include "server/ConnectionWatch.hpp"
#include "server/Database.hpp"
#include "server/DatabaseError.hpp"
#include "server/FormBody.hpp"
#include "server/MultipartBody.hpp"
#include "server/Random.hpp"
#include "server/StaticFiles.hpp"

namespace server {

namespace {

// Waiting connections the system keeps for the server: enough for a burst of reconnects.
constexpr int LISTEN_BACKLOG = 512;
// Threads that each watch their share of the connections (epoll) and run their requests:
// one a core, within bounds; a thread waiting for its write's commit holds up only its share.
unsigned int pollThreads() {
    const unsigned int cores = std::thread::hardware_concurrency();
    return std::clamp(cores == 0 ? 8u : cores, 4u, 16u);
}
// Seconds without any progress after which the daemon itself closes a connection; the
// connection watch's whole deadline of a request comes first.
constexpr unsigned int IDLE_TIMEOUT_SECONDS = 10;

// Each connection's own memory (its headers and read buffer; bodies are collected apart), which
// the daemon clears between requests: enough for any header the game sends, and no more.
constexpr std::size_t CONNECTION_MEMORY = 16 * 1024;

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
constexpr const char* TEXT_TYPE = "text/plain";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string headerOf(MHD_Connection* connection, const char* name) {
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value ? value : "";
}

constexpr const char* MORE_GAMES_PAGE =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>More games</title></head>"
    "<body><h1>More games</h1><p>No other games are offered on this server.</p></body></html>";

}  // namespace

struct GameServer::Exchange {
    std::string body;
    bool tooLarge = false;
    /// A write's outcome, set on the writer's thread before the connection resumes.
    bool resumed = false;
    const char* path = "";
    Reply reply;
    std::exception_ptr failure;
};

struct GameServer::Answer {
    unsigned int status = 200;
    std::string body;
    std::string contentType = TEXT_TYPE;
    /// A reply's text written already (and perhaps kept for others): sent as it is, uncopied.
    std::shared_ptr<const std::string> written;
};

/// The daemon's callbacks, which reach into the server.
struct GameServerCallbacks {
    static MHD_Result access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* /*version*/, const char* data, std::size_t* size, void** slot) {
        return static_cast<GameServer*>(cls)->handle(connection, url, method, data, size, slot) ? MHD_YES
                                                                                                : MHD_NO;
    }
    static void completed(void* cls, MHD_Connection* connection, void** slot,
                          MHD_RequestTerminationCode /*why*/) {
        delete static_cast<GameServer::Exchange*>(*slot);
        *slot = nullptr;
        if (auto* entry = watched(connection)) static_cast<GameServer*>(cls)->mWatch->answered(entry);
    }
    static void connected(void* cls, MHD_Connection* connection, void** socketSlot,
                          MHD_ConnectionNotificationCode code) {
        ConnectionWatch& watch = *static_cast<GameServer*>(cls)->mWatch;
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            if (*socketSlot) watch.closed(static_cast<ConnectionWatch::Entry*>(*socketSlot));
            *socketSlot = nullptr;
            return;
        }
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (!info) return;
        // Without it the body of a reply can wait for the client's delayed acknowledgement.
        const int yes = 1;
        ::setsockopt(info->connect_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        *socketSlot = watch.opened(info->connect_fd);
    }
    static ConnectionWatch::Entry* watched(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<ConnectionWatch::Entry*>(info->socket_context) : nullptr;
    }
};

GameServer::GameServer(ServerConfig config, ServerClock clock)
    : mConfig(std::move(config)),
      mClock(std::move(clock)),
      mDb(std::make_unique<Database>(mConfig.dbPath)),
      mRandom(std::make_unique<Random>(mConfig.seed ? Random(*mConfig.seed) : Random::fromEntropy())),
      mDispatcher(std::make_unique<ActionDispatcher>(*mDb, *mRandom, mClock, mConfig)),
      mFiles(std::make_unique<StaticFiles>(mConfig.filesDir)) {
    // On a file, the log is copied into it beside the writer rather than in its commits.
    if (Database::shareable(mDb->path()))
        mCheckpointer = std::make_unique<Checkpointer>(
            *mDb, [this](const std::function<void()>& work) { mDispatcher->whileNoWrites(work); });
}

GameServer::~GameServer() {
    stop();
    if (mListenSocket >= 0) ::close(mListenSocket);
}

void GameServer::log(const std::string& line) const {
    if (mConfig.log) mConfig.log(line);
}

void GameServer::logAnswer(std::string_view method, std::string_view path, const Reply& reply) const {
    // Every request is answered through here: without a log, its line is not even put together.
    if (!mConfig.log) return;
    std::string line = std::string(method) + " " + std::string(path) + " " +
                       (reply.flag.empty() ? std::string("-") : reply.flag) + " " + reply.errcode;
    if (!reply.logNote.empty()) line += " (" + reply.logNote + ")";
    mConfig.log(line);
}

void GameServer::lose(const std::string& why) {
    if (mLost.exchange(true)) return;
    log("stopped: " + why);
    if (mConfig.stopped) mConfig.stopped(why);
    // A `listen` loop stops the daemon itself; a daemon of `start` refuses until `stop`.
    mStopRequested = true;
}

bool GameServer::handle(MHD_Connection* connection, const char* url, const char* method, const char* data,
                        std::size_t* size, void** slot) {
    auto* exchange = static_cast<Exchange*>(*slot);
    if (!exchange) {
        // The headers are in; the body (if any) follows in later calls.
        *slot = exchange = new Exchange();
        const std::string length = headerOf(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        // The daemon has checked the header's form; a length past our limit, or one too long
        // to read as a number, is refused before any of the body is kept.
        std::uint64_t declared = 0;
        const auto read = std::from_chars(length.data(), length.data() + length.size(), declared);
        if (!length.empty() && (read.ec != std::errc() || declared > mConfig.maxBodyBytes))
            exchange->tooLarge = true;
        if (!exchange->tooLarge) return true;
        if (auto* entry = GameServerCallbacks::watched(connection)) mWatch->requestIn(entry);
    } else if (*size > 0) {
        if (!exchange->tooLarge && exchange->body.size() + *size <= mConfig.maxBodyBytes) {
            exchange->body.append(data, *size);
            *size = 0;
            return true;
        }
        exchange->tooLarge = true;
        *size = 0;
    }
    Answer answer;
    // All of the request is in: from here on it is answered, whatever its deadline.
    if (!exchange->resumed && !exchange->tooLarge)
        if (auto* entry = GameServerCallbacks::watched(connection)) mWatch->requestIn(entry);
    if (mLost && !exchange->resumed) {
        exchange->body.clear();
        answer = Answer{503, "server stopped", TEXT_TYPE, nullptr};
        log(std::string(method) + " " + url + " 503 (stopped: its database file is gone)");
    } else if (exchange->resumed) {
        answer = writeAnswer(*exchange);
    } else if (exchange->tooLarge) {
        // Refused before the rest arrives; the daemon closes the connection after the answer.
        exchange->body.clear();
        answer.status = 413;
        answer.body = "413";
        log(std::string(method) + " " + url + " 413");
    } else {
        try {
            auto routed = route(connection, *exchange, url, method);
            // A write suspends the connection until it is through; the daemon calls again then.
            if (!routed) return true;
            answer = std::move(*routed);
        } catch (const DatabaseLost& e) {
            lose(e.what());
            answer = Answer{500, "server error", TEXT_TYPE, nullptr};
            log(std::string(method) + " " + url + " 500 (" + e.what() + ")");
        } catch (const std::exception& e) {
            // A storage failure answers 500, which the client treats as a failed connection:
            // the action's transaction is already rolled back, so nothing half-done remains.
            answer = Answer{500, "server error", TEXT_TYPE, nullptr};
            log(std::string(method) + " " + url + " 500 (" + e.what() + ")");
        }
    }
    MHD_Response* response = nullptr;
    if (answer.written) {
        // The daemon holds a share of the text until the answer is sent.
        auto* held = new std::shared_ptr<const std::string>(std::move(answer.written));
        response = MHD_create_response_from_buffer_with_free_callback_cls(
            // The daemon only reads the buffer; its interface just does not say so.
            (*held)->size(), const_cast<char*>((*held)->data()),
            [](void* text) { delete static_cast<std::shared_ptr<const std::string>*>(text); }, held);
        if (!response) delete held;
    } else {
        response =
            MHD_create_response_from_buffer(answer.body.size(), answer.body.data(), MHD_RESPMEM_MUST_COPY);
    }
    if (!response) return false;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    const bool queued = MHD_queue_response(connection, answer.status, response) == MHD_YES;
    MHD_destroy_response(response);
    return queued;
}

std::optional<GameServer::Answer> GameServer::route(MHD_Connection* connection, Exchange& exchange,
                                                    std::string_view path, std::string_view method) {
    const std::string& body = exchange.body;
    if (method == "POST") {
        if (path == ACTION_PATH) return formAction(connection, exchange, Endpoint::ACTION, ACTION_PATH);
        if (path == VERSION_PATH) return formAction(connection, exchange, Endpoint::VERSION, VERSION_PATH);
        if (path == GAME_LIST_PATH)
            return formAction(connection, exchange, Endpoint::GAME_LIST, GAME_LIST_PATH);
        if (path == UPLOAD_PATH) return uploadAction(connection, body);
    } else if (method == "GET" || method == "HEAD") {
        // A HEAD asks about the page and is no click.
        if (path == ICON_LOG_PATH)
            return method == "GET" ? iconLog(connection) : Answer{200, "ok", TEXT_TYPE, nullptr};
        if (path == MORE_GAMES_PATH) return Answer{200, MORE_GAMES_PAGE, "text/html; charset=utf-8", nullptr};
        // Pictures: house-ad banners, image notices and exit-popup icons.
        static constexpr std::pair<std::string_view, const char*> PICTURES[] = {
            {"/housead/", "housead"}, {"/notice/", "notice"}, {"/minigame/icon/", "icon"}};
        for (const auto& [prefix, folder] : PICTURES) {
            if (!startsWith(path, prefix)) continue;
            const std::string_view name = std::string_view(path).substr(prefix.size());
            if (name.empty() || name.find('/') != std::string_view::npos) break;
            auto file = mFiles->read(folder, name);
            if (!file) break;
            return Answer{200, std::move(file->content), std::move(file->contentType), nullptr};
        }
    }
    log(std::string(method) + " " + std::string(path) + " 404");
    return Answer{404, "404", TEXT_TYPE, nullptr};
}

// Form 1: `myObject` in a URL-encoded body; the "?ran=" query only defeats caches, and only
// the body (never the query) can carry the request.
std::optional<GameServer::Answer> GameServer::formAction(MHD_Connection* connection, Exchange& exchange,
                                                         Endpoint endpoint, const char* path) {
    const std::string& body = exchange.body;
    Reply reply;
    if (!startsWith(headerOf(connection, MHD_HTTP_HEADER_CONTENT_TYPE),
                    "application/x-www-form-urlencoded")) {
        reply = Reply::error("", codes::MALFORMED);
        reply.logNote = "not a URL-encoded form";
    } else {
        auto fields = FormBody::decode(body);
        auto myObject = fields ? FormBody::single(*fields, "myObject") : std::nullopt;
        if (!myObject) {
            reply = Reply::error("", codes::MALFORMED);
            reply.logNote = "no single myObject";
        } else {
            ActionDispatcher::Taken taken = mDispatcher->take(endpoint, *myObject);
            if (taken.reply) {
                reply = std::move(*taken.reply);
            } else if (suspendFor(connection, exchange, path, taken.write)) {
                return std::nullopt;
            } else {
                reply = mDispatcher->finish(std::move(taken.write));
            }
        }
    }
    logAnswer("POST", path, reply);
    return jsonAnswer(reply);
}

GameServer::Answer GameServer::jsonAnswer(const Reply& reply) {
    if (reply.text) return Answer{200, {}, JSON_TYPE, reply.text};
    return Answer{200, reply.body(), JSON_TYPE, nullptr};
}

bool GameServer::suspendFor(MHD_Connection* connection, Exchange& exchange, const char* path,
                            std::unique_ptr<ActionDispatcher::WriteJob>& write) {
    // Counted before the closing flag is read, so that `stopDaemon` waits for this one.
    ++mSuspended;
    if (mClosing) {
        --mSuspended;
        return false;
    }
    exchange.path = path;
    Exchange* waiting = &exchange;
    write->done = [this, connection, waiting](ActionDispatcher::WriteJob& job) {
        waiting->reply = std::move(job.reply);
        waiting->failure = job.failure;
        waiting->resumed = true;
        // The exchange is the daemon's again from here on.
        MHD_resume_connection(connection);
        --mSuspended;
    };
    MHD_suspend_connection(connection);
    mDispatcher->submit(std::move(write));
    return true;
}

GameServer::Answer GameServer::writeAnswer(Exchange& exchange) {
    if (exchange.failure) {
        std::string why = "unknown failure";
        try {
            std::rethrow_exception(exchange.failure);
        } catch (const DatabaseLost& e) {
            why = e.what();
            lose(why);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
        }
        log(std::string("POST ") + exchange.path + " 500 (" + why + ")");
        return Answer{500, "server error", TEXT_TYPE, nullptr};
    }
    logAnswer("POST", exchange.path, exchange.reply);
    return jsonAnswer(exchange.reply);
}

// Form 2: the multipart upload of "new_user_db", one text per part name.
GameServer::Answer GameServer::uploadAction(MHD_Connection* connection, const std::string& body) {
    Reply reply;
    auto boundary = MultipartBody::boundaryOf(headerOf(connection, MHD_HTTP_HEADER_CONTENT_TYPE));
    auto object = boundary ? MultipartBody::decode(body, *boundary) : std::nullopt;
    if (!object) {
        reply = Reply::error("", codes::MALFORMED);
        reply.logNote = "not a multipart form of texts";
    } else {
        reply = mDispatcher->dispatch(Endpoint::UPLOAD, *object);
    }
    logAnswer("POST", UPLOAD_PATH, reply);
    return Answer{200, reply.body(), JSON_TYPE, nullptr};
}

// The exit popup's click log: the query keys are the fields. The client reads no answer, so
// every request is answered alike; the log line says whether it was kept.
GameServer::Answer GameServer::iconLog(MHD_Connection* connection) {
    nlohmann::json object = {{"flag", "house_icon_log"}};
    for (const char* key : {"gid", "c_type"}) {
        const char* value = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, key);
        if (value) object[key] = value;
    }
    const Reply reply = mDispatcher->dispatch(Endpoint::ICON_LOG, object);
    logAnswer("GET", ICON_LOG_PATH, reply);
    return Answer{200, "ok", TEXT_TYPE, nullptr};
}

int GameServer::bind() {
    if (mDaemon || mListenSocket >= 0) return -1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(mConfig.port);
    if (::getaddrinfo(mConfig.host.c_str(), service.c_str(), &hints, &found) != 0 || !found) return -1;
    int sock = -1;
    for (addrinfo* at = found; at && sock < 0; at = at->ai_next) {
        sock = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (sock < 0) continue;
        // One server per port: no SO_REUSEPORT, so a second server on a port in use fails to
        // bind rather than sharing it. SO_REUSEADDR only lets a restart bind over connections
        // of an earlier run still closing; Linux never lets it share a live listener.
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(sock, at->ai_addr, at->ai_addrlen) != 0 || ::listen(sock, LISTEN_BACKLOG) != 0) {
            ::close(sock);
            sock = -1;
            continue;
        }
        mIpv6 = at->ai_family == AF_INET6;
    }
    ::freeaddrinfo(found);
    if (sock < 0) return -1;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = address.ss_family == AF_INET6
                         ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                         : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    mListenSocket = sock;
    mConfig.port = port;
    return port;
}

bool GameServer::startDaemon() {
    if (mDaemon) return true;
    if (mListenSocket < 0) return false;
    unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    if (mIpv6) flags |= MHD_USE_IPv6;
    mStopRequested = false;
    const std::size_t limit =
        mConfig.connectionLimit > 0 ? mConfig.connectionLimit : ConnectionWatch::limitFromFileDescriptors();
    mWatch = std::make_unique<ConnectionWatch>(limit, std::chrono::milliseconds(mConfig.requestDeadlineMs));
    mDaemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &GameServerCallbacks::access, this,
                               MHD_OPTION_LISTEN_SOCKET, mListenSocket, MHD_OPTION_THREAD_POOL_SIZE,
                               pollThreads(), MHD_OPTION_CONNECTION_TIMEOUT, IDLE_TIMEOUT_SECONDS,
                               MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned int>(limit),
                               MHD_OPTION_LISTEN_BACKLOG_SIZE, static_cast<unsigned int>(LISTEN_BACKLOG),
                               MHD_OPTION_NOTIFY_COMPLETED, &GameServerCallbacks::completed, this,
                               MHD_OPTION_NOTIFY_CONNECTION, &GameServerCallbacks::connected, this,
                               MHD_OPTION_CONNECTION_MEMORY_LIMIT, CONNECTION_MEMORY, MHD_OPTION_END);
    if (!mDaemon) {
        mWatch.reset();
        return false;
    }
    // The daemon closes the socket when it stops.
    mListenSocket = -1;
    return true;
}

void GameServer::listen() {
    if (!startDaemon()) return;
    mListening = true;
    // `stop` may come from a signal handler, so it only raises the flag for this loop.
    while (!mStopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mListening = false;
    stopDaemon();
}

void GameServer::stopDaemon() {
    if (!mDaemon) return;
    // A daemon must not stop while a connection is suspended: the writes under way finish
    // and resume theirs first, and any write from now on is answered on its poll thread.
    mClosing = true;
    for (int i = 0; i < 10000 && mSuspended.load() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MHD_stop_daemon(mDaemon);
    mDaemon = nullptr;
    mWatch.reset();
    mClosing = false;
}

int GameServer::start() {
    const int bound = bind();
    if (bound < 0) return -1;
    return startDaemon() ? bound : -1;
}

void GameServer::stop() {
    mStopRequested = true;
    if (mListening) return;
    stopDaemon();
}

}  // namespace server
