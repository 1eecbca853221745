/*
 * Checks a purchase signature with OpenSSL. The key and the signature are decoded from Base64, the
 * key is parsed and must be RSA, and the data is then verified in one call. Each step returns
 * false on failure, and the OpenSSL objects free themselves on every way out.
 */
#include "server/PurchaseSignature.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace server {

namespace {

std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text) {
    // Base64 comes in groups of four characters, and the upper limit also keeps the size within
    // the int that the decoder takes.
    if (text.empty() || text.size() % 4 != 0 || text.size() > 64 * 1024) return std::nullopt;
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // The block decoder counts the padding as zero bytes.
    std::size_t padding = 0;
    // For example `TWE=` decodes to 3 bytes, of which one is padding, so 2 remain.
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

}  // namespace

bool PurchaseSignature::verify(std::string_view publicKeyBase64, std::string_view data,
                               std::string_view signatureBase64) {
    auto keyBytes = decodeBase64(publicKeyBase64);
    auto signature = decodeBase64(signatureBase64);
    if (!keyBytes || !signature) return false;
    // d2i_PUBKEY moves the pointer it is given, so it gets a copy and the vector keeps its own.
    const unsigned char* cursor = keyBytes->data();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &cursor, static_cast<long>(keyBytes->size())), &EVP_PKEY_free);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context) return false;
    // An RSA key verifies with PKCS#1 v1.5 padding unless told otherwise.
    if (EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
    // Only 1 means a match; a mismatch or an error gives another value.
    return EVP_DigestVerify(context.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

}  // namespace server
