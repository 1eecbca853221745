#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// One value of a device-file record: none (null), a boolean, an integer, a real or a text.
using ObjectValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
/// A device-file record: key-value pairs in the order they were written.
using ObjectRecord = std::vector<std::pair<std::string, ObjectValue>>;

/// Device files: each holds one anonymous dynamic object in AMF3 object encoding,
/// with no header. Integers inside the 29-bit AMF3 range are written as integers,
/// other integers as reals. A file that is missing, unreadable, truncated or holds
/// anything but such an object reads as none.
class ObjectFile {
  public:
    static std::optional<ObjectRecord> read(const std::filesystem::path& file);
    /// Replaces the file atomically; false when it could not be written, with the system's
    /// reason in `why` when given.
    static bool write(const std::filesystem::path& file, const ObjectRecord& record,
                      std::error_code* why = nullptr);
    /// Deletes the file; true when no file is left there (a missing file included).
    static bool remove(const std::filesystem::path& file);

    /// The AMF3 bytes of a record, and back; decode gives none for malformed bytes.
    static std::string encode(const ObjectRecord& record);
    static std::optional<ObjectRecord> decode(std::string_view bytes);
};

/// The first value under key, or none.
const ObjectValue* valueOf(const ObjectRecord& record, std::string_view key);
/// An integer, or a real with an integral value inside the int64 range.
std::optional<std::int64_t> intOf(const ObjectRecord& record, std::string_view key);
/// An integer or a real.
std::optional<double> numberOf(const ObjectRecord& record, std::string_view key);
std::optional<std::string> textOf(const ObjectRecord& record, std::string_view key);
std::optional<bool> boolOf(const ObjectRecord& record, std::string_view key);

}  // namespace platform
