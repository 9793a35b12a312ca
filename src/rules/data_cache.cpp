/*
 * Keeps one parsed file per cache and fetches it again once the packaged files' generation number
 * has moved on.
 */
#include "data_cache.h"

#include <cmath>

#include "core/packaged_files.h"

namespace ardanel {

const Record& DataCache::get() {
    if (!_file || _generation != PackagedFiles::generation()) {
        _file = PackagedFiles::cached_data(_name);
        _generation = PackagedFiles::generation();
    }
    return *_file;
}

namespace {

int64_t _clamped(double whole) {
    if (std::isnan(whole)) return 0;
    // 2^63 is the first double beyond the range.
    if (whole >= 9223372036854775808.0) return INT64_MAX;
    // Strictly below, because -2^63 itself fits in int64.
    if (whole < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(whole);
}

}  // namespace

// Rounds down before clamping, so -1.5 gives -2 where trunc_to_int gives -1.
int64_t floor_to_int(double x) {
    return _clamped(std::floor(x));
}

}  // namespace ardanel
