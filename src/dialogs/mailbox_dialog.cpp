/*
 * Lists the player's mail in a pending and a history tab, and claims one mail or all of them. The
 * last mailbox received is kept in _box, and render() rebuilds the page from it together with _tab
 * and _busy. Opening empties _box, draws the loading state and starts _load(), which fills it; a
 * claim can replace it with the mailbox its answer carries. Both requests finish later, so each
 * checks that the dialog still exists before touching it.
 */
#include "dialogs/mailbox_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/social_texts.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString MailboxDialog::gains_text(const Record& mail) { return _q(mail_gains(mail)); }

MailboxDialog::MailboxDialog(PlayerData& player, QWidget* parent)
    : OverlayPage(QStringLiteral("mailbox"), QStringLiteral("Boîte aux lettres"),
                  QStringLiteral("quests"), parent),
      _player(player) {
    auto* tabs = new QHBoxLayout;
    // Each key is at once the value of _tab, the field read from _box and the end of the button's
    // object name, so a renamed key must change in all the places that use it.
    for (const char* key : {"pending", "history"}) {
        const std::string tab = key;
        Button* b = named_button({}, QStringLiteral("tab_") + QString::fromLatin1(key), [this, tab] {
            _tab = tab;
            render();
        });
        _tabs[tab] = b;
        tabs->addWidget(b, 1);
    }
    top()->addLayout(tabs);
    _all = named_button(QStringLiteral("Tout récupérer"), QStringLiteral("claim_all"),
                        [this] { _claim(-1); });
    _all->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    top()->addWidget(_all, 0, Qt::AlignLeft);
    _recap = UIKit::panel(with_alpha(UIKit::COL_GOOD, 0.18), with_alpha(UIKit::COL_GOOD, 0.7), 12);
    _recap->setObjectName(QStringLiteral("recap"));
    auto* recap_col = new QVBoxLayout(_recap);
    _recap_text = UIKit::label({}, 18, UIKit::COL_GOOD, true);
    recap_col->addWidget(_recap_text);
    _recap->hide();
    top()->addWidget(_recap);
    // The tab buttons were created without text, and this first render gives them their labels and
    // styles.
    render();
}

// isHidden() reports the panel's own state, so the answer holds even while the dialog around it is
// not on screen, where isVisible() would be false.
bool MailboxDialog::recap_shown() const { return !_recap->isHidden(); }

void MailboxDialog::open() {
    // render() takes an empty box as still loading, so the mail of an earlier opening is not drawn
    // while the new request runs. This reset must therefore come before render().
    _box = Record::object();
    _tab = "pending";
    _recap->hide();
    show();
    raise();
    render();
    _load();
}

QCoro::Task<void> MailboxDialog::_load() {
    // The dialog may be deleted during the wait. The guard is taken before co_await and reads as
    // null afterwards in that case, so no member is used.
    QPointer<MailboxDialog> self(this);
    // Each call keeps its own number: if calls 4 and 5 are both waiting, the answer to 4 finds
    // _opening at 5 and is dropped, whichever arrives first.
    const int opening = ++_opening;
    Record box = co_await _player.mail_list();
    // A later opening has emptied the box and asked again.
    if (!self || opening != _opening) co_return;
    if (!box.is_object() || box.empty()) co_return;
    _box = std::move(box);
    render();
}

void MailboxDialog::render() {
    // Counted whichever tab is shown, so the pending tab keeps its number while the history is
    // being read.
    const size_t waiting = get_array(_box, "pending").size();
    _tabs["pending"]->setText(waiting > 0 ? QStringLiteral("À récupérer (%1)").arg(waiting)
                                          : QStringLiteral("À récupérer"));
    _tabs["history"]->setText(QStringLiteral("Historique"));
    for (auto& [key, b] : _tabs) {
        b->set_state_style(ButtonState::Normal, UIKit::tab_box(key == _tab));
        b->set_state_style(ButtonState::Hover, UIKit::tab_box(key == _tab));
    }
    // Offered from two waiting mails up, since a single one has its own button on its card.
    _all->setVisible(_tab == "pending" && waiting > 1);
    _all->setEnabled(!_busy);

    begin_list();
    // This early exit also calls end_list(), so every begin_list() is matched.
    if (_box.empty()) {
        line(QStringLiteral("Chargement…"), 18, UIKit::COL_MUTED, true);
        end_list();
        return;
    }
    const Record& mails = get_array(_box, _tab);
    for (const Record& m : mails)
        if (m.is_object()) add(_card(m));
    if (mails.empty()) {
        if (_tab == "pending") {
            line(QStringLiteral("Aucun courrier pour l'instant."), 18, UIKit::COL_TEXT, true);
            line(QStringLiteral("Les récompenses du raid, de la GvG et de l'Arène arrivent ici "
                                "chaque lundi."),
                 16, UIKit::COL_MUTED, true);
        } else {
            line(QStringLiteral("Tu n'as encore rien récupéré."), 18, UIKit::COL_MUTED, true);
        }
    }
    end_list();
}

QWidget* MailboxDialog::_card(const Record& mail) {
    const bool pending = _tab == "pending";
    const QColor gold = UIKit::RARITY_COLORS.at(5);
    StylePanel* card = UIKit::panel(UIKit::COL_PANEL, pending ? gold : QColor(Qt::transparent), 14);
    const int64_t id = get_int(mail, "id");
    card->setObjectName(QStringLiteral("mail_%1").arg(id));
    auto* col = new QVBoxLayout(card);
    col->setSpacing(4);
    const MailText text = split_mail_text(get_string(mail, "text"));
    auto* first = new QHBoxLayout;
    TextLabel* head = UIKit::label(_q(text.head), 20, pending ? gold : UIKit::COL_TEXT, true);
    head->setObjectName(QStringLiteral("head"));
    first->addWidget(head, 1);
    // A pending mail shows when it was created, a history one when it was claimed.
    TextLabel* date = UIKit::label(
        _q(mail_date(get_int(mail, pending ? "created" : "claimed"), app_clock())), 15,
        UIKit::COL_MUTED);
    date->setObjectName(QStringLiteral("date"));
    first->addWidget(date, 0, Qt::AlignTop);
    col->addLayout(first);
    // The emptiness test must come first, as it protects the read of the first character. A body
    // starting with "+" gets no label; the gains line below is built from the mail itself.
    if (!text.body.empty() && text.body[0] != '+') {
        TextLabel* body = UIKit::label(_q(text.body), 16, UIKit::COL_MUTED, true);
        body->setObjectName(QStringLiteral("body"));
        col->addWidget(body);
    }
    const QString gains = gains_text(mail);
    if (!gains.isEmpty()) {
        TextLabel* g = UIKit::label(gains, 17, UIKit::COL_GOOD, true);
        g->setObjectName(QStringLiteral("gains"));
        col->addWidget(g);
    }
    const std::string result = get_string(mail, "result");
    if (!pending && !result.empty())
        col->addWidget(UIKit::label(QStringLiteral("Butin : ") + _q(result), 16, UIKit::COL_TEXT, true));
    if (pending) {
        // The handler keeps a copy of the id and not a reference to the mail, because _box may be
        // replaced while the card is still displayed.
        Button* claim = named_button(QStringLiteral("Récupérer"), QStringLiteral("claim"),
                                     [this, id] { _claim(id); });
        claim->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
        claim->setEnabled(!_busy);
        col->addWidget(claim, 0, Qt::AlignRight);
    }
    return card;
}

QCoro::Task<void> MailboxDialog::_claim(int64_t id) {
    // One claim runs at a time, for single mails and for all alike; a press during the wait ends
    // here without a request.
    if (_busy) co_return;
    QPointer<MailboxDialog> self(this);
    _busy = true;
    // Draws the page with _busy set, which disables the claim buttons until the answer is in.
    render();
    const Record answer = co_await _player.mail_claim(id);
    if (!self) co_return;
    // Cleared for an empty answer too, so the render at the end enables the buttons again even
    // when nothing was claimed.
    _busy = false;
    if (!answer.empty()) {
        const Record& box = get_value(answer, "mailbox");
        // Without a mailbox object in the answer, the list already held stays in place.
        if (box.is_object()) _box = box;
        QStringList lines;
        // Counts mails, not recap lines: three claimed mails of which one has neither gains nor
        // result give "3 courriers récupérés !" above two entries.
        int claimed = 0;
        for (const Record& m : get_array(answer, "claimed")) {
            if (!m.is_object()) continue;
            ++claimed;
            QString recap = gains_text(m);
            const std::string result = get_string(m, "result");
            if (!result.empty()) {
                if (!recap.isEmpty()) recap += QStringLiteral("\n");
                recap += QStringLiteral("Butin : ") + _q(result);
            }
            if (!recap.isEmpty()) lines << recap;
        }
        // When no mail was claimed, the recap is left as it was, shown or hidden.
        if (claimed > 0) {
            lines.prepend(claimed == 1 ? QStringLiteral("Récupéré !")
                                       : QStringLiteral("%1 courriers récupérés !").arg(claimed));
            _recap_text->set_text(lines.join(QStringLiteral("\n")));
            _recap->show();
        }
    }
    render();
}

void install_mailbox_dialog() {
    // PlayerData::instance() is dereferenced when the factory runs, not at installation, so the
    // instance must exist by the time the overlay is created.
    shell_factories().overlays[QStringLiteral("mailbox")] = []() -> Overlay* {
        return new MailboxDialog(*PlayerData::instance());
    };
}

}  // namespace ardanel
