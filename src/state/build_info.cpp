/*
 * Hands out the running build's descriptor, worked out afresh on each call unless g_build holds a
 * replacement.
 */
#include "state/build_info.h"

namespace ardanel {

namespace {

std::optional<BuildDescriptor> g_build;

}  // namespace

BuildDescriptor running_build() {
    if (g_build) return *g_build;
    return {build_kind(page_host()), QString::fromLatin1(BuildInfo::BUILD)};
}

void set_running_build(std::optional<BuildDescriptor> build) {
    g_build = std::move(build);
}

}  // namespace ardanel
