#pragma once
// The administrators' dashboard "Tableau de bord": the server's statistics (accounts, activity by
// day, players coming back, the story, the current event, devices, the server's health) and the
// temporary password of a player who can no longer log in. Created at each press of its menu
// entry and freed once hidden.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "core/record.h"
#include "dialogs/overlay_frames.h"

class QGridLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class Button;
class PlayerData;
class Ticker;
class TextLabel;

// The activity chart: one column of equal width per day, in the order given, with the day's
// active count, two bars (active players, new accounts) and the day. The texts of a column are
// drawn only when they fit its width, so a long list still lays out.
class DayChart : public QWidget {
    Q_OBJECT
  public:
    struct Day {
        int64_t active = 0;
        int64_t fresh = 0;
        QString label;  // "dd.mm"
    };
    DayChart(std::vector<Day> days, QColor active_color, QWidget* parent = nullptr);

    int64_t top() const { return _top; }
    int count() const { return int(_days.size()); }
    // The bar of a day (fresh: the new accounts') in widget coordinates; empty at 0.
    QRectF bar_rect(int i, bool fresh) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRectF _area() const;
    std::vector<Day> _days;
    QColor _active_color;
    int64_t _top = 1;
};

// The one place a temporary password lives: shown once, copied to the clipboard on request, and
// taken off the clipboard again after a while or when the box goes (unless something else was
// copied since).
class PasswordBox : public QWidget {
    Q_OBJECT
  public:
    static constexpr double CLIPBOARD_SECONDS = 60.0;
    PasswordBox(const QString& username, QString password, QWidget* parent = nullptr);
    ~PasswordBox() override;

    // Puts the password on the clipboard (never the X11 selection) for CLIPBOARD_SECONDS.
    void copy();
    // Empties the clipboard when it still holds this password.
    void forget_clipboard();
    Button* copy_button() const { return _copy; }

  private:
    QString _password;
    bool _on_clipboard = false;
    double _since_copy = 0.0;
    Ticker* _ticker = nullptr;
    Button* _copy = nullptr;
};

class AdminDashboard : public OverlayPopup {
    Q_OBJECT
  public:
    static constexpr int BAR_DAYS = 150;
    static inline const QColor COL_NEW = QColor(0xe9, 0xc9, 0x82);
    static constexpr int WIDE = 700;
    static constexpr const char* NEW_PASSWORD = "Nouveau mot de passe provisoire";

    explicit AdminDashboard(PlayerData& player, QWidget* parent = nullptr);

    // Shows the dashboard and loads the report.
    void open() override;

    // The status line and every section from a report, the password tool empty.
    void show_report(const Record& report);

    // What tests read and press.
    bool busy() const { return _busy; }
    const QString& confirm_for() const { return _confirm_for; }
    TextLabel* status_line() const { return _status; }
    QWidget* list() const { return _list; }
    QLineEdit* pseudo_field() const { return _pseudo; }
    Button* password_button() const { return _password_button; }
    PasswordBox* password_box() const { return _box; }
    DayChart* chart() const { return _chart; }
    Button* refresh_button() const { return _refresh_button; }
    int summary_columns() const { return _summary_columns; }
    QScrollArea* scroll() const { return _scroll; }
    // Every text of the list, in creation order.
    QStringList texts() const;

    // The report's texts as shown: a day key as dd.mm.yyyy, a chapter's name before " · ".
    static QString date_text(const QString& day);
    static QString chapter_text(const QString& name);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QCoro::Task<void> _refresh();
    void _set_busy(bool busy);
    QCoro::Task<void> _ask_password();
    void _press_password();
    // Shows a password answer (when the dashboard still shows its tool), then overwrites the
    // answer's copy of the password.
    void _show_password(Record& answer, const QString& pseudo, bool shown);
    static void _wipe(Record& answer);
    void _show_confirm();
    void _build(const Record& report);
    void _summary(const Record& report);
    void _password_tool();
    void _activity(const Record& report);
    void _retention(const Record& report);
    void _story(const Record& report);
    void _event(const Record& event);
    void _devices(const Record& report);
    void _server(const Record& report);
    void _lay_summary();
    void _fit();

    PlayerData& _player;
    bool _busy = false;
    QString _confirm_for;
    TextLabel* _status = nullptr;
    Button* _refresh_button = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _rows = nullptr;
    QGridLayout* _summary_grid = nullptr;
    std::vector<QWidget*> _tiles;
    int _summary_columns = 4;
    QLineEdit* _pseudo = nullptr;
    Button* _password_button = nullptr;
    QVBoxLayout* _result_slot = nullptr;
    QPointer<PasswordBox> _box;
    DayChart* _chart = nullptr;
};

// Makes the menu's "Tableau de bord" entry create this dashboard, over the run's player state.
void install_admin_dashboard();

}  // namespace ardanel
