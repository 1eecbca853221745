#pragma once

#include <array>
#include <string>
#include <string_view>

/// The help popup's twelve topics, each a heading and its body lines, in the three languages.
/// The text is the app's own: it never comes from the server.
namespace help_text {

constexpr int TOPIC_COUNT = 12;
/// The topics the openers jump to (numbered from 1).
constexpr int TOPIC_VIP = 6;
constexpr int TOPIC_RANK = 11;

struct Topic {
    std::string_view heading;
    std::string_view body;  // lines separated by "\n"
};

/// The topics of a language ("ko", "ja", anything else English).
const std::array<Topic, TOPIC_COUNT>& topics(std::string_view lang);

/// The markup of the topics from `first` (0-based) up to, not including, `last`: each heading
/// in #00DEFF (the very first also bold), its body lines, and an empty line after the topic.
std::string markup(std::string_view lang, int first = 0, int last = TOPIC_COUNT);

}  // namespace help_text
