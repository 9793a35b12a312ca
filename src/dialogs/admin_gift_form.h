#pragma once
// The administrator's gift form "Envoyer un cadeau": tickets, gems, gold and experience potions,
// with a message, to one player by pseudo or to every player at once.

#include <QCoro/QCoroTask>
#include <QWidget>
#include <array>

#include "core/record.h"

class QCheckBox;
class QLineEdit;

namespace ardanel {

class Button;
class PlayerData;
class StylePanel;

class AdminGiftForm : public QWidget {
    Q_OBJECT
  public:
    struct Field {
        const char* key;
        const char* label;
    };
    static constexpr std::array<Field, 4> FIELDS{{{"tickets", "Tickets"},
                                                  {"gems", "Gemmes"},
                                                  {"gold", "Or"},
                                                  {"potions", "Potions d'XP"}}};
    static constexpr const char* SEND = "Envoyer";
    static constexpr const char* SENDING = "Envoi…";
    static constexpr const char* NO_TARGET = "Indique un pseudo, ou coche « Tous les joueurs ».";
    static constexpr const char* STAR_TYPED = "Pour tous les joueurs, coche « Tous les joueurs ».";
    // The server's word for every player.
    static constexpr const char* EVERYONE = "*";

    explicit AdminGiftForm(PlayerData& player, QWidget* parent = nullptr);

    // Enables the send button and shows the form; what was typed stays.
    void open();

    // The whole number of a field's digits, in order; 0 without any.
    static int64_t amount(const QString& text);

    // What tests read and type into.
    QLineEdit* target() const { return _target; }
    QCheckBox* everyone() const { return _everyone; }
    QLineEdit* amount_field(int i) const { return _amounts[size_t(i)]; }
    QLineEdit* message() const { return _message; }
    Button* send_button() const { return _send; }
    Button* close_button() const { return _close; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QCoro::Task<void> _send_gift();

    PlayerData& _player;
    QLineEdit* _target = nullptr;
    QCheckBox* _everyone = nullptr;
    std::array<QLineEdit*, 4> _amounts{};
    QLineEdit* _message = nullptr;
    Button* _send = nullptr;
    Button* _close = nullptr;
};

}  // namespace ardanel
