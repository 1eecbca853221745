// Records seeds from real traffic: every action of the reply-handler target is sent by the
// real client and carried, as raw HTTP, to a real server on a loopback port. The raw requests
// become seeds of the HTTP target, the server's replies seeds of the reply-handler target.
// Usage: fuzz_record_seeds CORPUS_DIR  (writes connect_actions/ and server_http/ in it)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/entries/ConnectActions.hpp"
#include "fuzz/entries/Loopback.hpp"
#include "gameManager/SaveMgr.hpp"
#include "platform/net/FakeTransport.hpp"
#include "server/GameServer.hpp"

namespace {

namespace fs = std::filesystem;

std::string pathOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return path == std::string::npos ? "/" : url.substr(path);
}

// The request as a client puts it on the wire.
std::string rawRequest(const platform::HttpRequest& request) {
    std::string head = std::string(request.methodName()) + " " + pathOf(request.url) +
                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n";
    std::string body;
    if (request.body == platform::HttpRequest::Body::URL_ENCODED) {
        body = platform::encodeFields(request.fields);
        head += "Content-Type: application/x-www-form-urlencoded\r\n";
    } else if (request.body == platform::HttpRequest::Body::MULTIPART) {
        // The boundary is fixed, so the same request gives the same seed bytes. It must not occur
        // in a field's value, or the form would be cut there.
        const std::string boundary = "------------------------d1n0b0t5";
        for (const auto& [name, value] : request.fields)
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                    value + "\r\n";
        body += "--" + boundary + "--\r\n";
        head += "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
    } else if (!request.fields.empty()) {
        // Fields without a body kind travel in the query, so the head begun above is replaced by a
        // GET with the fields in its path.
        head = std::string("GET ") + platform::withQuery(pathOf(request.url), request.fields) +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n";
    }
    if (!body.empty()) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

// The action's flag: a field of the upload form, or of the `myObject` of the others.
std::string flagOf(const platform::HttpRequest& request) {
    // The result names the seed files and tells request kinds apart, so there is a fallback for
    // requests that carry no flag.
    if (!request.field("flag").empty()) return request.field("flag");
    // Parsing with exceptions off gives a discarded value for bad or empty text. That is not an
    // object, so the path is used instead.
    const nlohmann::json object = nlohmann::json::parse(request.field("myObject"), nullptr, false);
    if (object.is_object() && object.contains("flag") && object["flag"].is_string())
        return object["flag"].get<std::string>();
    const std::string path = pathOf(request.url);
    // The last part of the path without its query: /a/version.php?x=1 has its last slash at 2 and
    // the question mark at 14, which leaves 11 characters, version.php.
    return path.substr(path.rfind('/') + 1, path.find('?') - path.rfind('/') - 1);
}

std::string bodyOf(const std::string& answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_record_seeds CORPUS_DIR\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    fs::create_directories(corpus / "connect_actions");
    fs::create_directories(corpus / "server_http");
    server::ServerConfig config;
    // Port 0 lets the system choose a free one, and start returns it. The seed and the clock are
    // fixed as well, so the server's own choices do not vary between recordings.
    config.port = 0;
    config.dbPath = ":memory:";
    config.seed = 7;
    server::GameServer http(std::move(config), server::ServerClock{[] { return std::int64_t{1718150400}; }});
    const int port = http.start();
    if (port <= 0) return 1;

    std::set<std::string> flagsSeen;
    std::string custno;
    // Action 2 makes the account the others use, so it goes first.
    std::vector<int> order{2};
    for (int i = 0; i < fuzz::connectActionCount(); ++i)
        if (i != 2) order.push_back(i);
    for (int which : order) {
        platform::FakeTransport& fake = fuzz::startConnectAccount();
        // Each action starts with fresh managers and the fixed account number from freshGame. The
        // number the server gave out in action 2 has to be put back, or the server would be asked
        // about another account.
        if (!custno.empty()) SaveMgr::getInstance().setCustno(custno);
        fuzz::sendConnectAction(which, 0);
        for (int round = 0; round < 4 && !fake.pendingIds().empty(); ++round) {
            const platform::FakeTransport::Sent* sent = nullptr;
            // The pointer leads into the transport's own record of requests, so all that is needed
            // from it is taken before respond, which can lead to new requests.
            for (const auto& s : fake.requests())
                if (s.id == fake.pendingIds().front()) sent = &s;
            const std::string raw = rawRequest(sent->request);
            const std::string reply = bodyOf(fuzz::loopbackExchange(port, raw));
            const std::string flag = flagOf(sent->request);
            // The seed has the layout fuzzConnectActions reads: byte 0 is the action, below 33 and
            // so variant 0, and a zero byte 1 means status 200 and one answered request. Only the
            // first reply answers the action itself, so later rounds are not stored here.
            if (round == 0)
                write(corpus / "connect_actions" / (std::to_string(which) + "-" + flag + ".bin"),
                      std::string(1, char(which)) + std::string(1, '\0') + reply);
            // The first request with each flag becomes a seed; later ones with the same flag are
            // still sent but not stored.
            if (flagsSeen.insert(flag).second) write(corpus / "server_http" / (flag + ".bin"), raw);
            if (which == 2 && custno.empty()) {
                const std::size_t at = reply.find("\"custno\":\"");
                // 10 is the length of the searched text, so the number runs from there to the next
                // quote.
                if (at != std::string::npos)
                    custno = reply.substr(at + 10, reply.find('"', at + 10) - at - 10);
            }
            // The client is told 200 whatever status the server gave, since only the body was
            // kept. Its handler may now send the request for the next round.
            fake.respond(fake.pendingIds().front(), 200, reply);
        }
        fuzz::endConnectAccount();
    }
    http.stop();
    std::printf("recorded %zu request kinds, account %s\n", flagsSeen.size(), custno.c_str());
    return 0;
}
