// The guild hall's tab "Ma guilde": the guild list with the founding form, and the guild's page
// with its members, roles, description, crest and guild war defence.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "screens/guild_screen.h"
#include "screens/guild_texts.h"
#include "state/player_data.h"
#include "state/player_data_answers.h"
#include "ui/button.h"
#include "ui/guild_emblem.h"
#include "ui/social_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// Draws the player's side of the hall: the founding form and guild list for someone without a
// guild, or the guild's page for a member. _load_guild chooses between them from the server's
// answer, and the viewer's role then decides which controls the page offers. Simple actions go
// through _fire and _act, which reload after a non-empty answer, while the crest and the defence
// have coroutines of their own. _edit_emblem and _confirm_leave live on the screen, not in the
// widgets, because every reload throws the widgets away and the next build reads these flags.
QString _q(const Record& rec, const char* key) {
    return QString::fromStdString(get_string(rec, key));
}

void _primary(Button* b) {
    UIKit::style_button(b, darkened(UIKit::ACCENT, 0.28));
}

QLineEdit* _field(const QString& hint, const QString& text, int max, const char* name) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(hint);
    // The same limit the caller takes from the screen's constants, applied while typing.
    UIKit::limit_length(edit, max);
    return edit;
}

// A "%d victoire%s" count.
QString _wins(qint64 n) {
    return QStringLiteral("%1 victoire%2").arg(n).arg(GuildTexts::plural(n));
}

}  // namespace

QCoro::Task<void> GuildScreen::_load_guild() {
    QPointer<GuildScreen> self(this);
    const Record answer = fit_answer(endpoints::GUILD, co_await _player.remote(endpoints::GUILD));
    // An empty answer says nothing about membership, so the present view stays rather than turning
    // into the "no guild" page.
    if (!self || answer.empty()) co_return;
    // A reference into answer, which lives in the coroutine until its end; show_guild uses it
    // before returning.
    const Record& guild = get_value(answer, "guild");
    if (guild.is_object()) {
        show_guild(guild);
        co_return;
    }
    // The guild list is a second request, made only when the first answer holds no guild object.
    const Record list = fit_answer(endpoints::GUILDS, co_await _player.remote(endpoints::GUILDS));
    // The screen is checked again because this was another wait. An empty list is not a reason to
    // stop here, as the founding form is useful without it.
    if (!self) co_return;
    show_no_guild(answers::records(list, "guilds"));
}

// ---- No guild --------------------------------------------------------------------------------

void GuildScreen::show_no_guild(const Record& guilds) {
    _clear();
    _add(UIKit::label(
        QStringLiteral("Tu n'as pas encore de guilde. Rejoins-en une ou crée la tienne !"), 20,
        UIKit::COL_TEXT, true));
    _add(_create_panel());
    _add(UIKit::label(QStringLiteral("Guildes existantes"), 26, UIKit::COL_TEXT));
    // Anything but an array is treated as an empty list and leads to the note below.
    const Record& list = guilds.is_array() ? guilds : empty_array();
    if (list.empty())
        _add(UIKit::label(
            QStringLiteral("Aucune guilde pour l'instant : sois le premier à en créer une."), 18,
            UIKit::COL_MUTED, true));
    size_t drawn = 0;
    for (const Record& listing : list) {
        // Counts rows drawn, not entries read: entries that are not objects do not use up the
        // limit. With 150 good listings, the first 100 are shown.
        if (drawn == LIST_DRAWN) break;
        if (!listing.is_object()) continue;
        _add(_listing_row(listing));
        ++drawn;
    }
}

QWidget* GuildScreen::_create_panel() {
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL);
    panel->setObjectName(QStringLiteral("guild_create"));
    auto* col = new QVBoxLayout(panel);
    col->setSpacing(8);
    col->addWidget(UIKit::label(QStringLiteral("Créer une guilde"), 24, UIKit::COL_TEXT));
    // The two fields and the editor are kept as members so that the send button can read them;
    // _clear sets them to null with the rest of the view.
    _name = _field(QStringLiteral("Nom (3 à 24 caractères)"), {}, NAME_LENGTH, "guild_name");
    _tag_edit = _field(QStringLiteral("Tag (2 à 4 lettres, ex. ARD)"), {}, TAG_LENGTH, "guild_tag");
    col->addWidget(_name);
    col->addWidget(_tag_edit);
    _editor = new EmblemEditor();
    col->addWidget(_editor);
    auto* create = UIKit::small_button(QStringLiteral("Créer la guilde"), [this] {
        // The form may already have been cleared from the list; without all three inputs there is
        // nothing to send.
        if (!_name || !_tag_edit || !_editor) return;
        // Sent as typed: the server judges lengths and letters.
        _fire(endpoints::GUILD_CREATE, answers::body("name", _name->text().toStdString(), "tag",
                                                     _tag_edit->text().toStdString(), "emblem",
                                                     _editor->emblem.to_record()));
    });
    create->setObjectName(QStringLiteral("guild_create_send"));
    _primary(create);
    col->addWidget(create, 0, Qt::AlignLeft);
    return panel;
}

QWidget* GuildScreen::_listing_row(const Record& listing) {
    StylePanel* row = UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 12);
    row->setObjectName(QStringLiteral("guild_listing"));
    auto* lay = new QHBoxLayout(row);
    lay->setSpacing(12);
    const QString tag = _q(listing, "tag");
    lay->addWidget(SocialArt::crest(tag, 72, get_value(listing, "emblem")), 0, Qt::AlignTop);
    auto* text = new QVBoxLayout();
    text->setSpacing(2);
    text->addWidget(UIKit::label(QStringLiteral("[%1] %2").arg(tag, _q(listing, "name")), 20,
                                 UIKit::COL_TEXT, true));
    const qint64 members = get_amount(listing, "members");
    text->addWidget(UIKit::label(QStringLiteral("%1/%2 membres · Puissance %3 · %4 GvG")
                                     .arg(members)
                                     .arg(LIST_CAP)
                                     .arg(UIKit::fmt(get_amount(listing, "power")))
                                     .arg(_wins(get_amount(listing, "gvg_wins"))),
                                 16, UIKit::COL_MUTED, true));
    const QString description = _q(listing, "description");
    if (!description.isEmpty())
        text->addWidget(UIKit::label(description, 16, UIKit::COL_TEXT, true));
    lay->addLayout(text, 1);
    auto* join = UIKit::small_button(QStringLiteral("Rejoindre"), nullptr);
    join->setObjectName(QStringLiteral("guild_join"));
    // Only a whole number goes into the path.
    const Record& id = get_value(listing, "id");
    // Joining needs a usable id and a free place: 19 members leave the button on, 20 turn it off.
    join->setEnabled(id.is_number_integer() && members < LIST_CAP);
    // A listing without a whole-number id gets no handler at all, so the conversion below is never
    // tried on another type.
    if (id.is_number_integer()) {
        // Copied as a plain number, since the handler outlives the listing record.
        const qint64 guild_id = id.get<qint64>();
        connect(join, &QPushButton::clicked, this, [this, guild_id] {
            _fire(endpoints::GUILD_JOIN, std::nullopt, {Record(guild_id)});
        });
    }
    lay->addWidget(join, 0, Qt::AlignVCenter);
    return row;
}

// ---- The guild's page ------------------------------------------------------------------------

void GuildScreen::show_guild(const Record& guild) {
    _clear();
    // The viewer's own role, passed on to the guild panel and to each member row, where it decides
    // which controls appear.
    const QString role = _q(guild, "my_role");
    _add(_guild_panel(guild, role));
    _add(_defense_panel());
    _add(UIKit::label(QStringLiteral("Membres"), 26, UIKit::COL_TEXT));
    for (const Record& member : get_array(guild, "member_list"))
        if (member.is_object()) _add(_member_row(member, role));
    // The button is rebuilt with the page, so its text and colour come from _confirm_leave: after
    // the first press, _leave reloads and this build shows the question.
    auto* leave =
        UIKit::small_button(_confirm_leave ? QStringLiteral("Confirmer : quitter la guilde ?")
                                           : QStringLiteral("Quitter la guilde"),
                            [this] { _leave(); });
    leave->setObjectName(QStringLiteral("guild_leave"));
    if (_confirm_leave) UIKit::style_button(leave, darkened(UIKit::COL_BAD, 0.40));
    // _add takes a widget, so the centred button needs a holder with a layout of its own.
    auto* holder = new QWidget();
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(leave, 0, Qt::AlignHCenter);
    _add(holder);
}

QWidget* GuildScreen::_guild_panel(const Record& guild, const QString& role) {
    StylePanel* panel = UIKit::panel(UIKit::accent_panel(), UIKit::ACCENT);
    panel->setObjectName(QStringLiteral("guild_page"));
    auto* col = new QVBoxLayout(panel);
    col->setSpacing(6);
    auto* head = new QHBoxLayout();
    head->setSpacing(14);
    const QString tag = _q(guild, "tag");
    head->addWidget(SocialArt::crest(tag, 104, get_value(guild, "emblem")), 0, Qt::AlignTop);
    auto* words = new QVBoxLayout();
    words->setSpacing(4);
    words->addWidget(UIKit::label(QStringLiteral("[%1] %2").arg(tag, _q(guild, "name")), 30,
                                  UIKit::COL_TEXT, true));
    words->addWidget(UIKit::label(QStringLiteral("Ton rôle : %1").arg(GuildTexts::role_name(role)),
                                  18, UIKit::ACCENT));
    const qint64 wins = get_amount(guild, "gvg_wins");
    words->addWidget(
        UIKit::label(QStringLiteral("%1/%2 membres · Puissance %3 · GvG : %4 points, %5")
                         .arg(get_amount(guild, "members"))
                         .arg(get_amount(guild, "max_members"))
                         .arg(UIKit::fmt(get_amount(guild, "power")))
                         .arg(get_amount(guild, "gvg_points"))
                         .arg(_wins(wins)),
                     17, UIKit::COL_TEXT, true));
    const QString description = _q(guild, "description");
    // No description means no label, which also avoids an empty gap in the column.
    if (!description.isEmpty())
        words->addWidget(UIKit::label(description, 17, UIKit::COL_MUTED, true));
    head->addLayout(words, 1);
    col->addLayout(head);

    // Other roles get the panel as it stands. For them _description and _editor remain null, as
    // _clear left them.
    if (role != u"chef" && role != u"officier") return panel;
    auto* edit_row = new QHBoxLayout();
    // Starts with the present text, so a small correction does not mean typing it all again.
    // Saving an emptied field sends an empty text.
    _description = _field(QStringLiteral("Description de la guilde"), description,
                          DESCRIPTION_LENGTH, "guild_description");
    edit_row->addWidget(_description, 1);
    auto* save = UIKit::small_button(QStringLiteral("Enregistrer"), [this] {
        if (_description)
            _fire(endpoints::GUILD_DESCRIPTION,
                  answers::body("text", _description->text().toStdString()));
    });
    save->setObjectName(QStringLiteral("guild_description_save"));
    edit_row->addWidget(save);
    col->addLayout(edit_row);
    auto* crest = UIKit::small_button(
        _edit_emblem ? QStringLiteral("Fermer l'insigne") : QStringLiteral("Modifier l'insigne"),
        [this] {
            // The flag must flip before the reload, since the next build reads it to choose this
            // button's text and to show or omit the editor.
            _edit_emblem = !_edit_emblem;
            reload();
        });
    crest->setObjectName(QStringLiteral("guild_emblem_toggle"));
    col->addWidget(crest, 0, Qt::AlignLeft);
    if (_edit_emblem) {
        // Opens on the guild's present crest, unlike the founding form, whose editor starts
        // without one.
        _editor = new EmblemEditor(get_value(guild, "emblem"));
        col->addWidget(_editor);
        auto* send = UIKit::small_button(QStringLiteral("Enregistrer l'insigne"),
                                         [this] { _save_emblem(); });
        send->setObjectName(QStringLiteral("guild_emblem_save"));
        _primary(send);
        col->addWidget(send, 0, Qt::AlignLeft);
    }
    return panel;
}

QWidget* GuildScreen::_defense_panel() {
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL);
    panel->setObjectName(QStringLiteral("guild_defense"));
    auto* col = new QVBoxLayout(panel);
    col->setSpacing(6);
    col->addWidget(UIKit::label(QStringLiteral("Ta défense GvG"), 22, UIKit::COL_TEXT));
    // A saved defence counts only if it is an array with at least one entry. Otherwise the line
    // shows the current team and says so at its end.
    const bool own = _player.defense.is_array() && !_player.defense.empty();
    QStringList heroes;
    for (const Record& unit : _player.units_of(own ? _player.defense : _player.team))
        heroes << QStringLiteral("%1 niv. %2").arg(_q(unit, "name")).arg(get_amount(unit, "level"));
    QString line = heroes.join(QStringLiteral(", "));
    if (!own) line += QStringLiteral("  (ton équipe actuelle)");
    auto* team = UIKit::label(line, 17, UIKit::COL_TEXT, true);
    team->setObjectName(QStringLiteral("guild_defense_line"));
    col->addWidget(team);
    col->addWidget(UIKit::label(
        QStringLiteral(
            "C'est l'équipe que les guildes adverses affrontent quand elles t'attaquent."),
        16, UIKit::COL_MUTED, true));
    auto* use = UIKit::small_button(QStringLiteral("Utiliser mon équipe actuelle"),
                                    [this] { _use_team(); });
    use->setObjectName(QStringLiteral("guild_defense_use"));
    col->addWidget(use, 0, Qt::AlignLeft);
    return panel;
}

QWidget* GuildScreen::_member_row(const Record& member, const QString& viewer_role) {
    StylePanel* row = UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 10);
    row->setObjectName(QStringLiteral("guild_member"));
    auto* lay = new QHBoxLayout(row);
    const QString name = _q(member, "username");
    // The row of the player is found by name, compared as standard strings; it is marked "(toi)"
    // and passed to role_buttons as own.
    const bool own = name.toStdString() == _player.username;
    const QString role = _q(member, "role");
    auto* words = new QVBoxLayout();
    words->setSpacing(2);
    words->addWidget(
        UIKit::label(own ? name + QStringLiteral("  (toi)") : name, 19, UIKit::COL_TEXT));
    words->addWidget(UIKit::label(QStringLiteral("%1 · Puissance %2")
                                      .arg(GuildTexts::role_name(role))
                                      .arg(UIKit::fmt(get_amount(member, "power"))),
                                  16, GuildTexts::role_color(role)));
    lay->addLayout(words, 1);
    // Only a whole number names a member in a request.
    const Record& uid = get_value(member, "user_id");
    // Without a whole-number id the role buttons are still drawn but disabled, so the stand-by 0
    // below is never sent.
    const bool known = uid.is_number_integer();
    const qint64 user_id = known ? uid.get<qint64>() : 0;
    // role_buttons decides from the viewer's role, the member's role and whether the row is the
    // viewer's own; this loop draws and wires what it returns.
    for (const GuildTexts::RoleButton& spec : GuildTexts::role_buttons(viewer_role, role, own)) {
        auto* b = UIKit::small_button(spec.text, nullptr);
        // A kick button is named "member_kick"; the others take the role they would give as the
        // end of their name.
        b->setObjectName(QStringLiteral("member_") +
                         (spec.action == u"kick" ? QStringLiteral("kick") : spec.role));
        b->setEnabled(known);
        // The button pointer, the spec and the id are captured by value, because the loop's
        // reference ends long before a press.
        connect(b, &QPushButton::clicked, this, [this, b, spec, user_id] {
            // For a spec that asks for confirmation, the first press stops here with the question
            // on the button, and the second goes on. Other specs send at the first press.
            if (spec.confirm && !_confirmed(b)) return;
            if (spec.action == u"kick")
                _fire(endpoints::GUILD_KICK, answers::body("user_id", user_id));
            else
                _fire(endpoints::GUILD_ROLE,
                      answers::body("user_id", user_id, "role", spec.role.toStdString()));
        });
        lay->addWidget(b);
    }
    return row;
}

// Saves outside _act, which would reload straight after the answer: here the player state is
// refreshed first and the page is rebuilt last.
QCoro::Task<void> GuildScreen::_save_emblem() {
    if (!_editor) co_return;
    QPointer<GuildScreen> self(this);
    // The crest is copied before the wait, as a rebuild of the page may remove the editor while
    // the request is under way.
    const Record body = answers::body("emblem", _editor->emblem.to_record());
    Record answer;
    try {
        answer = co_await _player.remote(endpoints::GUILD_EMBLEM, body);
    } catch (...) {
    }
    // After a failure or an empty answer _edit_emblem stays set and nothing is rebuilt, so the
    // editor keeps the player's drawing for another try.
    if (!self || answer.empty()) co_return;
    // Cleared before the reload below, which then builds the page with the editor closed.
    _edit_emblem = false;
    // The player state's guild summary carries the crest that the war header draws.
    try {
        // A failure here is ignored: the crest has already been accepted, so the notice and the
        // reload still follow.
        co_await _player.refresh_remote();
    } catch (...) {
    }
    // Checked a second time because the refresh was another wait in which the screen could go.
    if (!self) co_return;
    Q_EMIT _player.notice(QStringLiteral("Nouvel insigne enregistré."));
    reload();
}

QCoro::Task<void> GuildScreen::_use_team() {
    QPointer<GuildScreen> self(this);
    try {
        co_await _player.set_defense(_player.team);
    } catch (...) {
    }
    // Reloads whether or not the request succeeded; _defense_panel then shows whatever defence the
    // player state holds.
    if (self) reload();
}

QCoro::Task<void> GuildScreen::_leave() {
    // The first press sets the flag and redraws the button as a question; the second gets past
    // this block and sends. _confirmed would not do here, since the rebuild clears the pending
    // button between the presses. Changing tab in between resets the flag through open_tab.
    if (!_confirm_leave) {
        _confirm_leave = true;
        reload();
        co_return;
    }
    // Cleared before the request, so the reload that _act starts after an answer does not draw the
    // question again.
    _confirm_leave = false;
    co_await _act(endpoints::GUILD_LEAVE, std::nullopt);
}

}  // namespace ardanel
