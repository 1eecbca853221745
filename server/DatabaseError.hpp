#pragma once

#include <stdexcept>
#include <string>

namespace server {

/// A failure of the storage itself (disk, corruption, a broken statement). The action
/// that met it is rolled back and the client sees a server error, never a success.
class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const std::string& what) : std::runtime_error(what) {}
};

/// The database file was deleted or replaced under the server: nothing written from now on
/// would be kept, so the server stops answering.
class DatabaseLost : public DatabaseError {
  public:
    explicit DatabaseLost(const std::string& what) : DatabaseError(what) {}
};

}  // namespace server
