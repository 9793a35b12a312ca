#pragma once
// A packaged data file kept for the run, read again only when the packaged files change (a
// content pack, or a test pointing at another folder).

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
int64_t trunc_to_int(double x);
int64_t floor_to_int(double x);

}  // namespace ardanel
