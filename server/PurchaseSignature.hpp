#pragma once

#include <string_view>

namespace server {

/// The store's signature of a purchase: RSA (PKCS#1 v1.5) over the SHA-256 of the purchase
/// data, checked against the public key of the server's own settings.
class PurchaseSignature {
  public:
    /// True when `signatureBase64` signs `data` under `publicKeyBase64` (Base64 of the key's
    /// standard public-key-info encoding). Any fault (no key, a key that is not RSA, text that
    /// is not Base64) is false.
    static bool verify(std::string_view publicKeyBase64, std::string_view data,
                       std::string_view signatureBase64);
};

}  // namespace server
