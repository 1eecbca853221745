#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.hpp"
#include "platform/net/Picture.hpp"

namespace platform {

/// Loads a picture from a local file or an http(s) URL (the phone runtime's Loader).
/// The result arrives on a later frame: a picture, or an I/O error with a reason.
/// Loading again, or dropping the loader, abandons the load under way.
class PictureLoader {
  public:
    struct Result {
        bool ioError = false;
        Picture picture;
        std::string errorText;
    };
    using Completion = std::function<void(const Result&)>;

    PictureLoader();
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    /// A source that starts with http:// or https:// is fetched, anything else is a file.
    void load(const std::string& source, Completion completion);
    void loadFile(const std::filesystem::path& file, Completion completion);
    void loadUrl(const std::string& url, Completion completion);
    /// Abandons the load under way; its completion never runs.
    void close();
    bool loading() const;

  private:
    struct State;
    std::shared_ptr<State> mState;
};

}  // namespace platform
