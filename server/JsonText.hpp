#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// Writes JSON text straight into a string, for answers too large to be worth building as a
/// tree first. The caller keeps the nesting right. Texts are escaped as the JSON library
/// writes them (malformed UTF-8 replaced), so the text parses to what the tree would give.
class JsonText {
  public:
    JsonText() { mOut.reserve(8192); }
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
    void beforeValue();

    std::string mOut;
    /// Per open object or list: whether nothing is in it yet.
    std::vector<bool> mEmpty;
    bool mAfterKey = false;
};

}  // namespace server
