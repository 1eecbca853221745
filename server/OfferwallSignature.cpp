/*
 * Signs an offerwall credit and checks a signature against it. Both directions go through sign,
 * which turns the credit into one message, takes its HMAC and writes that as hex. An empty string
 * from sign means that no signature could be made, and verify treats it as a refusal.
 */
#include "server/OfferwallSignature.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace server {

namespace {

std::string message(const OfferwallSignature::Credit& credit) {
    std::string text;
    const std::string jewel = std::to_string(credit.jewel);
    // The lengths keep field borders apart: "ab" then "c" gives `2:ab1:c`, while "a" then "bc"
    // gives `1:a2:bc`.
    for (std::string_view field : {credit.provider, credit.txid, credit.custno, std::string_view(jewel)}) {
        text += std::to_string(field.size());
        text += ':';
        text += field;
    }
    return text;
}

}  // namespace

std::string OfferwallSignature::sign(std::string_view secret, const Credit& credit) {
    if (secret.empty()) return "";
    const std::string text = message(credit);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length))
        return "";
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        hex += HEX[mac[i] >> 4];
        hex += HEX[mac[i] & 0x0f];
    }
    return hex;
}

bool OfferwallSignature::verify(std::string_view secret, const Credit& credit, std::string_view signature) {
    const std::string expected = sign(secret, credit);
    // Without the test for empty, an empty signature would match when the secret is empty. Equal
    // sizes are also needed because the comparison reads expected.size() bytes from both.
    if (expected.empty() || signature.size() != expected.size()) return false;
    return CRYPTO_memcmp(expected.data(), signature.data(), expected.size()) == 0;
}

}  // namespace server
