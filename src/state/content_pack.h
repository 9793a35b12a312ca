#pragma once
// ContentPack: new data and pictures taken from the game's web site without a new installation.
// A pack is a Qt binary resource file (data and pictures only, never code); the stored pack is
// mounted over the packaged files while the object is created, a crash guard refuses a pack whose
// last start did not last, and a newer pack is checked, downloaded and verified for the next start.

#include <QFile>
#include <QObject>
#include <QString>
#include <cstdint>

#include "core/record.h"
#include "state/build_info.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace ardanel {

// Bounds of the web site's requests; tests shorten them.
struct ContentPackLimits {
    int manifest_timeout_ms = 15000;                  // the whole manifest request
    int download_idle_ms = 60000;                     // a download silent this long fails
    qint64 download_max_bytes = 512LL * 1024 * 1024;  // a larger pack fails
};

class ContentPack : public QObject {
    Q_OBJECT

  public:
    // The marker of the packs made for this application.
    static constexpr const char* SIGNATURE = "7c41e9a05d3b28f6e1a4";
    // The stamp of the content packaged in the application itself.
    static constexpr const char* APK_BUILD = BuildInfo::BUILD;
    // The game's web site, which serves "/contenu.json" and "/contenu.pck".
    static constexpr const char* SITE = "https://ardanel.example";
    // The address players write to, quoted where the game asks for it.
    static constexpr const char* CONTACT = "contact@ardanel.example";
    // Seconds after a start with a pack at which the crash guard is removed.
    static constexpr double SAFE_AFTER = 8.0;

    // Reads ARDANEL_CONTENU and ARDANEL_CONTENU_URL and mounts the stored pack, if any. The
    // crash guard's delay runs on the application clock.
    explicit ContentPack(ContentPackLimits limits = {}, QObject* parent = nullptr);
    ~ContentPack() override;

    // The live object, found by the update banner; nullptr when none exists.
    static ContentPack* instance();

    // Whether stamp a is newer than stamp b ("dev" and empty stamps are never newer).
    static bool newer(const QString& a, const QString& b);
    // A pack build usable inside a file name: [0-9A-Za-z._-], 1 to 40 characters, no "..".
    static bool safe_build(const QString& build);

    bool enabled() const { return _enabled; }
    const QString& loaded_build() const { return _loaded_build; }
    const QString& discarded() const { return _discarded; }
    const QString& state() const { return _state; }
    const Record& offer() const { return _offer; }
    const QString& folder() const { return _folder; }
    const QString& base_address() const { return _base; }

    // The build of the mounted pack, else the packaged one.
    QString current_build() const;
    // Asks the web site for its manifest; the answer sets the state.
    void check();
    // The offered pack's size in megabytes, at least 1.
    int offer_mb() const;
    // Starts the download of the offered pack.
    void download();
    // The download's progress, 0..1.
    double progress() const;
    // Removes the crash guard once SAFE_AFTER seconds of the application clock have passed since
    // the pack was mounted. Its own timer calls it; a frame clock may call it as well.
    void tick();

  Q_SIGNALS:
    void state_changed(const QString& state);

  private:
    void _mount();
    void _arm_guard_timer();
    void _forget();
    void _remove_packs(const QString& keep = {});
    bool _write_guard(const QString& build);
    QString _path(const QString& name) const;
    QNetworkAccessManager* _network();
    void _set_state(const QString& state);
    void _on_manifest_finished();
    void _on_download_headers();
    void _on_download_data();
    void _on_download_finished();
    void _end_download_with_error();

    ContentPackLimits _limits;
    bool _enabled = false;
    QString _folder;
    QString _base;
    QString _loaded_build;
    QString _mounted_file;
    bool _guard_pending = false;
    int64_t _mounted_at_ms = 0;  // on the application's monotonic clock
    QTimer* _guard_timer = nullptr;
    QString _discarded;
    QString _state;
    Record _offer = Record::object();

    QNetworkAccessManager* _net = nullptr;
    QNetworkReply* _manifest_reply = nullptr;
    QNetworkReply* _download_reply = nullptr;
    QFile _part;
    QString _download_build;
    QString _download_sha256;
    qint64 _received = 0;
    qint64 _announced = 0;
    bool _download_failed = false;
};

}  // namespace ardanel
