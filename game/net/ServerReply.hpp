#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// One answer of the game server as it enters the game: a JSON object holding the envelope
/// `info` {`errcode`, `flag`} and `result` {...}. `parse` refuses anything else (not JSON, no
/// envelope, an `info` or `result` that is no object, an `errcode` that is no text), so a
/// reply handler only ever sees a reply it can read; the values inside `result` are read
/// leniently by whoever takes them.
class ServerReply {
  public:
    /// The reply, or none with the reason in `why` (never quoting the body, which may carry
    /// the account number).
    static std::optional<ServerReply> parse(std::string_view body, std::string* why = nullptr);

    /// "TRUE" on success, otherwise an "E" code of four digits (or whatever the server sent).
    const std::string& errcode() const { return mErrcode; }
    /// True when `errcode` equals the code after conversion.
    bool is(std::string_view code) const;
    bool succeeded() const { return is("TRUE"); }
    /// The action's name as the server echoed it; "" when it left it out.
    std::string flag() const;

    /// What a handler expects of a value of `result`. A missing or null value is always
    /// fine (it reads as 0, "" or empty); what is refused is a value of another shape.
    enum class Kind {
        INT,     // a number or a text (a text that is no number reads 0); no list, no record
        TEXT,    // a text or a number; no list, no record
        LIST,    // a list, or the empty text the server writes for an empty one
        RECORD,  // a record
    };
    struct Expect {
        std::string_view key;
        Kind kind;
    };
    /// True when every listed value of `result` has its kind; otherwise false with the first
    /// key that has not in `why`.
    bool resultHas(std::initializer_list<Expect> expected, std::string* why = nullptr) const;

    const nlohmann::json& info() const { return mInfo; }
    const nlohmann::json& result() const { return mResult; }

  private:
    nlohmann::json mInfo;
    nlohmann::json mResult;
    std::string mErrcode;
};
