#pragma once
// The idle chest button of the town: the chest picture, a fill rail, the time gathered, a gold
// frame and a gentle pulse when full, and a red dot when something is worth collecting. It is
// drawn in code from the player's idle status; its first press makes the idle chest dialog over
// its host and every press opens it.

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QString>

#include "core/record.h"

namespace ardanel {

class AfkDialog;
class PlayerData;
class Ticker;

// What the button shows of an idle status. A missing or mistyped field reads false, 0, 1 (for
// "cap") and 0; a cap of 0 is full.
struct ChestLook {
    bool unlocked = false;
    bool full = false;
    // The red dot: unlocked, and an hour gathered or a quick harvest left today.
    bool attention = false;
    // The rail's filled share, 0 to 1 (empty while locked or with nothing gathered).
    double fill = 0.0;
    // "Fermé", "Plein !" or the time gathered ("59 min", "1 h", "1 h 05").
    QString text;
    // The text (and the frame and the fill) in gold: the chest is full.
    bool gold = false;
};
ChestLook chest_look(const Record& status);

class AfkChest : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int MIN_WIDTH = 112;
    static constexpr int MIN_HEIGHT = 132;
    // Radians a second of the full chest's swell.
    static constexpr double PULSE_SPEED = 2.4;
    // Seconds between two refreshes while the button is shown.
    static constexpr double REFRESH_SECONDS = 30.0;
    static constexpr const char* TOOLTIP = "Coffre de veille";
    static constexpr const char* CLOSED_ART = "icon_coffre";
    static constexpr const char* FULL_ART = "icon_coffre_plein";

    explicit AfkChest(PlayerData& player, QWidget* parent = nullptr);

    // Reads the status anew and redraws. The button calls it itself when it is shown, on every
    // change of the player state while it is shown, and every 30 s while it is shown.
    void refresh();
    bool is_full() const { return _look.full; }
    bool needs_attention() const { return _look.attention; }

    // The widget the idle chest dialog is made over (its whole area), at the first press; the
    // button's parent when none is set.
    void set_dialog_host(QWidget* host) { _host = host; }

    // What tests read.
    const Record& status() const { return _status; }
    const ChestLook& look() const { return _look; }
    double pulse_phase() const { return _phase; }
    AfkDialog* dialog() const;
    int refreshes() const { return _refreshes; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void _open_dialog();
    void _update_pulse();

    PlayerData& _player;
    Record _status = Record::object();
    ChestLook _look;
    double _phase = 0.0;
    double _since_refresh = 0.0;
    int _refreshes = 0;
    bool _entered = false;
    QImage _closed;
    QImage _full;
    Ticker* _pulse = nullptr;
    Ticker* _clock = nullptr;
    QPointer<QWidget> _host;
    QPointer<AfkDialog> _dialog;
};

}  // namespace ardanel
