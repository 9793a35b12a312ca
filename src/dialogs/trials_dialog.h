#pragma once
// The full page "Épreuves du Voile": the week's boss at three difficulties won in order, the
// player's progress, a fight button per difficulty and the bosses of the next three weeks. Each
// fight plays on a combat screen of the dialog's own, which then brings the player back here.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <string>

#include "core/record.h"
#include "ui/shell_services.h"

class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class Button;
class ColorRect;
class CombatScreen;
class PlayerData;
class StageData;

class TrialsDialog : public Overlay {
    Q_OBJECT
  public:
    static inline const QString BACK = QStringLiteral("Retour aux épreuves");
    static inline const QString LOAD_FAILED =
        QStringLiteral("Chargement impossible. Ferme et réessaie.");
    static inline const QString LOCKED =
        QStringLiteral("Termine le chapitre 1 pour débloquer les épreuves.");

    explicit TrialsDialog(PlayerData& player, QWidget* parent = nullptr);

    // Shows the page as it was last drawn, then draws it anew from the week's status.
    void open() override;

    // The page's texts, pure.
    // The enemy level of a difficulty (1 to 3): 0 when "levels" is not a list or is too short.
    static int64_t level_of(const Record& status, int tier);
    // The trials title's name: the record's "name", the text itself, else the catalogue's.
    static QString title_of(const Record& status);
    // The power the week's boss of that difficulty asks; none when the week gives no unit.
    static std::optional<int64_t> required_power(const std::string& week, int tier,
                                                 const StageData& stages);
    // "2026-10-12 : <boss>" for the week weeks_on weeks after; none when the week is no date.
    static std::optional<QString> preview_line(const std::string& week, int weeks_on);
    // The outcome under a fight's result; page_best stands in for an answer without "trials".
    static QString outcome_text(const Record& answer, int64_t page_best);

    // What tests read.
    bool busy() const { return _busy; }
    const Record& status() const { return _status; }
    CombatScreen* combat() const { return _combat; }
    QWidget* list() const { return _list; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QCoro::Task<void> _reload();
    void _draw();
    QCoro::Task<void> _fight(int tier);
    void _close();

    PlayerData& _player;
    Record _status = Record::object();
    bool _busy = false;
    ColorRect* _backdrop = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    CombatScreen* _combat = nullptr;
};

void install_trials_dialog();

}  // namespace ardanel
