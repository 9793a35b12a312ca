#pragma once
// A packaged data file kept for the run, read again only when the packaged files change (a
// content pack, or a test pointing at another folder).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/record.h"

namespace ardanel {

class DataCache {
  public:
    // name: the file under data/ without ".json".
    explicit DataCache(std::string name) : _name(std::move(name)) {}
    const Record& get();

  private:
    std::string _name;
    std::shared_ptr<const Record> _file;
    uint64_t _generation = 0;
};

// Numbers from the data files made whole: toward zero or rounded down, NaN giving 0 and values
// beyond the int64 range clamped to it.
// Inline: the battle makes whole a heal or a shield on most turns.
inline int64_t trunc_to_int(double x) {
    if (std::isnan(x)) return 0;
    // 2^63 is the first double beyond the range; the conversion itself cuts toward zero.
    if (x >= 9223372036854775808.0) return INT64_MAX;
    if (x < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(x);
}
int64_t floor_to_int(double x);

}  // namespace ardanel
