#pragma once
// The account secrets of the game server: password hashes (Argon2id, computed on a pool of
// worker threads so that a log-in never holds the requests of others), session tokens and
// recovery codes (random, stored only as SHA-256), and generated passwords.

#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <cstddef>
#include <string>

namespace ardanel {

// Starts libsodium; false when it cannot run (the server then does not start).
bool secrets_ready();

// 32 random bytes as URL-safe base64 text (a session token).
std::string random_token();
// The SHA-256 of a text, in lower-case hexadecimal: the stored form of tokens and codes.
std::string sha256_hex(const std::string& text);
// Two texts compared in a time that does not depend on where they differ.
bool same_secret(const std::string& a, const std::string& b);

// A recovery code, "XXXX-XXXX-XXXX-XXXX" (80 random bits, no look-alike characters).
std::string random_recovery_code();
// A typed code in its stored form: upper case, spaces and dashes dropped.
std::string recovery_code_key(const std::string& typed);
// A new password that passes the sign-up rule (16 characters).
std::string random_password();

class PasswordHasher {
  public:
    // "interactive": libsodium's interactive limits; "minimum": its smallest ones, for tests.
    explicit PasswordHasher(const std::string& cost = "interactive", int threads = 2);
    ~PasswordHasher();

    // The Argon2id hash text of a password; empty on a failure.
    QCoro::Task<std::string> hash(std::string password);
    // True when the password matches the stored hash.
    QCoro::Task<bool> verify(std::string stored, std::string password);

    // Waits for the hashes under way.
    void wait();

  private:
    unsigned long long _ops;
    size_t _memory;
    QThreadPool _pool;
};

}  // namespace ardanel
