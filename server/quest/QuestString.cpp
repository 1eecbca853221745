/*
 * Checks, reads and rebuilds quest strings; merge and withDone both read through stateAt, so short
 * input comes out padded to full length.
 */
#include "server/quest/QuestString.hpp"

namespace server {

bool QuestString::wellFormed(std::string_view text, int count) {
    if (count < 0 || text.size() > static_cast<std::size_t>(count)) return false;
    for (char c : text)
        if (c != READY && c != CLEAR && c != DONE) return false;
    return true;
}

char QuestString::stateAt(std::string_view text, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return READY;
    const char c = text[static_cast<std::size_t>(index)];
    // A stored string is always well formed; this only guards against a hand-edited database.
    return c == CLEAR || c == DONE ? c : READY;
}

// Only stored DONE outlives an upload: stored "21" with uploaded "012" and count 4 gives "2110".
std::string QuestString::merge(std::string_view stored, std::string_view uploaded, int count) {
    std::string merged;
    for (int i = 0; i < count; ++i) {
        char state = stateAt(uploaded, i);
        if (state == DONE) state = CLEAR;
        if (stateAt(stored, i) == DONE) state = DONE;
        merged.push_back(state);
    }
    return merged;
}

// An index outside 0 to count - 1 marks nothing, and characters past count are dropped.
std::string QuestString::withDone(std::string_view text, int index, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result.push_back(i == index ? DONE : stateAt(text, i));
    return result;
}

}  // namespace server
