/*
 * Counts, cuts, compares and trims texts byte by byte and writes numbers by hand, keeping no state
 * between calls. The UTF-8 functions step through a text with one helper that gives the size of
 * the code point at an index, so counting and cutting agree on where characters begin. The number
 * texts are built from an unsigned magnitude, and the sign is put back last.
 */
#include "text.h"

#include <cmath>
#include <limits>

namespace ardanel {

namespace {

// Bytes of the code point starting at text[i] (1 for a stray byte).
size_t _cp_size(std::string_view text, size_t i) {
    // The high bits of the first byte give the length: 0xC3 is 110 followed by five bits, so 2
    // bytes. A sequence cut short by the end of the text or lacking a continuation byte counts as
    // 1. The result is never 0, so the loops that add it to an index always advance.
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

char _lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool _digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A result of 0 does not mean identical texts: "A07" and "a7" compare equal.
int natural_compare(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (_digit(a[i]) && _digit(b[j])) {
            // Leading zeros carry no value; then the longer run is the larger number, and runs
            // of one length compare digit by digit (no overflow, whatever their length).
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            size_t ei = i;
            size_t ej = j;
            while (ei < a.size() && _digit(a[ei])) ++ei;
            while (ej < b.size() && _digit(b[ej])) ++ej;
            // For "a9" and "a10" the runs are 1 and 2 digits long, so -1 comes back without
            // comparing digits. A run of zeros is empty by now and sorts before any other number.
            if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
            const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j));
            if (c != 0) return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const auto ca = static_cast<unsigned char>(_lower(a[i]));
        const auto cb = static_cast<unsigned char>(_lower(b[j]));
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

size_t utf8_length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += _cp_size(text, i)) ++count;
    return count;
}

std::string utf8_left(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n) i += _cp_size(text, i);
    return std::string(text.substr(0, i));
}

bool safe_art_id(std::string_view id) {
    if (id.empty()) return false;
    for (const char c : id) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

std::string trim(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::string group_digits(int64_t n) {
    const bool negative = n < 0;
    // Work on the magnitude as unsigned so INT64_MIN has one.
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::string digits = std::to_string(mag);
    std::string out;
    const size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        // A space goes in where the digits left are a multiple of three: 12345 gets it at i = 2,
        // with 3 left.
        if (i > 0 && (len - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string format_decimal(double x, int decimals, char mark) {
    if (!std::isfinite(x)) return "0";
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // 1.5 with 2 decimals becomes 150, which splits into 1 and a rest of 50; the trailing zero is
    // dropped later.
    const int64_t scaled = round_half_away(x * static_cast<double>(scale));
    // The sign comes from the rounded value, so -0.001 with 2 decimals gives "0" and not "-0".
    const bool negative = scaled < 0;
    const uint64_t mag = negative ? 0 - static_cast<uint64_t>(scaled) : scaled;
    std::string out = std::to_string(mag / static_cast<uint64_t>(scale));
    std::string frac;
    uint64_t rest = mag % static_cast<uint64_t>(scale);
    for (int i = 0; i < decimals; ++i) {
        // Digits come out last first, so each goes in front. The loop runs for every decimal,
        // which keeps inner zeros: 1.05 gives "05".
        frac.insert(frac.begin(), static_cast<char>('0' + rest % 10));
        rest /= 10;
    }
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) out += mark + frac;
    return negative ? "-" + out : out;
}

}  // namespace ardanel
