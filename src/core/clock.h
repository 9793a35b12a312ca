#pragma once
// The one source of time for the rules: Unix time, the local calendar, a monotonic clock and a
// microsecond tick. Rules take a Clock; tests drive a ManualClock.

#include <cstdint>
#include <functional>

#include "dates.h"

namespace ardanel {

struct LocalDateTime {
    CivilDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 UTC, with fractions.
    virtual double unix_time() const = 0;
    // The local date and time of day at a Unix time.
    virtual LocalDateTime local_at(int64_t unix_seconds) const = 0;
    // The Unix time of a local date and time; on a clock change the earliest match, and for a
    // local time that the change skips, the moment the clock jumps to.
    virtual int64_t unix_of_local(const LocalDateTime& local) const = 0;
    // Milliseconds of a clock that never goes back, from an arbitrary origin.
    virtual int64_t monotonic_msec() const = 0;
    // Microseconds of the same kind, for fine timing.
    virtual int64_t ticks_usec() const = 0;

    int64_t unix_seconds() const;
    LocalDateTime local_now() const { return local_at(unix_seconds()); }
    CivilDate local_date() const { return local_now().date; }
};

// The device's clock and time zone.
class SystemClock final : public Clock {
public:
    double unix_time() const override;
    LocalDateTime local_at(int64_t unix_seconds) const override;
    int64_t unix_of_local(const LocalDateTime& local) const override;
    int64_t monotonic_msec() const override;
    int64_t ticks_usec() const override;
};

// A clock that moves only when told. Its local time is UTC shifted by an offset, fixed or given
// by a rule of the Unix time (to play clock changes).
class ManualClock final : public Clock {
public:
    explicit ManualClock(double unix_time = 0.0) : _unix(unix_time) {}
    void set_unix_time(double t) { _unix = t; }
    void advance(double seconds);  // also moves the monotonic clock (never backwards)
    void set_utc_offset(int seconds);
    void set_offset_rule(std::function<int(int64_t unix_seconds)> rule);

    double unix_time() const override { return _unix; }
    LocalDateTime local_at(int64_t unix_seconds) const override;
    int64_t unix_of_local(const LocalDateTime& local) const override;
    int64_t monotonic_msec() const override { return static_cast<int64_t>(_mono * 1000.0); }
    int64_t ticks_usec() const override { return static_cast<int64_t>(_mono * 1e6); }

private:
    int _offset_at(int64_t unix_seconds) const;
    double _unix;
    double _mono = 0.0;
    std::function<int(int64_t)> _rule;
    int _fixed_offset = 0;
};

// The clock the application runs on (a SystemClock unless a test sets another).
Clock& app_clock();
void set_app_clock(Clock* clock);  // nullptr restores the system clock

// Local date and time at UTC plus an offset.
LocalDateTime local_from_offset(int64_t unix_seconds, int offset_seconds);

}  // namespace ardanel
