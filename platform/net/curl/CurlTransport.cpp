/*
 * Runs HTTP requests side by side on libcurl's multi interface, driven from the caller's poll.
 * send sets up an easy handle and adds it to the multi handle; poll then moves the transfers on,
 * turns finished ones into responses and, once the curl work is over, runs their completions. A
 * request that cannot start waits in earlyFailures and takes the same way out. Requests are known
 * by id throughout, so cancel can find one whether it is running, failed early or about to be
 * delivered.
 */
#include "platform/net/CurlTransport.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/base/Log.hpp"
#include "platform/settings/Settings.hpp"

namespace platform {

namespace {

// curl_global_init has to run before other curl use, and once is enough however many transports
// are made.
void ensureCurlStarted() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long timeoutMillis(const HttpRequest& request) {
    double seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds
                                                : Settings::instance().number("http.timeout_seconds", 30);
    // Written as a negated comparison so that a NaN setting falls back to 30 as well as zero and
    // negative ones.
    if (!(seconds > 0)) seconds = 30;
    // Rounding up keeps a tiny timeout from becoming 0, which curl reads as no limit on the whole
    // transfer: 0.0004 seconds gives 1 ms.
    return static_cast<long>(std::ceil(seconds * 1000));
}

}  // namespace

struct CurlTransport::Impl {
    // curl holds raw pointers to this object, its error buffer and its post body, so it must not
    // move while the easy handle lives. That is why the map stores it through a unique_ptr.
    struct Transfer {
        HttpRequestId id = 0;
        HttpRequest request;
        HttpCompletion completion;
        CURL* easy = nullptr;
        curl_mime* mime = nullptr;
        std::string postBody;
        std::string received;
        std::size_t limit = 0;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    // A body over the limit stops the transfer: taking fewer bytes than offered makes curl end it.
    static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // Subtracting the smaller of the two sizes keeps the unsigned room left from wrapping
        // below zero. With a limit of 10 and 8 bytes received, 2 more are taken and 3 are refused,
        // so a body of exactly the limit passes.
        if (bytes > t.limit - std::min(t.limit, t.received.size())) {
            t.tooLarge = true;
            return 0;
        }
        t.received.append(data, bytes);
        return bytes;
    }

    CURLM* multi = nullptr;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    HttpRequestId nextId = 1;
    // Requests that could not even start are answered on the next poll, like the rest.
    struct Ended {
        HttpRequestId id;
        HttpCompletion completion;
        HttpResponse response;
    };
    std::vector<Ended> earlyFailures;
    // Ids whose completion is about to run; a cancel from an earlier completion of the
    // same poll takes the id out, so the cancelled request is never answered.
    std::set<HttpRequestId> delivering;

    // The easy handle leaves the multi handle before its cleanup, and the mime data is freed last
    // because the easy handle refers to it. Nulling the pointers makes a second call harmless.
    void release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.mime) {
            curl_mime_free(t.mime);
            t.mime = nullptr;
        }
    }

    bool configure(Transfer& t) {
        CURL* e = t.easy;
        const HttpRequest& r = t.request;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are held to the same schemes, so a server cannot send the transfer on to a
        // file: URL or another protocol.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for timeouts, which is unsuited to a program with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        long timeout = timeoutMillis(r);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        t.limit = r.replyLimit();
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        // Lets poll get from a finished easy handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        if (r.method == HttpRequest::Method::GET) {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            return true;
        }
        if (r.body == HttpRequest::Body::MULTIPART) {
            t.mime = curl_mime_init(e);
            if (!t.mime) return false;
            for (const auto& [name, value] : r.fields) {
                curl_mimepart* part = curl_mime_addpart(t.mime);
                curl_mime_name(part, name.c_str());
                // curl copies the name and the data, so the parts do not depend on the request's
                // strings. The explicit size lets a value contain zero bytes.
                curl_mime_data(part, value.data(), value.size());
            }
            curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
            return true;
        }
        t.postBody = encodeFields(r.fields);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
        // curl does not copy this buffer, so the encoded text lives in the Transfer rather than in
        // a local string.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
        return true;
    }

    HttpResponse finish(Transfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // Checked before the curl code, because stopping in appendBody also shows up as a write
        // error, and that text would hide the real reason.
        if (t.tooLarge) return HttpResponse::tooLarge(t.limit, static_cast<int>(status));
        if (code != CURLE_OK) {
            // The error buffer has more detail when curl filled it; otherwise the general text for
            // the code is used.
            std::string text = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
            return HttpResponse::failure(text, static_cast<int>(status));
        }
        HttpResponse response = HttpResponse::answer(static_cast<int>(status), std::move(t.received));
        // The answer is marked rather than replaced: a 404 keeps its status and body and gains the
        // text "HTTP status 404". With the flag off it counts as a plain answer.
        if (t.request.statusErrorIsIoError && status >= 400) {
            response.ioError = true;
            response.errorText = "HTTP status " + std::to_string(status);
        }
        return response;
    }
};

CurlTransport::CurlTransport() : mImpl(std::make_unique<Impl>()) {
    ensureCurlStarted();
    mImpl->multi = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    // The easy handles must go before the multi handle they belong to. Completions of requests
    // still running are dropped without being called.
    for (auto& [id, t] : mImpl->transfers) mImpl->release(*t);
    mImpl->transfers.clear();
    if (mImpl->multi) curl_multi_cleanup(mImpl->multi);
}

HttpRequestId CurlTransport::send(HttpRequest request, HttpCompletion completion) {
    HttpRequestId id = mImpl->nextId++;
    auto t = std::make_unique<Impl::Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->completion = std::move(completion);
    t->easy = curl_easy_init();
    bool ok = t->easy && mImpl->multi && mImpl->configure(*t) &&
              curl_multi_add_handle(mImpl->multi, t->easy) == CURLM_OK;
    if (!ok) {
        Log::warn("http: cannot start a request to " + t->request.url);
        mImpl->release(*t);
        // The caller gets a normal id even now and hears of the failure from the next poll, so it
        // needs no separate error path and can still cancel.
        mImpl->earlyFailures.push_back(
            {id, std::move(t->completion), HttpResponse::failure("the request could not start")});
        return id;
    }
    mImpl->transfers.emplace(id, std::move(t));
    return id;
}

void CurlTransport::cancel(HttpRequestId id) {
    // An id can be in one of three places: finished and awaiting its completion, failed early, or
    // still in transfer. An unknown id matches none of them and changes nothing.
    mImpl->delivering.erase(id);
    std::erase_if(mImpl->earlyFailures, [id](const Impl::Ended& e) { return e.id == id; });
    auto it = mImpl->transfers.find(id);
    if (it == mImpl->transfers.end()) return;
    mImpl->release(*it->second);
    mImpl->transfers.erase(it);
}

void CurlTransport::poll() {
    std::vector<Impl::Ended> done;
    // Swapping into a local list means that failures added by completions during this poll wait
    // for the next one, and the loop below runs over a list that does not change.
    done.swap(mImpl->earlyFailures);
    if (!mImpl->transfers.empty()) {
        int running = 0;
        curl_multi_perform(mImpl->multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(mImpl->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Impl::Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            // The result must be read before release, since removing the handle from the multi
            // handle invalidates msg, and finish still needs the easy handle for the status.
            HttpResponse response = mImpl->finish(*t, msg->data.result);
            auto it = mImpl->transfers.find(t->id);
            if (it == mImpl->transfers.end()) continue;
            // The id and completion are taken out first, because erasing the map entry destroys
            // the Transfer.
            done.push_back({t->id, std::move(t->completion), std::move(response)});
            mImpl->release(*t);
            mImpl->transfers.erase(it);
        }
    }
    // Completions run last: one may send or cancel requests.
    for (const auto& e : done) mImpl->delivering.insert(e.id);
    for (auto& e : done) {
        // erase returns 0 when an earlier completion cancelled this id: if 3 and 5 end together
        // and the completion of 3 cancels 5, then 5 is skipped here. The id is removed before its
        // own completion runs, so cancelling itself there has no effect.
        if (!mImpl->delivering.erase(e.id)) continue;
        if (e.completion) e.completion(e.response);
    }
}

std::size_t CurlTransport::inFlight() const {
    return mImpl->transfers.size() + mImpl->earlyFailures.size();
}

void CurlTransport::waitAll(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        int ready = 0;
        // Sleeps until a socket is ready or 20 ms have passed, which avoids a busy loop and keeps
        // the deadline checked. With just early failures left there is nothing to wait for, so
        // poll delivers them at once.
        if (!mImpl->transfers.empty()) curl_multi_poll(mImpl->multi, nullptr, 0, 20, &ready);
        poll();
    }
}

}  // namespace platform
