#pragma once
// The build stamp of the application (YYYYMMDD-HHMMSS, so that a later stamp is greater as text;
// "dev" marks a development build), and the descriptor of the running build: its kind and stamp.

#include <QString>
#include <optional>

#include "net/page_host.h"

namespace ardanel {

class BuildInfo {
  public:
    static constexpr const char* BUILD = "20261102-154129";
};

// What the update road depends on: which build runs and its stamp.
struct BuildDescriptor {
    BuildKind kind = BuildKind::desktop;
    QString stamp;
};

// The running build: the kind the page host tells and BuildInfo::BUILD, unless a test set
// another descriptor.
BuildDescriptor running_build();
void set_running_build(std::optional<BuildDescriptor> build);  // nullopt: the real one again

}  // namespace ardanel
