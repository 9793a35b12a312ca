#pragma once
// The arena meta pop-up "Méta de l'Arène": the week's rule, the best players' defences, the
// heroes most picked at the top and each hero's recent win rate, as the server counts them;
// fetched at each opening. It needs the server.

#include <QCoro/QCoroTask>

#include "core/record.h"
#include "dialogs/overlay_frames.h"

class QScrollArea;

namespace ardanel {

class PlayerData;

class MetaDialog : public OverlayPopup {
    Q_OBJECT
  public:
    static constexpr int POPULAR_SHOWN = 8;

    explicit MetaDialog(PlayerData& player, QWidget* parent = nullptr);
    void open() override;
    // Rebuilds the content from a report.
    void show_data(const Record& report);

    // What tests read.
    bool busy() const { return _busy; }
    TextLabel* status() const { return _status; }
    QWidget* content() const { return _content; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QCoro::Task<void> _load();
    void _fit();
    QWidget* _chip(const std::string& hero_id);
    QWidget* _section(const QString& title, QVBoxLayout*& inside);

    PlayerData& _player;
    bool _busy = false;
    TextLabel* _status = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _content = nullptr;
};

void install_meta_dialog();

}  // namespace ardanel
