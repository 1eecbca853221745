#pragma once

namespace server {

class Database;

/// The tables of the game server. `create` makes any that are missing, brings a file of
/// an older version up to this one and records the schema version; a file written by a
/// newer server is refused rather than misread.
class Schema {
  public:
    static constexpr int VERSION = 2;
    static void create(Database& db);
};

}  // namespace server
