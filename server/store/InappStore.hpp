#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace server {

class Database;
struct InappProduct;

/// The store orders the server has credited, one row per order id, and the credit itself.
class InappStore {
  public:
    explicit InappStore(Database& db) : mDb(db) {}

    /// The account an order was credited to, or none when it never was.
    std::optional<std::int64_t> creditedTo(std::string_view orderId);
    /// Records the order and adds what the product holds to the account (crystals, gold,
    /// VIP points, the ad removal, package counts). Call inside the request's transaction.
    void credit(std::int64_t custno, std::string_view orderId, const InappProduct& product, std::int64_t now);

  private:
    Database& mDb;
};

}  // namespace server
