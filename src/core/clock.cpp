/*
 * Converts between Unix seconds and local calendar time, for the device's clock and for one driven
 * by hand. Going to local time is direct: look up the offset at that instant and add it. The way
 * back is a search, because the offset depends on the very instant sought. Both clocks share these
 * two conversions and differ only in the offset function they supply. app_clock() chooses which
 * clock callers get.
 */
#include "clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace ardanel {

// Rounds down rather than towards zero, so -0.5 belongs to second -1.
int64_t Clock::unix_seconds() const { return static_cast<int64_t>(std::floor(unix_time())); }

LocalDateTime local_from_offset(int64_t unix_seconds, int offset_seconds) {
    const int64_t t = unix_seconds + offset_seconds;
    // The days must round down to keep secs within 0 to 86399: t = -1 is day -1 with 86399
    // seconds, thus 23:59:59.
    const int64_t days = floor_div(t, 86400);
    const int64_t secs = t - days * 86400;
    LocalDateTime out;
    out.date = civil_from_days(days);
    out.hour = static_cast<int>(secs / 3600);
    out.minute = static_cast<int>((secs % 3600) / 60);
    out.second = static_cast<int>(secs % 60);
    return out;
}

namespace {

int64_t _local_as_utc(const LocalDateTime& l) {
    return days_from_civil(l.date) * 86400 + l.hour * 3600 + l.minute * 60 + l.second;
}

// Resolves a local time against any offset function: the earliest Unix time showing it, or
// for a skipped local time the instant of the jump.
int64_t _unix_of_local(const LocalDateTime& local, const std::function<int(int64_t)>& offset) {
    // The local reading taken as if it were UTC; subtracting the right offset gives the real
    // instant.
    const int64_t naive = _local_as_utc(local);
    int64_t best = INT64_MAX;
    // Offsets of the real world lie within a day of UTC: try those seen around the moment.
    for (int64_t probe = naive - 2 * 86400; probe <= naive + 2 * 86400; probe += 3600) {
        const int64_t candidate = naive - offset(probe);
        // A candidate counts only if its own offset leads back to the asked time. If the offset
        // drops from 7200 to 3600 at T, the reading T + 5400 fits both T - 1800 and T + 1800, and
        // the smaller one wins.
        if (candidate + offset(candidate) == naive && candidate < best) best = candidate;
    }
    if (best != INT64_MAX) return best;
    // Skipped: the first instant whose local time is past the asked one.
    int64_t lo = naive - 2 * 86400, hi = naive + 2 * 86400;
    // Halves the window down to the jump. If the offset rises from 3600 to 7200 at T, the reading
    // T + 5400 never occurs: T - 1 still shows less and T already shows T + 7200, so the result is
    // T.
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (mid + offset(mid) > naive) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

int _system_offset(int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Seconds east of UTC at that instant, daylight saving included.
    return static_cast<int>(tm.tm_gmtoff);
}

}  // namespace

double SystemClock::unix_time() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemClock::local_at(int64_t unix_seconds) const {
    return local_from_offset(unix_seconds, _system_offset(unix_seconds));
}

int64_t SystemClock::unix_of_local(const LocalDateTime& local) const {
    return _unix_of_local(local, _system_offset);
}

int64_t SystemClock::monotonic_msec() const {
    using namespace std::chrono;
    // Uses the steady clock, so setting the device's time does not disturb measured intervals.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::ticks_usec() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void ManualClock::advance(double seconds) {
    _unix += seconds;
    // A negative step sets the Unix time back but leaves the monotonic time where it is.
    if (seconds > 0) _mono += seconds;
}

void ManualClock::set_utc_offset(int seconds) {
    // The rule takes precedence in _offset_at(), so it has to go before a fixed offset can apply.
    _rule = nullptr;
    _fixed_offset = seconds;
}

// An empty function brings the fixed offset back into force.
void ManualClock::set_offset_rule(std::function<int(int64_t)> rule) { _rule = std::move(rule); }

int ManualClock::_offset_at(int64_t unix_seconds) const {
    return _rule ? _rule(unix_seconds) : _fixed_offset;
}

LocalDateTime ManualClock::local_at(int64_t unix_seconds) const {
    return local_from_offset(unix_seconds, _offset_at(unix_seconds));
}

int64_t ManualClock::unix_of_local(const LocalDateTime& local) const {
    return _unix_of_local(local, [this](int64_t t) { return _offset_at(t); });
}

namespace {
Clock* _clock_override = nullptr;
}

Clock& app_clock() {
    static SystemClock system;
    // The override is looked up on each call and is not owned, so a clock set here must live until
    // it is replaced.
    return _clock_override ? *_clock_override : system;
}

void set_app_clock(Clock* clock) { _clock_override = clock; }

}  // namespace ardanel
