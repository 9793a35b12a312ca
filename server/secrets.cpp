/*
 * Draws random secrets from libsodium, turns them into the text forms that are stored or compared,
 * and computes password hashes away from the calling thread. secrets_ready must succeed before the
 * random and hashing calls, since it sets up the library. The free functions keep no state;
 * PasswordHasher holds its cost limits and a private thread pool, and its two coroutines hand a
 * job to that pool and resume when the result is there.
 */
#include "secrets.h"

#include <sodium.h>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <array>

namespace ardanel {

namespace {

// randombytes_uniform gives each index the same chance, which a plain remainder would not for a
// length such as 57. The alphabet must not be empty.
std::string _random_from(std::string_view alphabet, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        out += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    }
    return out;
}

constexpr std::string_view CODE_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

}  // namespace

bool secrets_ready() {
    // sodium_init gives 1 when it has already run, so a second call still answers true.
    return sodium_init() >= 0;
}

std::string random_token() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // The macro counts the closing null: 32 bytes need 43 characters, so 44 are reserved and the
    // resize below cuts the last.
    std::string out(
        sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::char_traits<char>::length(out.c_str()));
    sodium_memzero(bytes.data(), bytes.size());
    return out;
}

std::string sha256_hex(const std::string& text) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size());
    // Two digits for each of the 32 bytes and a closing null make 65 characters; pop_back leaves
    // 64.
    std::string out(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), digest.data(), digest.size());
    out.pop_back();
    return out;
}

bool same_secret(const std::string& a, const std::string& b) {
    // sodium_memcmp takes one length for both texts, so the sizes must match first.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string random_recovery_code() {
    const std::string raw = _random_from(CODE_ALPHABET, 16);
    return raw.substr(0, 4) + "-" + raw.substr(4, 4) + "-" + raw.substr(8, 4) + "-" +
           raw.substr(12, 4);
}

std::string recovery_code_key(const std::string& typed) {
    std::string out;
    // "abcd-ef 23" becomes "ABCDEF23"; other characters stay, so a mistyped code is not repaired.
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out += c;
    }
    return out;
}

std::string random_password() {
    // One capital and one digit at fixed places, the rest from every letter and digit.
    std::string out = _random_from("ABCDEFGHJKLMNPQRSTUVWXYZ", 1) + _random_from("23456789", 1) +
                      _random_from("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789", 14);
    return out;
}

PasswordHasher::PasswordHasher(const std::string& cost, int threads) {
    // Any text other than "minimum" gets the interactive limits.
    if (cost == "minimum") {
        _ops = crypto_pwhash_OPSLIMIT_MIN;
        _memory = crypto_pwhash_MEMLIMIT_MIN;
    } else {
        _ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
        _memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    }
    _pool.setMaxThreadCount(std::max(1, threads));
}

PasswordHasher::~PasswordHasher() {
    wait();
}

void PasswordHasher::wait() {
    _pool.waitForDone();
}

QCoro::Task<std::string> PasswordHasher::hash(std::string password) {
    const unsigned long long ops = _ops;
    const size_t memory = _memory;
    QFuture<std::string> job =
        QtConcurrent::run(&_pool, [password = std::move(password), ops, memory]() mutable {
            std::string out(crypto_pwhash_STRBYTES, '\0');
            const int rc =
                crypto_pwhash_str(out.data(), password.data(), password.size(), ops, memory);
            sodium_memzero(password.data(), password.size());
            if (rc != 0) return std::string{};
            out.resize(std::char_traits<char>::length(out.c_str()));
            return out;
        });
    co_return co_await job;
}

QCoro::Task<bool> PasswordHasher::verify(std::string stored, std::string password) {
    QFuture<bool> job = QtConcurrent::run(&_pool, [stored = std::move(stored),
                                                   password = std::move(password)]() mutable {
        // The limits are read from the stored text itself, so hashes made at another cost still
        // verify.
        const bool ok = !stored.empty() && crypto_pwhash_str_verify(stored.c_str(), password.data(),
                                                                    password.size()) == 0;
        sodium_memzero(password.data(), password.size());
        return ok;
    });
    co_return co_await job;
}

}  // namespace ardanel
