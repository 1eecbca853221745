#include "server/GameServer.hpp"

#include <httplib.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>

#include "server/ActionDispatcher.hpp"
#include "server/Database.hpp"
#include "server/FormBody.hpp"
#include "server/Random.hpp"
#include "server/StaticFiles.hpp"

namespace server {

namespace {

// Waiting connections the system keeps for the server: enough for a burst of reconnects.
constexpr int LISTEN_BACKLOG = 512;
// Workers; each serves one connection at a time, so a client beyond this many waits for
// a free one, and an idle keep-alive client holds one only until the keep-alive time-out.
constexpr std::size_t WORKERS = 256;

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string describe(const Reply& reply) {
    std::string line = (reply.flag.empty() ? std::string("-") : reply.flag) + " " + reply.errcode;
    if (!reply.logNote.empty()) line += " (" + reply.logNote + ")";
    return line;
}

// A multipart upload as a request object: one text per part name. A repeated name or a
// part that carries a file is not this client's form.
std::optional<nlohmann::json> uploadObject(const httplib::Request& req) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, part] : req.files) {
        if (!part.filename.empty() || object.contains(name)) return std::nullopt;
        object[name] = part.content;
    }
    return object;
}

constexpr const char* MORE_GAMES_PAGE =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>More games</title></head>"
    "<body><h1>More games</h1><p>No other games are offered on this server.</p></body></html>";

}  // namespace

GameServer::GameServer(ServerConfig config, ServerClock clock)
    : mConfig(std::move(config)),
      mClock(std::move(clock)),
      mDb(std::make_unique<Database>(mConfig.dbPath)),
      mRandom(std::make_unique<Random>(mConfig.seed ? Random(*mConfig.seed) : Random::fromEntropy())),
      mDispatcher(std::make_unique<ActionDispatcher>(*mDb, *mRandom, mClock, mConfig)),
      mFiles(std::make_unique<StaticFiles>(mConfig.filesDir)),
      mHttp(std::make_unique<httplib::Server>()) {
    mHttp->set_payload_max_length(mConfig.maxBodyBytes);
    mHttp->set_read_timeout(std::chrono::seconds(5));
    mHttp->set_write_timeout(std::chrono::seconds(5));
    mHttp->set_keep_alive_timeout(5);
    mHttp->set_keep_alive_max_count(10000);
    // Without it the body of a reply waits for the client's delayed acknowledgement.
    mHttp->set_tcp_nodelay(true);
    mHttp->new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
    // One server per port: no SO_REUSEPORT, so a second server on a port in use fails to
    // bind rather than sharing it. SO_REUSEADDR only lets a restart bind over connections
    // of an earlier run still closing; Linux never lets it share a live listener.
    mHttp->set_socket_options([this](int sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        mListenSocket = sock;
    });
    routes();
}

GameServer::~GameServer() {
    stop();
}

void GameServer::log(const std::string& line) const {
    if (mConfig.log) mConfig.log(line);
}

void GameServer::routes() {
    // Form 1: `myObject` in a URL-encoded body; the "?ran=" query only defeats caches.
    // The body is read here rather than by the library so that the one size limit holds
    // for every form and only the body (never the query) can carry the request.
    auto formAction = [this](Endpoint endpoint, const char* path) {
        mHttp->Post(path, [this, endpoint, path](const httplib::Request& req, httplib::Response& res,
                                                 const httplib::ContentReader& reader) {
            // The whole body is read first, whatever it holds, so the connection stays in step.
            std::string body;
            auto collect = [&](const char* data, std::size_t length) {
                body.append(data, length);
                return body.size() <= mConfig.maxBodyBytes;
            };
            // The library insists on its multipart form of reading for a multipart body.
            const bool read = req.is_multipart_form_data()
                                  ? reader([](const httplib::MultipartFormData&) { return true; }, collect)
                                  : reader(collect);
            if (!read) {
                // Too large or cut off: the library answers with its status (413).
                if (res.status < 400) res.status = 413;
                return;
            }
            Reply reply;
            if (!startsWith(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded")) {
                reply = Reply::error("", codes::MALFORMED);
                reply.logNote = "not a URL-encoded form";
            } else {
                auto fields = FormBody::decode(body);
                auto myObject = fields ? FormBody::single(*fields, "myObject") : std::nullopt;
                if (!myObject) {
                    reply = Reply::error("", codes::MALFORMED);
                    reply.logNote = "no single myObject";
                } else {
                    reply = mDispatcher->dispatchText(endpoint, *myObject);
                }
            }
            res.set_content(reply.body(), JSON_TYPE);
            log(std::string("POST ") + path + " " + describe(reply));
        });
    };
    formAction(Endpoint::ACTION, ACTION_PATH);
    formAction(Endpoint::VERSION, VERSION_PATH);
    formAction(Endpoint::GAME_LIST, GAME_LIST_PATH);

    // Form 2: the multipart upload of "new_user_db".
    mHttp->Post(UPLOAD_PATH, [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        auto object = req.is_multipart_form_data() ? uploadObject(req) : std::nullopt;
        if (!object) {
            reply = Reply::error("", codes::MALFORMED);
            reply.logNote = "not a multipart form of texts";
        } else {
            reply = mDispatcher->dispatch(Endpoint::UPLOAD, *object);
        }
        res.set_content(reply.body(), JSON_TYPE);
        log(std::string("POST ") + UPLOAD_PATH + " " + describe(reply));
    });

    // The exit popup's click log: the client ignores the answer, and so do we.
    mHttp->Get(ICON_LOG_PATH,
               [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    mHttp->Get(MORE_GAMES_PATH, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(MORE_GAMES_PAGE, "text/html; charset=utf-8");
    });

    // Pictures: house-ad banners, image notices and exit-popup icons.
    auto pictures = [this](const char* pattern, const char* folder) {
        mHttp->Get(pattern, [this, folder](const httplib::Request& req, httplib::Response& res) {
            auto file = mFiles->read(folder, req.matches[1].str());
            if (!file) {
                res.status = 404;
                return;
            }
            res.set_content(std::move(file->content), file->contentType.c_str());
        });
    };
    pictures(R"(/housead/([^/]+))", "housead");
    pictures(R"(/notice/([^/]+))", "notice");
    pictures(R"(/minigame/icon/([^/]+))", "icon");

    mHttp->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (res.body.empty()) res.set_content(std::to_string(res.status), "text/plain");
        log(req.method + " " + req.path + " " + std::to_string(res.status));
    });
    // A storage failure answers 500, which the client treats as a failed connection: the
    // action's transaction is already rolled back, so nothing half-done remains.
    mHttp->set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown error";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            res.status = 500;
            res.set_content("server error", "text/plain");
            log(req.method + " " + req.path + " 500 (" + what + ")");
        });
}

int GameServer::bind() {
    int bound = mConfig.port == 0 ? mHttp->bind_to_any_port(mConfig.host)
                                  : (mHttp->bind_to_port(mConfig.host, mConfig.port) ? mConfig.port : -1);
    if (bound <= 0) return -1;
    mConfig.port = bound;
    // The library listens with a fixed short backlog; listening again only widens it.
    if (mListenSocket >= 0) ::listen(mListenSocket, LISTEN_BACKLOG);
    return bound;
}

void GameServer::listen() {
    mHttp->listen_after_bind();
}

int GameServer::start() {
    const int bound = bind();
    if (bound < 0) return -1;
    mThread = std::thread([this] { listen(); });
    while (!mHttp->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void GameServer::stop() {
    if (mHttp) mHttp->stop();
    if (mThread.joinable()) mThread.join();
}

}  // namespace server
