#pragma once

#include <string>
#include <string_view>

/// Signs purchase data the way the store does: RSA (PKCS#1 v1.5) over SHA-256, Base64.
class PurchaseSigner {
  public:
    /// The Base64 signature of `data` under the PEM private key; "" when the key cannot be read.
    static std::string sign(std::string_view privateKeyPem, std::string_view data);
};
