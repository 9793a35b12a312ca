/*
 * Carries calls to the page's log-in form and turns the page's answers into Qt signals. The
 * constructor runs the script, checks for the object and binds one callback; without these nothing
 * later reaches the page. Answers arrive in _on_page, which tells them apart by their count alone.
 */
#include "web_login.h"

namespace ardanel {

namespace {

QString _qtext(const Record& value) {
    return QString::fromStdString(page_text(value));
}

}  // namespace

WebLogin::WebLogin(PageHost& host, QObject* parent) : QObject(parent), _host(host) {
    if (!run_packaged_script(_host, SCRIPT) || !_host.has_object(OBJECT)) return;
    _bridge = true;
    // The lambda captures this, so the page gets only a weak wrapper of it, and _callback must not
    // be shared beyond the bridge's life.
    _callback = std::make_shared<PageCallback>([this](const PageArgs& args) { _on_page(args); });
    _host.call(OBJECT, "bind", {}, weak_callback(_callback));
}

WebLogin::~WebLogin() = default;

bool WebLogin::is_supported() const {
    return _bridge && page_truth(_host.get_property(OBJECT, "supported"));
}

void WebLogin::show(const std::string& username, bool email_required) {
    if (!is_supported()) return;
    _host.set_property(OBJECT, "emailRequired", email_required);
    _host.call(OBJECT, "show", {username});
}

void WebLogin::set_status(const std::string& message, bool busy, bool error) {
    if (!is_supported()) return;
    _host.call(OBJECT, "setStatus", {message, busy, error});
}

void WebLogin::hide() {
    if (!is_supported()) return;
    _host.call(OBJECT, "hide");
}

void WebLogin::destroy() {
    // Tests _bridge rather than is_supported(), so a form reporting no support is still told to
    // go.
    if (_bridge) _host.call(OBJECT, "destroy");
    _bridge = false;
    _callback.reset();
}

void WebLogin::_on_page(const PageArgs& args) {
    // One answer asks for account recovery, five are a filled form; any other count is noise.
    if (args.size() == 1) {
        Q_EMIT recovery_requested(page_text(args[0]) == "legacy");
    } else if (args.size() == 5) {
        Q_EMIT submitted(_qtext(args[0]), _qtext(args[1]), page_truth(args[2]), _qtext(args[3]),
                         page_truth(args[4]));
    }
}

}  // namespace ardanel
