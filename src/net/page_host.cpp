/*
 * Holds the process-wide pointer to the page host and turns what a page hands over into texts,
 * truth values and callbacks. Callers take the host from page_host(), which falls back to one
 * shared null host, and pass it to the build check and the script runner.
 */
#include "page_host.h"

#include <QtGlobal>
#include <cmath>

#include "core/packaged_files.h"

namespace ardanel {

namespace {

PageHost* s_host = nullptr;

}  // namespace

PageHost& page_host() {
    static NullPageHost none;
    return s_host ? *s_host : none;
}

void set_page_host(PageHost* host) {
    // The pointer is not owned: the host must outlive its use here, or be replaced first.
    s_host = host;
}

BuildKind build_kind(const PageHost& host) {
#ifdef Q_OS_ANDROID
    (void)host;
    return BuildKind::android;
#else
    return host.has_page() ? BuildKind::web : BuildKind::desktop;
#endif
}

bool run_packaged_script(PageHost& host, std::string_view relative_path) {
    if (!host.has_page()) return false;
    const std::optional<std::string> source = PackagedFiles::read(relative_path);
    if (!source) return false;
    host.run_script(*source);
    return true;
}

std::string page_text(const Record& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null() || value.is_discarded()) return {};
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return dump_json(normalized(value));
}

bool page_truth(const Record& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return !value.get<std::string>().empty();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // NaN needs its own test, since NaN != 0.0 holds.
        return d != 0.0 && !std::isnan(d);
    }
    if (value.is_number()) return to_double(value, 0.0) != 0.0;
    return value.is_object() || value.is_array();
}

PageCallback weak_callback(const std::shared_ptr<PageCallback>& handler) {
    return [weak = std::weak_ptr<PageCallback>(handler)](const PageArgs& args) {
        // The strong reference lasts through the call, so a handler that makes its bridge drop the
        // pointer is not freed while it runs.
        if (const std::shared_ptr<PageCallback> live = weak.lock()) {
            if (*live) (*live)(args);
        }
    };
}

}  // namespace ardanel
