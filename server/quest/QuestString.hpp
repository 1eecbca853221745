#pragma once

#include <string>
#include <string_view>

namespace server {

/// The quest strings the client uploads and reads back: one character per quest of a
/// type, by index, "0" ready, "1" cleared, "2" rewarded; missing characters read as ready.
/// Only the server's own claims make a quest rewarded, and a rewarded quest stays so.
class QuestString {
  public:
    static constexpr char READY = '0';
    static constexpr char CLEAR = '1';
    static constexpr char DONE = '2';

    /// At most `count` characters, each "0", "1" or "2".
    static bool wellFormed(std::string_view text, int count);
    /// The state of one quest; ready for a character past the end.
    static char stateAt(std::string_view text, int index);
    /// The string to store when the client uploads `uploaded` over `stored`: full length,
    /// the stored rewarded states kept, and an uploaded "2" the server never granted taken
    /// as cleared (the mission was met; the reward is still to be claimed).
    static std::string merge(std::string_view stored, std::string_view uploaded, int count);
    /// The same string with one quest marked rewarded.
    static std::string withDone(std::string_view text, int index, int count);
};

}  // namespace server
