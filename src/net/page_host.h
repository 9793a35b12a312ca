#pragma once
// PageHost: the one road to the web page that hosts the game (its scripts, its named objects
// and its traits). The desktop runs on NullPageHost, where no page is there.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

// The values a page callback receives, in order; each is a text, number, truth value, null,
// list or record.
using PageArgs = std::vector<Record>;
using PageCallback = std::function<void(const PageArgs& args)>;

// What the page tells of the browser it runs in.
struct PageTraits {
    std::string display_mode;  // "standalone" when the page runs as an installed application
    bool standalone = false;   // the browser's own "installed" flag
    std::string user_agent;
    int touch_points = 0;
    std::string platform;
};

class PageHost {
  public:
    virtual ~PageHost() = default;

    // A page hosts the game: this is the web build.
    virtual bool has_page() const = 0;
    // Runs script text in the page's global scope and answers the value of its last
    // expression (null without a page).
    virtual Record run_script(const std::string& source) = 0;
    // Named objects of the page are reached by their path from the global scope
    // ("ArdanelLogin", "window.ardanelInstall").
    virtual bool has_object(const std::string& object) const = 0;
    // A missing object or property reads as null; setting one on a missing object does nothing.
    virtual Record get_property(const std::string& object, const std::string& property) const = 0;
    virtual void set_property(const std::string& object, const std::string& property,
                              const Record& value) = 0;
    // Calls object.method(args..., callback), the callback last when one is given, and answers
    // what the method returns (null when it is missing). The page may call the callback at any
    // later time, any number of times, with any arguments.
    virtual Record call(const std::string& object, const std::string& method,
                        const PageArgs& args = {}, PageCallback callback = nullptr) = 0;
    virtual PageTraits traits() const = 0;
};

// The desktop's host: no page, every object missing, every call harmless.
class NullPageHost final : public PageHost {
  public:
    bool has_page() const override { return false; }
    Record run_script(const std::string&) override { return Record(); }
    bool has_object(const std::string&) const override { return false; }
    Record get_property(const std::string&, const std::string&) const override { return Record(); }
    void set_property(const std::string&, const std::string&, const Record&) override {}
    Record call(const std::string&, const std::string&, const PageArgs&, PageCallback) override {
        return Record();
    }
    PageTraits traits() const override { return {}; }
};

// The host of the run (a NullPageHost until the start of the run sets another).
PageHost& page_host();
void set_page_host(PageHost* host);  // nullptr restores the null host

// Which build runs: the Android one, the one hosted by a web page, or another.
enum class BuildKind { desktop, web, android };
BuildKind build_kind(const PageHost& host);

// Runs a packaged page script (e.g. "scripts/net/push.js") in the page; false without a page
// or when the script is not packaged, and the bridge then stays without its page object.
bool run_packaged_script(PageHost& host, std::string_view relative_path);

// A value from the page as a text: texts as they are, null as the empty text, truth values
// as "true" / "false", numbers as written (a whole float without its ".0"), lists and records
// as their JSON text.
std::string page_text(const Record& value);
// A value from the page as a truth value, as the page's own language reads it: false, null,
// 0 and the empty text are false; every other number, text, list and record is true.
bool page_truth(const Record& value);

// The callback a bridge hands to the page for a handler it keeps: it reaches the handler only
// while the bridge still holds it, so a late answer after the bridge dropped it is ignored.
PageCallback weak_callback(const std::shared_ptr<PageCallback>& handler);

}  // namespace ardanel
