#pragma once
// The account security form: one drawn form in five modes ("email", "forgot", "recover",
// "code", "password"), each sent straight to its own route of the game server.

#include <QCoro/QCoroTask>
#include <QString>

#include "core/record.h"
#include "ui/shell_services.h"

namespace ardanel {

class Api;
class PlayerData;

class AccountSecurity : public RecoveryForm {
    Q_OBJECT
  public:
    static constexpr const char* CHECKING = "Vérification…";
    static constexpr const char* MISMATCH = "Les deux mots de passe doivent correspondre.";
    static constexpr const char* NO_CODE = "Le serveur n'a pas renvoyé de code. Réessaie.";
    static constexpr const char* LINK_SENT = "Si l'adresse est valable, un lien vient d'être envoyé.";
    static constexpr const char* PASSWORD_SAVED = "Mot de passe enregistré. Reconnecte-toi.";

    AccountSecurity(PlayerData& player, Api& api, QWidget* parent = nullptr);

    // Builds the mode's form from empty inputs (the account's address prefilled in "email")
    // and shows it, replacing a form left open.
    void open_mode(const QString& mode) override;
    bool busy() const { return _busy; }

  private:
    QCoro::Task<void> _send(Record values);
    void _check_mail(const Record& answer);

    PlayerData& _player;
    Api& _api;
    bool _busy = false;
};

// Makes the login panel's recovery form an account security form of the run's player state.
void install_account_security();

}  // namespace ardanel
