/*
 * Sends messages that pass the level to one output: the sink if one is set, else standard error.
 * Sink, level and once-only keys are function-local statics, built on first use, so static
 * initialisers elsewhere can log in any order. The registration at the end puts all three back on
 * a global reset.
 */
#include "platform/base/Log.hpp"
#include "platform/base/GlobalState.hpp"

#include <cstdio>
#include <set>

namespace platform {

namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
Log::Level& levelSlot() {
    static Log::Level level = Log::Level::INFO;
    return level;
}
std::set<std::string>& onceKeys() {
    static std::set<std::string> keys;
    return keys;
}
void emit(const char* level, const std::string& message) {
    if (sink()) {
        sink()(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", level, message.c_str());
}
}  // namespace

void Log::info(const std::string& message) {
    if (levelSlot() <= Level::INFO) emit("info", message);
}
void Log::warn(const std::string& message) {
    if (levelSlot() <= Level::WARN) emit("warn", message);
}
void Log::error(const std::string& message) {
    // No level check is needed: ERROR is the highest level, so no setting drops errors.
    emit("error", message);
}

void Log::warnOnce(const std::string& key, const std::string& message) {
    // The key is stored before `warn` checks the level, so a warning dropped at level ERROR still
    // uses up its key until `resetOnce`.
    if (!onceKeys().insert(key).second) return;
    warn(message);
}

void Log::setLevel(Level level) {
    levelSlot() = level;
}
Log::Level Log::level() {
    return levelSlot();
}
std::optional<Log::Level> Log::levelNamed(const std::string& name) {
    if (name == "info") return Level::INFO;
    if (name == "warn") return Level::WARN;
    if (name == "error") return Level::ERROR;
    return std::nullopt;
}

void Log::setSink(Sink s) {
    sink() = std::move(s);
}
void Log::resetOnce() {
    onceKeys().clear();
}

namespace {
// A fresh log writes to standard error and has printed no once-only warning yet.
const GlobalState::Registration LOG_STATE{"Log", GlobalState::Layer::SLOTS, [] {
                                              Log::setSink(nullptr);
                                              Log::resetOnce();
                                              Log::setLevel(Log::Level::INFO);
                                          }};
}  // namespace

}  // namespace platform
