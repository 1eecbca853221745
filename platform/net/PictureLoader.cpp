/*
 * Loads a picture from a file or URL and reports it through a completion on a later turn, with at
 * most one load current per loader. Starting a load closes the previous one, takes a new
 * generation number and captures that number in the callback, together with a weak pointer to the
 * shared state. When the callback runs it compares the number with the current one, so an outdated
 * load ends silently. The file path goes through TaskQueue and the URL path through Http.
 */
#include "platform/net/PictureLoader.hpp"

#include <cctype>

#include "platform/base/Log.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace platform {

// Shared with callbacks through weak pointers, so it goes away with the loader even while one is
// still queued. The generation rises on close and on load: if a callback holds 4, the next load
// closes (5) and starts (6), and the old callback sees a mismatch.
struct PictureLoader::State {
    std::uint64_t generation = 0;
    bool loading = false;
    HttpRequestId request = 0;
    bool requestLive = false;
};

namespace {
bool isWebUrl(const std::string& source) {
    std::string head = source.substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}
}  // namespace

PictureLoader::PictureLoader() : mState(std::make_shared<State>()) {}

PictureLoader::~PictureLoader() {
    close();
}

void PictureLoader::load(const std::string& source, Completion completion) {
    if (isWebUrl(source))
        loadUrl(source, std::move(completion));
    else
        loadFile(source, std::move(completion));
}

void PictureLoader::loadFile(const std::filesystem::path& file, Completion completion) {
    close();
    std::uint64_t generation = ++mState->generation;
    mState->loading = true;
    std::weak_ptr<State> weak = mState;
    // A local file still answers on a later frame, as the phone's loader does.
    TaskQueue::post([weak, generation, file, completion = std::move(completion)] {
        auto state = weak.lock();
        // A posted task is not taken back from the queue, so this check is what makes close() work
        // for files. The file is read after it, when the task runs, not when loadFile is called.
        if (!state || state->generation != generation || !state->loading) return;
        state->loading = false;
        Result result;
        if (auto picture = Picture::fromFile(file)) {
            result.picture = std::move(*picture);
        } else {
            result.ioError = true;
            result.errorText = "cannot read a PNG picture from " + file.string();
            Log::warn("picture refused: " + result.errorText);
        }
        // The state was already marked idle, so the completion may start another load on this
        // loader. It may also destroy the loader, as the local shared pointer keeps the state
        // alive until the task returns.
        if (completion) completion(result);
    });
}

void PictureLoader::loadUrl(const std::string& url, Completion completion) {
    close();
    std::uint64_t generation = ++mState->generation;
    mState->loading = true;
    std::weak_ptr<State> weak = mState;
    mState->requestLive = true;
    // The id is stored in time because a transport does not run completions inside send.
    mState->request =
        Http::send(HttpRequest::get(url),
                   [weak, generation, url, completion = std::move(completion)](const HttpResponse& response) {
                       auto state = weak.lock();
                       if (!state || state->generation != generation || !state->loading) return;
                       state->loading = false;
                       // Cleared before the completion runs, so a close() or new load from within
                       // it does not cancel a request that has already ended.
                       state->requestLive = false;
                       Result result;
                       // An error status arrives as an I/O error too, so its body is not decoded
                       // even if it holds a PNG.
                       if (response.ioError) {
                           result.ioError = true;
                           result.errorText = response.errorText;
                       } else if (auto picture = Picture::decode(response.body)) {
                           result.picture = std::move(*picture);
                       } else {
                           result.ioError = true;
                           result.errorText =
                               "the answer from " + url +
                               (Picture::isPng(response.body) ? " is a broken PNG" : " is not a PNG picture");
                           Log::warn("picture refused: " + result.errorText);
                       }
                       if (completion) completion(result);
                   });
}

void PictureLoader::close() {
    if (!mState) return;
    ++mState->generation;
    mState->loading = false;
    // Raising the generation already silences the callback; cancelling also stops the transfer
    // itself.
    if (mState->requestLive) {
        mState->requestLive = false;
        Http::cancel(mState->request);
    }
}

bool PictureLoader::loading() const {
    return mState && mState->loading;
}

}  // namespace platform
