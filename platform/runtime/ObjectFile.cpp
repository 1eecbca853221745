/*
 * Turns a record into AMF3 bytes and back, and moves those bytes to and from disk through
 * AppStorage. Writer appends to one growing string, and Reader walks a view of the bytes with a
 * single position. Both number strings in the order they first appear, so their tables must grow
 * by the same rule or the references between them stop matching. Any failed read step returns
 * false up to decode, which then gives no record at all. The lookup functions at the end search a
 * decoded record from front to back.
 */
#include "platform/runtime/ObjectFile.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <system_error>
#include <unordered_map>

#include "platform/runtime/AppStorage.hpp"

namespace platform {

namespace {

// AMF3 markers used by a record.
constexpr unsigned char kUndefined = 0x00;
constexpr unsigned char kNull = 0x01;
constexpr unsigned char kFalse = 0x02;
constexpr unsigned char kTrue = 0x03;
constexpr unsigned char kInteger = 0x04;
constexpr unsigned char kDouble = 0x05;
constexpr unsigned char kString = 0x06;
constexpr unsigned char kObject = 0x0A;

// Range of a signed 29-bit integer: -268435456 to 268435455. Writer::value sends integers outside
// it as doubles.
constexpr std::int64_t kIntMin = -(std::int64_t{1} << 28);
constexpr std::int64_t kIntMax = (std::int64_t{1} << 28) - 1;
// A U29 holds 29 bits; string lengths and table indexes live in its upper 28.
constexpr std::uint32_t kU29Max = (1u << 29) - 1;

class Writer {
  public:
    std::string bytes;

    // Writes seven bits per byte, high bits first, with 0x80 meaning that another byte follows.
    // For example, 300 becomes 0x82 0x2C: 300 >> 7 is 2, and the low seven bits are 0x2C.
    void u29(std::uint32_t v) {
        v &= kU29Max;
        if (v < 0x80) {
            put(v);
        } else if (v < 0x4000) {
            put(((v >> 7) & 0x7F) | 0x80);
            put(v & 0x7F);
        } else if (v < 0x200000) {
            put(((v >> 14) & 0x7F) | 0x80);
            put(((v >> 7) & 0x7F) | 0x80);
            put(v & 0x7F);
        } else {
            // The fourth byte needs no continuation flag and carries eight bits, so 7 + 7 + 7 + 8
            // makes the full 29.
            put(((v >> 22) & 0x7F) | 0x80);
            put(((v >> 15) & 0x7F) | 0x80);
            put(((v >> 8) & 0x7F) | 0x80);
            put(v & 0xFF);
        }
    }

    // Non-empty strings go into the reference table; a repeat is written as its index.
    void string(std::string_view s) {
        if (s.empty()) {
            // Length 0 with the inline bit set. The empty string gets no table index, and
            // Reader::string skips it in the same way.
            u29(0x01);
            return;
        }
        auto it = mStrings.find(std::string(s));
        if (it != mStrings.end()) {
            // A clear low bit marks a reference, so index 3 is written as 6.
            u29(it->second << 1);
            return;
        }
        // Taken before the insertion, so the first string gets index 0.
        auto index = static_cast<std::uint32_t>(mStrings.size());
        mStrings.emplace(std::string(s), index);
        // A set low bit marks inline text: a string of three bytes has the header 7.
        u29((static_cast<std::uint32_t>(s.size()) << 1) | 1);
        bytes.append(s);
    }

    void value(const ObjectValue& v) {
        if (std::holds_alternative<std::monostate>(v)) {
            put(kNull);
        } else if (auto b = std::get_if<bool>(&v)) {
            put(*b ? kTrue : kFalse);
        } else if (auto i = std::get_if<std::int64_t>(&v)) {
            if (*i >= kIntMin && *i <= kIntMax) {
                put(kInteger);
                // The cast keeps the two's complement bits and u29 cuts them to 29, so -1 goes out
                // as 0xFF 0xFF 0xFF 0xFF.
                u29(static_cast<std::uint32_t>(*i));
            } else {
                real(static_cast<double>(*i));
            }
        } else if (auto d = std::get_if<double>(&v)) {
            real(*d);
        } else {
            put(kString);
            string(std::get<std::string>(v));
        }
    }

  private:
    void put(std::uint32_t byte) { bytes.push_back(static_cast<char>(static_cast<unsigned char>(byte))); }
    void real(double d) {
        put(kDouble);
        auto bits = std::bit_cast<std::uint64_t>(d);
        // The most significant byte goes first, whatever the byte order of the machine: 1.0 starts
        // with 0x3F 0xF0.
        for (int shift = 56; shift >= 0; shift -= 8) put(static_cast<std::uint32_t>((bits >> shift) & 0xFF));
    }

    std::unordered_map<std::string, std::uint32_t> mStrings;
};

// Holds only a view, so the bytes must outlive the reader. After a false result the position may
// stand in the middle of a value, so reading can't resume.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : mBytes(bytes) {}

    bool byte(unsigned char& out) {
        if (mPos >= mBytes.size()) return false;
        out = static_cast<unsigned char>(mBytes[mPos++]);
        return true;
    }

    // Reverses Writer::u29: 0x82 leaves 2 in v, then 0x2C gives (2 << 7) | 0x2C = 300.
    bool u29(std::uint32_t& out) {
        std::uint32_t v = 0;
        unsigned char b = 0;
        for (int i = 0; i < 3; ++i) {
            if (!byte(b)) return false;
            if (!(b & 0x80)) {
                out = (v << 7) | b;
                return true;
            }
            v = (v << 7) | (b & 0x7F);
        }
        // All eight bits of a fourth byte are data, hence the shift by 8 and no test of the high
        // bit.
        if (!byte(b)) return false;
        out = (v << 8) | b;
        return true;
    }

    bool string(std::string& out) {
        std::uint32_t header = 0;
        if (!u29(header)) return false;
        if (!(header & 1)) {
            std::uint32_t index = header >> 1;
            if (index >= mStrings.size()) return false;
            out = mStrings[index];
            return true;
        }
        std::size_t length = header >> 1;
        // Compares with what is left instead of adding to mPos. The position never passes the end,
        // so the subtraction can't wrap.
        if (length > mBytes.size() - mPos) return false;
        out.assign(mBytes.substr(mPos, length));
        mPos += length;
        // Must follow the same rule as Writer::string: numbering an empty string here would shift
        // every later reference.
        if (!out.empty()) mStrings.push_back(out);
        return true;
    }

    bool value(ObjectValue& out) {
        unsigned char marker = 0;
        if (!byte(marker)) return false;
        switch (marker) {
            case kUndefined:
            case kNull:
                out = std::monostate{};
                return true;
            case kFalse:
                out = false;
                return true;
            case kTrue:
                out = true;
                return true;
            case kInteger: {
                std::uint32_t raw = 0;
                if (!u29(raw)) return false;
                // Sign-extend the 29-bit value.
                std::int64_t v = raw & kU29Max;
                // Bit 28 is the sign. The raw value 0x1FFFFFFF is 536870911, and taking away
                // 536870912 gives -1.
                if (v & (std::int64_t{1} << 28)) v -= std::int64_t{1} << 29;
                out = v;
                return true;
            }
            case kDouble: {
                if (mBytes.size() - mPos < 8) return false;
                std::uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<unsigned char>(mBytes[mPos++]);
                out = std::bit_cast<double>(bits);
                return true;
            }
            case kString: {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            default:
                // Arrays, nested objects, dates and the rest never appear in our records.
                return false;
        }
    }

    // Reads in the fixed order of the format: marker, trait header, class name, sealed names,
    // sealed values, then key-value pairs if the object is dynamic. On failure `out` may already
    // hold some pairs, which decode drops.
    bool record(ObjectRecord& out) {
        unsigned char marker = 0;
        if (!byte(marker) || marker != kObject) return false;
        std::uint32_t header = 0;
        if (!u29(header)) return false;
        // The first object of a file has no earlier object or traits to refer to,
        // and an externalizable class would need its own reader.
        if (!(header & 0x01) || !(header & 0x02) || (header & 0x04)) return false;
        bool dynamic = header & 0x08;
        // The low four bits are flags and the rest is the count: 0x0B, as encode writes it, means
        // dynamic with no sealed members.
        std::uint32_t sealedCount = header >> 4;
        std::string className;
        // The name isn't kept, but it must be read to move past it and to give it its place in the
        // string table.
        if (!string(className)) return false;
        // Each name takes at least one byte, so a larger count can't be honest. Checking first
        // keeps a damaged header from causing a huge allocation.
        if (sealedCount > mBytes.size() - mPos) return false;
        std::vector<std::string> sealed(sealedCount);
        for (auto& name : sealed) {
            if (!string(name)) return false;
        }
        // The values come only after the whole list of names, so this can't be merged with the
        // loop above.
        for (auto& name : sealed) {
            ObjectValue v;
            if (!value(v)) return false;
            out.emplace_back(name, std::move(v));
        }
        if (!dynamic) return true;
        for (;;) {
            std::string key;
            if (!string(key)) return false;
            if (key.empty()) return true;
            ObjectValue v;
            if (!value(v)) return false;
            out.emplace_back(std::move(key), std::move(v));
        }
    }

  private:
    std::string_view mBytes;
    std::size_t mPos = 0;
    std::vector<std::string> mStrings;
};

}  // namespace

// A record with "a" = 5 becomes 0A 0B 01 03 61 04 05 01: marker, traits, empty class name, key,
// integer 5, and the empty key that ends the list.
std::string ObjectFile::encode(const ObjectRecord& record) {
    Writer w;
    w.bytes.push_back(static_cast<char>(kObject));
    // Inline object, inline traits, not externalizable, dynamic, no sealed members.
    w.u29(0x0B);
    w.string("");
    for (const auto& [key, value] : record) {
        // The empty key ends the member list, so it cannot be stored.
        if (key.empty()) continue;
        w.string(key);
        w.value(value);
    }
    w.string("");
    // A member of a local object isn't moved on return by itself, so without std::move the bytes
    // would be copied.
    return std::move(w.bytes);
}

std::optional<ObjectRecord> ObjectFile::decode(std::string_view bytes) {
    Reader r(bytes);
    ObjectRecord record;
    if (!r.record(record)) return std::nullopt;
    return record;
}

std::optional<ObjectRecord> ObjectFile::read(const std::filesystem::path& file) {
    std::error_code ec;
    // The overload with an error code reports failure as false instead of throwing, and a folder
    // also reads as none.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::string bytes;
    if (!AppStorage::readAll(file, bytes)) return std::nullopt;
    return decode(bytes);
}

bool ObjectFile::write(const std::filesystem::path& file, const ObjectRecord& record, std::error_code* why) {
    return AppStorage::writeAtomically(file, encode(record), why);
}

bool ObjectFile::remove(const std::filesystem::path& file) {
    if (file.empty()) return false;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // The result of remove is false for a missing file too, so success is judged by the error code
    // and by whether a file is still there.
    return !ec && !std::filesystem::exists(file, ec);
}

// The pointer leads into the record and holds only until the record is changed or destroyed.
const ObjectValue* valueOf(const ObjectRecord& record, std::string_view key) {
    for (const auto& [k, v] : record) {
        if (k == key) return &v;
    }
    return nullptr;
}

std::optional<std::int64_t> intOf(const ObjectRecord& record, std::string_view key) {
    const ObjectValue* v = valueOf(record, key);
    if (!v) return std::nullopt;
    if (auto i = std::get_if<std::int64_t>(v)) return *i;
    // Integers outside the 29-bit range come back from a file as reals, so they are turned back
    // here: 268435456.0 gives 268435456, while 0.5 gives none.
    if (auto d = std::get_if<double>(v)) {
        // 2^63 itself is not representable, so the upper bound is exclusive.
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9223372036854775808.0 &&
            *d < 9223372036854775808.0)
            return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

// Booleans and texts aren't converted, so a text "5" gives none.
std::optional<double> numberOf(const ObjectRecord& record, std::string_view key) {
    const ObjectValue* v = valueOf(record, key);
    if (!v) return std::nullopt;
    if (auto i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(v)) return *d;
    return std::nullopt;
}

std::optional<std::string> textOf(const ObjectRecord& record, std::string_view key) {
    const ObjectValue* v = valueOf(record, key);
    if (auto s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::nullopt;
}

std::optional<bool> boolOf(const ObjectRecord& record, std::string_view key) {
    const ObjectValue* v = valueOf(record, key);
    if (auto b = v ? std::get_if<bool>(v) : nullptr) return *b;
    return std::nullopt;
}

}  // namespace platform
