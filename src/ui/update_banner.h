#pragma once
// UpdateBanner: the panel across the top of the window that offers a newer build. The web build
// compares the page's published stamp with its own and reloads past every cache; the Android
// build (and a desktop run with content packs) offers, downloads and readies content packs, and
// Android alone falls back on the application's version file and package. It lies on a layer of
// its own above the main screen; its checks run on the frame clock, its snooze on the app clock.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "net/page_host.h"
#include "state/build_info.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace ardanel {

class Button;
class ContentPack;
class TextLabel;
class Ticker;

class UpdateBanner : public QWidget {
    Q_OBJECT
  public:
    static constexpr double CHECK_EVERY = 60.0;
    static constexpr double SNOOZE = 300.0;
    static constexpr double FIRST_CHECK = 8.0;
    // The page is given this long to fetch its version file.
    static constexpr double WEB_READ_AFTER = 3.0;
    static constexpr int VERSION_TIMEOUT_MS = 15000;
    static constexpr int STAMP_MAX = 40;
    static constexpr double MARGIN = 12.0;
    static constexpr const char* APK_VERSION_PATH = "/apk-version.txt";
    static constexpr const char* APK_PATH = "/ardanel.apk";

    // Built hidden over `window` (its parent); it starts checking unless the build is idle.
    explicit UpdateBanner(QWidget* window, PageHost& host = page_host(),
                          BuildDescriptor build = running_build());
    ~UpdateBanner() override;

    // Whether a published stamp names another build to offer: 1 to 40 characters, not ours.
    static bool offered(const QString& published, const QString& running);
    // The stamp of a version file: UTF-8 without a leading byte-order mark, trimmed.
    static QString version_text(const QByteArray& body);
    // The web build's reload past every service worker and cache.
    static void hard_reload(PageHost& host);

    // One update check (the timers and the regained focus call it).
    void check();
    // Places the panel along the top of its window.
    void fit();

    // What the banner offers: "" (web), "apk", "contenu", "telechargement", "pret", "erreur".
    const QString& mode() const { return _mode; }
    bool active() const { return _active; }
    bool android() const { return _android; }
    double snoozed_until() const { return _snoozed_until; }
    // The application's package and its version file on the game's web site.
    QString apk_url() const { return _site + QLatin1String(APK_PATH); }
    TextLabel* title_label() const { return _title; }
    TextLabel* text_label() const { return _text; }
    Button* action_button() const { return _action; }
    Button* later_button() const { return _later; }
    // Closes the game once a pack is ready (QCoreApplication::quit unless a test sets another).
    void set_quit(std::function<void()> quit) { _quit = std::move(quit); }

  private:
    void _start();
    void _frame(double dt);
    void _set_mode(const QString& mode);
    void _show();
    void _snooze();
    void _on_action();
    void _on_pack_state(const QString& state);
    void _ask_page();
    void _read_page();
    void _check_version_file();
    void _on_version_answer();
    double _now() const;

    PageHost& _host;
    BuildDescriptor _build;
    QString _site;
    bool _active = false;
    bool _android = false;
    QPointer<ContentPack> _pack;
    QString _mode;
    double _snoozed_until = 0.0;
    std::function<void()> _quit;

    // Seconds of the frame clock since the start, and when the next checks fall due.
    Ticker* _ticker = nullptr;
    double _elapsed = 0.0;
    double _first_due = FIRST_CHECK;
    bool _first_done = false;
    double _periodic_due = CHECK_EVERY;
    std::vector<double> _page_reads_due;

    QNetworkAccessManager* _net = nullptr;
    QNetworkReply* _version_reply = nullptr;

    QWidget* _panel = nullptr;
    TextLabel* _title = nullptr;
    TextLabel* _text = nullptr;
    Button* _later = nullptr;
    Button* _action = nullptr;
};

}  // namespace ardanel
