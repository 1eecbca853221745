#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

/// The offerwall services' signature of a credit they report: HMAC-SHA256, under a secret
/// they share with this server, over the provider, the transaction id, the account number as
/// the request carries it and the crystals, each written as its length, ':' and its text, so
/// no two different credits read as the same message. Written as 64 lower-case hex digits.
class OfferwallSignature {
  public:
    struct Credit {
        std::string_view provider;
        std::string_view txid;
        std::string_view custno;
        std::int64_t jewel = 0;
    };

    /// The signature of a credit; "" with an empty secret.
    static std::string sign(std::string_view secret, const Credit& credit);
    /// True when `signature` is the credit's under the secret, compared in constant time. An
    /// empty secret or a signature of another length verifies nothing.
    static bool verify(std::string_view secret, const Credit& credit, std::string_view signature);
};

}  // namespace server
