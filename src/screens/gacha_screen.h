#pragma once
// The summoning screen ("gacha"): the beginner banner and the two featured banners, the pity
// panel of the selected banner, the two pull buttons with their price, the preview of the
// featured hero, and the result cards of the last pull.

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "core/record.h"
#include "ui/shell_services.h"

class QGridLayout;
class QTextBrowser;
class QLabel;
class QWidget;

namespace ardanel {

class Bar;
class BurstLayer;
class Button;
class PaintedMaterial;
class StylePanel;
class SummonPortal;
class GachaSystem;
class PlayerData;
class PreviewFigure;
class TextLabel;

// The texts of the pity panel for one banner ("beginner" or a catalogue key).
struct PityTexts {
    QString line;       // "Tirages depuis le dernier ★5 : 12 / 70"
    QString hint;       // the muted hint below the bar
    QString guarantee;  // the guarantee line
    bool guarantee_accent = false;
    int value = 0;
    int maximum = 0;
};
PityTexts pity_texts(const GachaSystem& gacha, const QString& banner);

// "Tirer x10\n1 600 gemmes": a ticket price when enough tickets are held, else the gem price.
QString cost_text(int count, qint64 tickets, qint64 gem_cost);

// A rarity as the screen shows it: a number of 3 to 5 (3 when it is not a number).
int shown_rarity(const Record& value);

// The tag of a result card ("NOUVEAU", "Doublon ×2", "+1 éclat", with "\n50/50 perdu").
QString result_tag(const Record& result);

// A result card of a pull: stars, portrait disc, name, element, role and tag. A hero id that
// the catalogue lacks is shown by its text, without portrait.
QWidget* result_card(const Record& result, const Record& heroes_by_id);

// The overlays' rich texts, built from the state at the moment of the press. Catalogue texts
// enter them escaped.
QString rates_text(const QString& featured_name);
// history: newest first; at most HISTORY_MAX entries are shown. The title is set too.
QString history_text(const std::vector<Record>& history, const Record& banners,
                     const Record& heroes_by_id, QString* title);
// heroes: the catalogue in order; awakening: the awakening level of a hero id (-1: not owned).
QString collection_text(const Record& heroes, const std::function<int(const std::string&)>& awakening,
                        QString* title);

class GachaScreen : public HubScreen {
    Q_OBJECT
  public:
    static inline const std::map<QString, QString> BANNER_ART = {
        {QStringLiteral("featured"), QStringLiteral("aube")},
        {QStringLiteral("voile"), QStringLiteral("voile")},
        {QStringLiteral("beginner"), QStringLiteral("debutant")}};
    static constexpr const char* RESET_CONFIRM = "Confirmer : tout réinitialiser ?";
    static constexpr int PREVIEW_SIDE = 210;
    static constexpr double CARD_GAP_SECONDS = 0.09;

    explicit GachaScreen(PlayerData& player, QWidget* parent = nullptr);

    const QString& banner() const { return _banner; }
    bool revealing() const { return _revealing; }
    // The result cards of the last pull, in result order.
    int card_count() const;
    PreviewFigure* preview_figure() const { return _preview_figure; }
    // The text overlay (hidden when closed), its title and its rich text.
    QWidget* overlay() const { return _overlay; }
    QString overlay_title() const;
    QString overlay_text() const;
    SummonPortal* portal() const { return _portal; }
    BurstLayer* bursts() const { return _bursts; }
    bool landscape() const { return _landscape; }

  protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _build();
    void _arrange(bool landscape);
    QWidget* _banner_panel(const QString& key);
    void _refresh();
    void _refresh_pity();
    void _preview_figure_refresh();
    void _set_buttons_enabled();
    void _select_banner(const QString& key);
    void _cancel_reset();
    QCoro::Task<void> _summon(int count);
    QCoro::Task<void> _reset();
    QCoro::Task<void> _test_gems();
    QCoro::Task<void> _reveal(Record results);
    void _pop_in(QWidget* card, int rarity);
    QWidget* _hero_card(const Record& result);
    void _clear_cards();
    void _build_overlay();
    void _open_overlay(const QString& title, const QString& text);
    void _show_rates();
    void _show_history();
    void _show_collection();
    QString _featured_name() const;

    PlayerData& _player;
    QString _banner;
    bool _revealing = false;
    bool _busy = false;       // a reset or test action waits
    bool _reset_armed = false;

    std::map<QString, Button*> _tabs;
    std::map<QString, QWidget*> _panels;
    bool _landscape = true;
    QWidget* _shop_row = nullptr;
    QWidget* _tabs_row = nullptr;
    QWidget* _banner_box = nullptr;
    QWidget* _pity_box = nullptr;
    StylePanel* _results = nullptr;
    QWidget* _pull_row = nullptr;
    QWidget* _small_row = nullptr;
    SummonPortal* _portal = nullptr;
    BurstLayer* _bursts = nullptr;
    QWidget* _currency = nullptr;
    TextLabel* _pity_line = nullptr;
    Bar* _pity_bar = nullptr;
    TextLabel* _pity_hint = nullptr;
    TextLabel* _pity_guarantee = nullptr;
    QWidget* _preview = nullptr;
    PreviewFigure* _preview_figure = nullptr;
    QWidget* _grid_host = nullptr;
    QGridLayout* _grid = nullptr;
    Button* _pull_1 = nullptr;
    Button* _pull_10 = nullptr;
    Button* _gems_button = nullptr;
    Button* _reset_button = nullptr;
    QWidget* _overlay = nullptr;
    TextLabel* _overlay_title = nullptr;
    QTextBrowser* _overlay_body = nullptr;
};

// Puts the summoning screen in the main screen's factory of "gacha".
void install_gacha_screen();

}  // namespace ardanel
