/*
 * Signs text with an RSA key through OpenSSL; a failed key read or signing step returns an empty
 * string, and the unique_ptr deleters free what was made so far.
 */
#include "app/PurchaseSigner.hpp"

#include <memory>
#include <vector>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

std::string PurchaseSigner::sign(std::string_view privateKeyPem, std::string_view data) {
    std::unique_ptr<BIO, decltype(&BIO_free)> pem(
        BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size())), &BIO_free);
    if (!pem) return "";
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(pem.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return "";
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return "";
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // With no buffer this call only reports the largest signature size; the second call signs and
    // sets the real length.
    if (EVP_DigestSign(context.get(), nullptr, &length, bytes, data.size()) != 1) return "";
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, bytes, data.size()) != 1) return "";
    // Base64 turns each group of 3 bytes, rounded up, into 4 characters, plus a closing NUL: 256
    // bytes need 4 * 86 + 1 = 345. The returned count leaves the NUL out.
    std::vector<unsigned char> text(4 * ((length + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(text.data(), signature.data(), static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(written));
}
