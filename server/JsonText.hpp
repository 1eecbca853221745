#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// Writes JSON text straight into a string, for answers too large to be worth building as a
/// tree first. The caller keeps the nesting right. Texts are escaped as the JSON library
/// writes them (malformed UTF-8 replaced), so the text parses to what the tree would give.
class JsonText {
  public:
    JsonText();
    JsonText& openObject();
    JsonText& closeObject();
    JsonText& openList();
    JsonText& closeList();
    /// The key of the next value in an object.
    JsonText& key(std::string_view name);
    JsonText& text(std::string_view value);
    JsonText& number(std::int64_t value);
    JsonText& real(double value);

    /// `key` and `text` or `number` in one.
    JsonText& field(std::string_view name, std::string_view value) { return key(name).text(value); }
    JsonText& field(std::string_view name, const char* value) { return key(name).text(value); }
    JsonText& field(std::string_view name, const std::string& value) { return key(name).text(value); }
    JsonText& field(std::string_view name, std::int64_t value) { return key(name).number(value); }

    /// The text so far; the writer is empty afterwards.
    std::string take();
    /// Appends one JSON string of `value` to `out`.
    static void appendText(std::string& out, std::string_view value);

  private:
    /// Room for `bytes` more at the end of the text; where to write them.
    char* room(std::size_t bytes) {
        if (mLength + bytes > mOut.size()) grow(bytes);
        return mOut.data() + mLength;
    }
    void grow(std::size_t bytes);
    void put(char c) {
        *room(1) = c;
        ++mLength;
    }
    void put(std::string_view bytes) {
        if (bytes.empty()) return;
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        mLength += bytes.size();
    }
    /// A JSON string of `value`, quotes included.
    void quoted(std::string_view value);
    void beforeValue();

    /// The text is the first `mLength` bytes; the rest is room already made, so that writing
    /// a piece is a copy rather than a call into the string for every character.
    std::string mOut;
    std::size_t mLength = 0;
    /// Per open object or list: whether nothing is in it yet.
    std::vector<char> mEmpty;
    bool mAfterKey = false;
};

}  // namespace server
