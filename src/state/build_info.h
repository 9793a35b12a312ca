#pragma once
// The build stamp of the application (YYYYMMDD-HHMMSS, so that a later stamp is greater as text;
// "dev" marks a development build).

namespace ardanel {

class BuildInfo {
  public:
    static constexpr const char* BUILD = "20261102-154129";
};

}  // namespace ardanel
