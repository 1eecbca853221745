/*
 * Keeps the ledger of credited store orders and pays a product's contents into the account row.
 * The credit itself doesn't look for an earlier one, so ask creditedTo first with the same order
 * id.
 */
#include "server/store/InappStore.hpp"

#include <string>

#include "server/Database.hpp"
#include "server/InappProducts.hpp"
#include "server/Statement.hpp"

namespace server {

std::optional<std::int64_t> InappStore::creditedTo(std::string_view orderId) {
    Statement read = mDb.prepare("SELECT custno FROM inapp_orders WHERE order_id = ?1");
    read.bind(1, orderId);
    if (!read.step()) return std::nullopt;
    return read.integer(0);
}

void InappStore::credit(std::int64_t custno, std::string_view orderId, const InappProduct& product,
                        std::int64_t now) {
    Statement insert = mDb.prepare(
        "INSERT INTO inapp_orders (order_id, custno, product_id, credited) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, orderId).bind(2, custno).bind(3, product.id).bind(4, now);
    insert.run();
    // The amounts add to what the account holds, while MAX makes the ad removal stick: with remad
    // at 1, a later product without it binds 0 and leaves 1.
    Statement update = mDb.prepare(
        "UPDATE accounts SET jewel = jewel + ?1, user_gold = user_gold + ?2, vip = vip + ?3, "
        "remad = MAX(remad, ?4), pack_a = pack_a + ?5, pack_b = pack_b + ?6 WHERE custno = ?7");
    update.bind(1, product.jewel)
        .bind(2, product.gold)
        .bind(3, product.vip)
        .bind(4, product.remad ? 1 : 0)
        .bind(5, product.packA)
        .bind(6, product.packB)
        .bind(7, custno);
    update.run();
}

}  // namespace server
