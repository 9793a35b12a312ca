/*
 * Mounts a stored content pack at construction and fetches a newer one for the next start. On disk
 * a manifest names the pack, and a guard file exists from just before mounting until tick() finds
 * that the start has lasted. check() fetches the site's manifest and sets the state; download()
 * runs only from "disponible" or "erreur", streams into a .part file, verifies it, renames it and
 * writes the stored manifest last. The state string gates these calls, and network replies drive
 * the steps between them.
 */
#include "state/content_pack.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QResource>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/clock.h"
#include "core/packaged_files.h"
#include "net/api.h"
#include "net/user_folder.h"

namespace ardanel {

namespace {

const QString MANIFEST_FILE = QStringLiteral("contenu.json");
const QString GUARD_FILE = QStringLiteral("demarrage");
const QString PACK_PREFIX = QStringLiteral("contenu_");
const QString PACK_SUFFIX = QStringLiteral(".pck");
const QString PART_SUFFIX = QStringLiteral(".part");
// Where the mounted pack appears among the application's resources.
const QString MOUNT_ROOT = QStringLiteral("/ardanel_contenu");

// The object constructed last; an older one's destructor leaves it alone.
ContentPack* g_instance = nullptr;

// The longest manifest read, from the site or from the folder.
constexpr qint64 MANIFEST_MAX_BYTES = 64 * 1024;

QString _text(const Record& rec, std::string_view key) {
    return QString::fromStdString(get_string(rec, key));
}

QString _pack_name(const QString& build) {
    return PACK_PREFIX + build + PACK_SUFFIX;
}

// The pack replaces data and pictures only.
std::optional<std::string> _read_from_pack(std::string_view relative_path) {
    const QString rel = QString::fromUtf8(relative_path.data(), qsizetype(relative_path.size()));
    if (!rel.startsWith(QLatin1String("data/")) && !rel.startsWith(QLatin1String("assets/"))) {
        return std::nullopt;
    }
    if (!PackagedFiles::pack_may_replace(relative_path)) return std::nullopt;
    // "data/x.json" becomes ":/ardanel_contenu/data/x.json", the leading colon being Qt's mark for
    // a resource path.
    const QString path = QLatin1Char(':') + MOUNT_ROOT + QLatin1Char('/') + rel;
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString _sha256_of_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    // Lowercase hex, and an empty string on failure. The comparison is exact, so the manifest's
    // digest must be lowercase too.
    return QString::fromLatin1(hash.result().toHex());
}

// A reply counts only as a complete 200 answer.
bool _answered_200(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() == 200 && reply->error() == QNetworkReply::NoError;
}

}  // namespace

ContentPack::ContentPack(ContentPackLimits limits, QObject* parent)
    : QObject(parent), _limits(limits) {
    setObjectName(QStringLiteral("ContentPack"));
    g_instance = this;
    const QString folder = qEnvironmentVariable("ARDANEL_CONTENU");
    const QString base = qEnvironmentVariable("ARDANEL_CONTENU_URL");
#ifdef Q_OS_ANDROID
    _enabled = true;
#else
    // Android always uses packs; elsewhere they stay off unless ARDANEL_CONTENU names a folder.
    _enabled = !folder.isEmpty();
#endif
    if (!folder.isEmpty()) {
        _folder = QDir(folder).absolutePath();
    } else if (_enabled) {
        _folder = QString::fromStdString(UserFolder::file("contenu"));
    }
    _base = base.isEmpty() ? QString::fromLatin1(SITE) : base;
    if (_enabled) _mount();
}

ContentPack::~ContentPack() {
    for (QNetworkReply* reply :
         {std::exchange(_manifest_reply, nullptr), std::exchange(_download_reply, nullptr)}) {
        if (!reply) continue;
        // abort() can emit finished, which would run a handler on an object being destroyed, so
        // the signals are cut first.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
    }
    _part.close();
    if (!_mounted_file.isEmpty()) {
        // Reads must stop going to the pack before its resource is unregistered.
        PackagedFiles::clear_override();
        QResource::unregisterResource(_mounted_file, MOUNT_ROOT);
    }
    if (g_instance == this) g_instance = nullptr;
}

ContentPack* ContentPack::instance() {
    return g_instance;
}

bool ContentPack::newer(const QString& a, const QString& b) {
    const QString dev = QStringLiteral("dev");
    if (a.isEmpty() || a == dev) return false;
    if (b.isEmpty() || b == dev) return true;
    // Plain text order suffices because the stamps have a fixed width: "20261103-080000" is newer
    // than "20261102-154129". A "dev" or empty b has already lost to any real stamp.
    return QString::compare(a, b, Qt::CaseSensitive) > 0;
}

bool ContentPack::safe_build(const QString& build) {
    // Single dots are allowed characters, so the double dot needs its own test: "1.0.2" passes and
    // "1.0..2" does not.
    if (build.isEmpty() || build.size() > 40 || build.contains(QLatin1String(".."))) return false;
    return std::all_of(build.begin(), build.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
               u == '.' || u == '_' || u == '-';
    });
}

QString ContentPack::current_build() const {
    return _loaded_build.isEmpty() ? QString::fromLatin1(APK_BUILD) : _loaded_build;
}

QString ContentPack::_path(const QString& name) const {
    return QDir(_folder).filePath(name);
}

void ContentPack::_mount() {
    if (!QDir().mkpath(_folder)) return;
    Record stored = Record::object();
    {
        QFile file(_path(MANIFEST_FILE));
        if (file.open(QIODevice::ReadOnly)) {
            // Reads one byte past the limit, so that an overlong file exceeds the bound given to
            // parse_json() instead of being cut to fit.
            Record rec =
                parse_json(file.read(MANIFEST_MAX_BYTES + 1).toStdString(),
                           {.bytes = static_cast<size_t>(MANIFEST_MAX_BYTES)});
            if (rec.is_object()) stored = std::move(rec);
        }
    }
    const QString file = _text(stored, "file");
    // Nothing is stored, so leftover packs and partial downloads are cleared; this is no discard
    // and sets no reason.
    if (file.isEmpty()) {
        _remove_packs();
        return;
    }
    const QString build = _text(stored, "build");
    const QString pack_path = _path(file);
    // The first test that fails gives the reason, and any reason makes _forget() delete the pack.
    // "ancien" also covers an application update whose own stamp has caught up with the stored
    // pack.
    if (_text(stored, "signature") != QLatin1String(SIGNATURE)) {
        _discarded = QStringLiteral("signature");
    } else if (!newer(build, QString::fromLatin1(APK_BUILD))) {
        _discarded = QStringLiteral("ancien");
    } else if (QFileInfo::exists(_path(GUARD_FILE))) {
        // The guard still exists when the last start with the pack ended before tick() removed it.
        _discarded = QStringLiteral("plantage");
    } else if (!safe_build(build) || file != _pack_name(build) || !QFileInfo(pack_path).isFile()) {
        // Only a pack stored under its own build's name is ever looked at.
        _discarded = QStringLiteral("absent");
    }
    if (!_discarded.isEmpty()) {
        _forget();
        return;
    }
    // Without its guard a pack that crashes the game would do so at every start.
    if (!_write_guard(build)) return;
    if (!QResource::registerResource(pack_path, MOUNT_ROOT)) {
        _discarded = QStringLiteral("illisible");
        _forget();
        return;
    }
    // Set only after a successful registration, since the destructor unregisters whatever is named
    // here.
    _mounted_file = pack_path;
    _loaded_build = build;
    PackagedFiles::set_override(&_read_from_pack);
    _remove_packs(file);
    _guard_pending = true;
    _mounted_at_ms = app_clock().monotonic_msec();
    _guard_timer = new QTimer(this);
    _guard_timer->setSingleShot(true);
    connect(_guard_timer, &QTimer::timeout, this, &ContentPack::tick);
    _arm_guard_timer();
}

// A crash or a close before this leaves the guard, and the next start refuses the pack.
void ContentPack::tick() {
    if (!_guard_pending) return;
    // Mounted at 1000 ms, the guard goes at 9000 ms; a call at 5000 ms only sets the timer again
    // for the remaining 4000.
    if (app_clock().monotonic_msec() - _mounted_at_ms < int64_t(SAFE_AFTER * 1000.0)) {
        _arm_guard_timer();
        return;
    }
    _guard_pending = false;
    _guard_timer->stop();
    QFile::remove(_path(GUARD_FILE));
}

void ContentPack::_arm_guard_timer() {
    const int64_t left =
        _mounted_at_ms + int64_t(SAFE_AFTER * 1000.0) - app_clock().monotonic_msec();
    // A clock that stands still (a test's) is looked at again at the same pace.
    _guard_timer->start(int(std::clamp<int64_t>(left, 10, int64_t(SAFE_AFTER * 1000.0))));
}

void ContentPack::_forget() {
    // The manifest goes first: without it, the next _mount() clears any leftover packs by itself.
    QFile::remove(_path(MANIFEST_FILE));
    QFile::remove(_path(GUARD_FILE));
    _remove_packs();
}

// Removes the stored packs and broken-off downloads, and nothing else of the folder.
void ContentPack::_remove_packs(const QString& keep) {
    const QDir dir(_folder);
    const QStringList names =
        dir.entryList({PACK_PREFIX + QLatin1Char('*') + PACK_SUFFIX,
                       PACK_PREFIX + QLatin1Char('*') + PART_SUFFIX},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names) {
        // With the default empty keep no name matches, so every listed file goes.
        if (name != keep) QFile::remove(dir.filePath(name));
    }
}

bool ContentPack::_write_guard(const QString& build) {
    QFile guard(_path(GUARD_FILE));
    if (!guard.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray text = build.toUtf8();
    const bool written = guard.write(text) == text.size() && guard.flush();
    guard.close();
    // _mount() looks only at whether the guard exists, not at its text, so a half-written one has
    // to go or the next start would take it for a crash.
    if (!written) guard.remove();
    return written;
}

QNetworkAccessManager* ContentPack::_network() {
    if (!_net) _net = new QNetworkAccessManager(this);
    return _net;
}

void ContentPack::_set_state(const QString& state) {
    // Emits even when the state stays the same.
    _state = state;
    Q_EMIT state_changed(_state);
}

void ContentPack::check() {
    // A finished or running download blocks new checks; "absent", "apk" and "erreur" do not.
    if (!_enabled || _state == QLatin1String("telechargement") || _state == QLatin1String("pret")) {
        return;
    }
    if (_manifest_reply) return;
    // The changing time in the query keeps a cached manifest from being served again.
    const QUrl url(_base + QStringLiteral("/contenu.json?t=%1").arg(app_clock().unix_seconds()));
    if (!Api::address_allowed(url.toString().toStdString())) {
        _set_state(QStringLiteral("absent"));
        return;
    }
    // A manifest is a few lines: a longer answer is broken off and reads as no offer.
    _manifest_reply =
        get_small_file(*_network(), url, _limits.manifest_timeout_ms, MANIFEST_MAX_BYTES);
    connect(_manifest_reply, &QNetworkReply::finished, this, &ContentPack::_on_manifest_finished);
}

void ContentPack::_on_manifest_finished() {
    // Emptying the member lets check() start another request; the reply itself is deleted later
    // because its own signal is still being handled.
    QNetworkReply* reply = std::exchange(_manifest_reply, nullptr);
    if (!reply) return;
    reply->deleteLater();
    // An answer that arrives once a download has begun leaves the offer being fetched alone.
    if (_state == QLatin1String("telechargement") || _state == QLatin1String("pret")) return;
    if (!_answered_200(reply)) {
        _set_state(QStringLiteral("absent"));
        return;
    }
    Record manifest =
        parse_json(reply->read(MANIFEST_MAX_BYTES + 1).toStdString(),
                           {.bytes = static_cast<size_t>(MANIFEST_MAX_BYTES)});
    if (!manifest.is_object() || !safe_build(_text(manifest, "build"))) {
        _set_state(QStringLiteral("absent"));
        return;
    }
    normalize_numbers(manifest);
    _offer = std::move(manifest);
    const QString build = _text(_offer, "build");
    // Compared with the mounted pack if there is one, so that pack isn't offered again. An empty
    // state means nothing newer, "apk" a newer pack with a different marker, and "disponible" one
    // that download() accepts.
    if (!newer(build, current_build())) {
        _set_state(QString());
    } else if (_text(_offer, "signature") != QLatin1String(SIGNATURE)) {
        _set_state(QStringLiteral("apk"));
    } else {
        _set_state(QStringLiteral("disponible"));
    }
}

int ContentPack::offer_mb() const {
    const double mb = std::round(get_double(_offer, "size", 0.0) / 1048576.0);
    // 5242880 bytes give 5, while 300000 round to 0 and are raised to 1. The clamp comes before
    // the cast, so a huge size can't overflow the int.
    return int(std::clamp(mb, 1.0, double(INT_MAX)));
}

void ContentPack::download() {
    // "erreur" is accepted so that a failed download can be tried again with the same offer.
    if (!_enabled || (_state != QLatin1String("disponible") && _state != QLatin1String("erreur"))) {
        return;
    }
    _download_build = _text(_offer, "build");
    _download_sha256 = _text(_offer, "sha256");
    // A retry must not inherit the counts or the failure flag of the attempt before it.
    _received = 0;
    _announced = 0;
    _download_failed = false;
    const QUrl url(_base + QStringLiteral("/contenu.pck?v=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(_download_build)));
    if (!safe_build(_download_build) || !Api::address_allowed(url.toString().toStdString())) {
        _set_state(QStringLiteral("erreur"));
        return;
    }
    // The .part name keeps an unfinished file from passing for a pack, and opening it truncates
    // what an earlier attempt left.
    _part.setFileName(_path(PACK_PREFIX + _download_build + PART_SUFFIX));
    if (!_part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        _set_state(QStringLiteral("erreur"));
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(_limits.download_idle_ms);
    _download_reply = _network()->get(request);
    connect(_download_reply, &QNetworkReply::metaDataChanged, this,
            &ContentPack::_on_download_headers);
    connect(_download_reply, &QNetworkReply::readyRead, this, &ContentPack::_on_download_data);
    connect(_download_reply, &QNetworkReply::finished, this, &ContentPack::_on_download_finished);
    _set_state(QStringLiteral("telechargement"));
}

void ContentPack::_on_download_headers() {
    if (!_download_reply) return;
    const QVariant length = _download_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) _announced = std::max<qint64>(0, length.toLongLong());
    // Refuses an oversized pack on its announced length, before its body is stored. The length may
    // be missing, so _on_download_data() counts the real bytes as well.
    if (_announced > _limits.download_max_bytes) _end_download_with_error();
}

void ContentPack::_on_download_data() {
    if (!_download_reply) return;
    const QByteArray bytes = _download_reply->readAll();
    // Counted before writing, so the block that crosses the limit is not written.
    _received += bytes.size();
    if (_received > _limits.download_max_bytes || _part.write(bytes) != bytes.size()) {
        _end_download_with_error();
    }
}

// Breaks the transfer off; its end then reports the failure.
void ContentPack::_end_download_with_error() {
    // The flag is set before abort() because _on_download_finished() can run inside that call and
    // clear _download_reply. Callers must not touch the reply afterwards.
    _download_failed = true;
    _download_reply->abort();
}

void ContentPack::_on_download_finished() {
    QNetworkReply* reply = std::exchange(_download_reply, nullptr);
    if (!reply) return;
    reply->deleteLater();
    bool ok = !_download_failed && _answered_200(reply);
    if (ok) {
        // Takes the bytes that readyRead has not handed over, under the same size limit. The flush
        // brings out a failed write before the file is closed.
        const QByteArray rest = reply->readAll();
        _received += rest.size();
        ok = _received <= _limits.download_max_bytes && _part.write(rest) == rest.size() &&
             _part.flush();
    }
    const QString part_path = _part.fileName();
    _part.close();
    // Hashes the closed file as stored on disk. An empty expected digest is refused, as it would
    // equal the empty result of an unreadable file.
    ok = ok && _sha256_of_file(part_path) == _download_sha256 && !_download_sha256.isEmpty();
    const QString pack_file = _pack_name(_download_build);
    const QString pack_path = _path(pack_file);
    // QFile::rename() does not overwrite, so the old file has to be removed first.
    if (ok) {
        // A pack of the same build left by an earlier attempt gives way to the verified one.
        QFile::remove(pack_path);
        ok = QFile::rename(part_path, pack_path);
    }
    if (!ok) {
        QFile::remove(part_path);
        _set_state(QStringLiteral("erreur"));
        return;
    }
    // Written only once the pack has its final name, so a stop before this point leaves the former
    // manifest in force.
    Record stored = Record::object();
    stored["build"] = _download_build.toStdString();
    stored["signature"] = SIGNATURE;
    stored["file"] = pack_file.toStdString();
    stored["sha256"] = _download_sha256.toStdString();
    // QSaveFile replaces the old manifest only on commit(). If that fails, no manifest names the
    // new pack, and _remove_packs() clears it at a later start.
    QSaveFile manifest(_path(MANIFEST_FILE));
    const QByteArray text = QByteArray::fromStdString(dump_json(stored));
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(text) != text.size() ||
        !manifest.commit()) {
        _set_state(QStringLiteral("erreur"));
        return;
    }
    // A guard left from an earlier pack would make the next start discard this one as "plantage".
    QFile::remove(_path(GUARD_FILE));
    _set_state(QStringLiteral("pret"));
}

double ContentPack::progress() const {
    if (_state != QLatin1String("telechargement")) {
        return _state == QLatin1String("pret") ? 1.0 : 0.0;
    }
    const double size = std::max(0.0, get_double(_offer, "size", 0.0));
    // Takes the larger of the announced and offered sizes: 1000000 bytes received of an offered
    // 4000000, with no announced length, give 0.25. The 1.0 prevents a division by zero.
    const double total = std::max({1.0, double(_announced), size});
    return std::clamp(double(_received) / total, 0.0, 1.0);
}

}  // namespace ardanel
