#pragma once
// WebLogin: the bridge to the hosting page's own log-in and sign-up form (`ArdanelLogin`); where
// no page offers one, it does nothing and the game keeps its own form.

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "net/page_host.h"

namespace ardanel {

class WebLogin : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* SCRIPT = "scripts/net/web_login.js";
    static constexpr const char* OBJECT = "ArdanelLogin";

    // Runs the page's script, takes its form object and binds the callback to it.
    explicit WebLogin(PageHost& host = page_host(), QObject* parent = nullptr);
    ~WebLogin() override;

    // The page has the form and says it works: the game then shows it instead of its own.
    bool is_supported() const;
    // Shows the page's form with the pseudo filled in, asking for an e-mail when sign-ups
    // need one.
    void show(const std::string& username, bool email_required);
    void set_status(const std::string& message, bool busy, bool error = false);
    void hide();
    // Removes the page's form and forgets it: later answers of the page are ignored.
    void destroy();

  Q_SIGNALS:
    void submitted(const QString& username, const QString& password, bool create,
                   const QString& email, bool age_confirmed);
    void recovery_requested(bool legacy);

  private:
    void _on_page(const PageArgs& args);

    PageHost& _host;
    bool _bridge = false;                     // the page's form object was found
    std::shared_ptr<PageCallback> _callback;  // what the page's answers reach while it lives
};

}  // namespace ardanel
