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

}  // namespace server
