#pragma once
// Api: the one HTTP link to the game server, with the server address and the stored session.

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>
#include <optional>
#include <string>

#include "core/record.h"

namespace ardanel {

// What one server call answers.
struct ApiResult {
    bool ok = false;
    int code = 0;                    // the HTTP status, 0 when no answer came
    Record data = Record::object();  // the answer's object, numbers as parsed
    std::string error;               // the message for the player, empty on success

    // {"ok", "code", "data", "error"}
    Record to_record() const;
};

class Api : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* SERVER_CONFIG = "data/server.json";
    static constexpr const char* SESSION_PATH = "session.json";
    static constexpr double TIMEOUT = 15.0;
    // An answer body longer than this is broken off and counts as no answer.
    static constexpr qint64 MAX_ANSWER_BYTES = 16LL * 1024 * 1024;

    static constexpr const char* ERROR_NOT_STARTED = "Impossible de contacter le serveur.";
    static constexpr const char* ERROR_NO_ANSWER = "Serveur injoignable. Vérifie ta connexion.";
    static constexpr const char* ERROR_STATUS = "Erreur du serveur (%d).";
    static constexpr const char* ERROR_REFUSED = "Requête refusée par le serveur.";

    // Reads the server address and the stored session.
    explicit Api(QObject* parent = nullptr);
    ~Api() override;

    // The run's link (the first one created that still lives).
    static Api* instance();

    bool enabled() const { return !_base_url.empty(); }
    bool has_session() const { return !_token.empty(); }
    const std::string& base_url() const { return _base_url; }
    const std::string& token() const { return _token; }

    void save_session(const std::string& new_token);
    void clear_session();

    // One request: "GET" sends a GET, any other method a POST; path is appended to the
    // address as it is. Never throws.
    QCoro::Task<ApiResult> call_api(std::string method, std::string path,
                                    std::optional<Record> body = std::nullopt);

    // The limit of a whole request, in milliseconds (tests make it short).
    void set_timeout_ms(int ms) { _timeout_ms = ms; }
    int timeout_ms() const { return _timeout_ms; }

    // The address as the address file gives it: white space around it and one trailing
    // slash removed.
    static std::string clean_address(const std::string& url);
    // Plain http is for the machine itself; anything else must be https.
    static bool address_allowed(const std::string& url);
    static std::string session_path();

  private:
    QCoro::Task<ApiResult> _send(std::string method, std::string path, std::optional<Record> body);

    std::string _base_url;
    std::string _token;
    int _timeout_ms = static_cast<int>(TIMEOUT * 1000);
    QNetworkAccessManager _network;
};

// A GET of a small file of the web site: the whole request is broken off after timeout_ms,
// silence or not, and so is an answer that grows past max_bytes. The reply is the caller's.
QNetworkReply* get_small_file(QNetworkAccessManager& net, const QUrl& url, int timeout_ms,
                              qint64 max_bytes);

}  // namespace ardanel
