// The guild hall's frame and its tab "Ma guilde", driven through its widgets against the
// scripted server: the offline note, the loading discipline, the guild list and founding form,
// the guild's page with its roles, and leaving.
#include <QLineEdit>

#include "screens/guild_fixture.h"
#include "ui/guild_emblem.h"

namespace ardanel::testing {
namespace {

// Compared as one whole label text, line breaks included.
const QString OFFLINE_NOTE =
    "Les guildes, le GvG et les classements ont besoin du serveur.\n\nCette version du jeu "
    "fonctionne hors ligne : ta progression reste dans ton appareil.";

Record _no_guild() {
    return Record{{"guild", nullptr}};
}

// The first member bears the fixture player's name and is thus the viewer. "tresorier" is a role
// the hall has no name for, which lets tests see how such a key is shown and which buttons it
// gets.
Record _members() {
    return Record::array({guild_member(1, "Moi", "chef", 3000), guild_member(2, "Lina", "officier"),
                          guild_member(3, "Bram", "membre"), guild_member(4, "Zoé", "tresorier")});
}

// Sets the viewer's role in the guild record only. The viewer's own row keeps "chef" unless the
// caller passes changed members.
void _in_guild(GuildFixture& f, const std::string& role, Record members = _members()) {
    f.answer("GET", "/guild", Record{{"guild", guild_record(role, std::move(members))}});
}

// The member rows' names (first label) and their button texts.
std::map<QString, QStringList> _rows(GuildFixture& f) {
    // Keyed by name, so comparisons do not depend on the order of the rows; two members with the
    // same name would share one entry.
    std::map<QString, QStringList> out;
    for (QWidget* row : f.all<QWidget>("guild_member"))
        out[row->findChildren<TextLabel*>().front()->text()] = f.buttons(row);
    return out;
}

TEST(GuildHallFrame, OfflineEveryTabShowsTheNoteAndAsksNothing) {
    GuildFixture f(false);
    f.open();
    std::vector<QString> chats;
    QObject::connect(&f.player(), &PlayerData::open_chat_requested,
                     [&](const QString& c) { chats.push_back(c); });
    for (const char* tab : {"guild", "gvg", "raid", "board", "objectives"}) {
        f.click(f.hall->findChild<Button*>(QStringLiteral("guild_tab_") + tab));
        EXPECT_EQ(f.hall->tab(), tab);
        // Equality with a one-item list also proves that no other label stands beside the note.
        EXPECT_EQ(f.texts(), QStringList{OFFLINE_NOTE}) << tab;
    }
    f.screenshot("guild_offline");
    EXPECT_TRUE(f.server().requests().empty());
    f.click(f.hall->chat_button());
    // Chat still works offline, and the five tab presses before it sent no chat request of their
    // own.
    EXPECT_EQ(chats, std::vector<QString>{"guild"});
}

TEST(GuildHallFrame, TabPressedDuringALoadSendsNoSecondRequest) {
    GuildFixture f;
    // The server takes the request but keeps the answer back until release(), which holds the hall
    // in its loading state for as long as the test needs.
    ScriptedAnswer held = ScriptedAnswer::json(_no_guild());
    held.held = true;
    f.server().answer("GET", "/guild", held);
    f.answer("GET", "/guilds", Record{{"guilds", Record::array()}});
    f.answer("GET", "/gvg", Record{{"gvg", Record{{"in_guild", false}}}});
    f.open();
    ASSERT_TRUE(f.wait_until([&] { return f.count("GET", "/guild") == 1; }));
    EXPECT_TRUE(f.hall->loading());
    // Clicks the tab directly because press_tab() first waits for the load to end, which cannot
    // happen while the answer is held.
    f.click(f.hall->tab_button("gvg"));
    f.click(f.hall->tab_button("guild"));
    f.click(f.hall->tab_button("gvg"));
    // Leaves a wrongly sent request time to reach the log before the counts are checked.
    QTest::qWait(50);
    EXPECT_EQ(f.count("GET", "/gvg"), 0);
    EXPECT_EQ(f.count("GET", "/guild"), 1);
    // The pressed tab is marked at once.
    auto fill = [](Button* b) {
        return std::dynamic_pointer_cast<FlatBox>(b->own_style(ButtonState::Normal));
    };
    auto marked = fill(f.hall->tab_button("gvg"));
    if (marked) {
        EXPECT_EQ(marked->fill, darkened(UIKit::ACCENT, 0.55));
    }
    f.server().release("/guild");
    ASSERT_TRUE(f.settle());
    // The answer that was under way fills the list with the guild tab's content, although "gvg"
    // was the last tab pressed. That tab's own request is not made up for afterwards.
    ASSERT_TRUE(f.wait_until([&] { return f.shows("Guildes existantes"); }));
    EXPECT_EQ(f.count("GET", "/gvg"), 0);
    // The next press loads.
    f.click(f.hall->tab_button("gvg"));
    ASSERT_TRUE(f.wait_until([&] { return f.count("GET", "/gvg") == 1; }));
}

// ---- No guild --------------------------------------------------------------------------------

TEST(GuildHallList, JoinableUpToNineteenMembers) {
    GuildFixture f;
    f.answer("GET", "/guild", _no_guild());
    Record wrong_id = guild_listing(9, "TXT", 3);
    // The id becomes part of the join path, as in "/guilds/7/join", so a text here must leave the
    // guild listed but its button disabled.
    wrong_id["id"] = "9/../../admin";
    Record text_members = guild_listing(10, "BAD", 1);
    text_members["members"] = "beaucoup";
    // Six entries make five rows, as the last one is a plain text. The member counts sit around
    // the limit of 20: 19 can be joined, 20 and 35 cannot.
    f.answer(
        "GET", "/guilds",
        Record{{"guilds", Record::array({guild_listing(7, "ARD", 19), guild_listing(8, "PLN", 20),
                                         guild_listing(11, "MAX", 35), wrong_id, text_members,
                                         Record("pas une guilde")})}});
    f.answer("POST", "/guilds/7/join", Record{{"ok", true}});
    f.open();
    ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("guild_listing").size() == 5; }));
    const auto joins = f.all("guild_join");
    ASSERT_EQ(joins.size(), 5);
    EXPECT_TRUE(joins[0]->isEnabled());
    EXPECT_FALSE(joins[1]->isEnabled());
    EXPECT_FALSE(joins[2]->isEnabled());
    EXPECT_FALSE(joins[3]->isEnabled());  // an id that is no whole number
    EXPECT_TRUE(joins[4]->isEnabled());   // members a text: read as 0
    // The listing has no maximum of its own, so the 20 is supplied by the hall. One win also
    // checks the singular "victoire".
    EXPECT_TRUE(f.shows("19/20 membres · Puissance 50 000 · 1 victoire GvG"));
    EXPECT_TRUE(f.shows("[ARD] Guilde ARD"));
    f.screenshot("guild_list");
    // Forgets the first load, so that the single GET counted at the end is the reload caused by
    // joining.
    f.server().clear_log();
    f.click(joins[0]);
    ASSERT_TRUE(f.wait_until([&] { return f.count("POST", "/guilds/7/join") == 1; }));
    // The guild is named by the path alone.
    EXPECT_EQ(f.last("POST", "/guilds/7/join")->body, "");
    // The answer reloads.
    ASSERT_TRUE(f.wait_until([&] { return f.count("GET", "/guild") == 1; }));
}

TEST(GuildHallList, EmptyOrFailedListAndTheFirstHundred) {
    GuildFixture f;
    f.answer("GET", "/guild", _no_guild());
    // A refused list request ends in the same text as an empty list, and the rest of the page
    // still appears.
    f.answer("GET", "/guilds", Record{{"detail", "Panne"}}, 500);
    f.open();
    ASSERT_TRUE(f.wait_until([&] { return f.shows("Guildes existantes"); }));
    EXPECT_TRUE(f.shows("Aucune guilde pour l'instant : sois le premier à en créer une."));
    Record many = Record::array();
    // Member counts run from 0 to 24, so joinable and full guilds are mixed. Only 100 of the 10000
    // entries may become rows.
    for (int i = 0; i < 10000; ++i)
        many.push_back(guild_listing(i + 1, "G" + std::to_string(i), i % 25));
    f.answer("GET", "/guilds", Record{{"guilds", many}});
    f.hall->reload();
    // The longer limit allows for carrying and reading an answer of this size.
    ASSERT_TRUE(f.wait_until([&] { return !f.all<QWidget>("guild_listing").empty(); }, 10000));
    EXPECT_EQ(f.all<QWidget>("guild_listing").size(), 100);
    EXPECT_FALSE(f.shows("Aucune guilde pour l'instant : sois le premier à en créer une."));
}

TEST(GuildHallList, CreationSendsTheFieldsAsTypedWithTheCrest) {
    GuildFixture f;
    f.answer("GET", "/guild", _no_guild());
    f.answer("GET", "/guilds", Record{{"guilds", Record::array()}});
    // With a refusal the form stays open, which lets the test check afterwards that the typed text
    // was kept.
    f.answer("POST", "/guilds", Record{{"detail", "Ce tag est déjà pris."}}, 400);
    f.open(720, 1280);
    ASSERT_TRUE(f.wait_until([&] { return f.hall->name_field() != nullptr; }));
    f.screenshot("guild_none_portrait");
    QLineEdit* name = f.hall->name_field();
    QLineEdit* tag = f.hall->tag_field();
    EXPECT_EQ(name->placeholderText(), "Nom (3 à 24 caractères)");
    EXPECT_EQ(tag->placeholderText(), "Tag (2 à 4 lettres, ex. ARD)");
    // The caps count code points.
    name->setFocus();
    // 36 characters are typed and 24 remain. The leading space and the markup characters count
    // like any others.
    QTest::keyClicks(name, QStringLiteral(" <b>Les Ardents</b> du Nord et plus "));
    EXPECT_EQ(name->text().toUcs4().size(), 24);
    // Five code points but six UTF-16 units, since the dragon takes two. The cap keeps four code
    // points, which are five units; a cap of four units would have kept only three code points.
    tag->setText(QStringLiteral("ar🐉dz"));
    EXPECT_EQ(tag->text().toUcs4().size(), 4);
    tag->setText(QStringLiteral("ar d"));
    // Copied before the press, so the comparison below does not depend on the editor still being
    // there.
    const EmblemDesign crest = f.hall->editor()->emblem;
    f.click(f.find("guild_create_send"));
    ASSERT_TRUE(f.wait_until([&] { return f.count("POST", "/guilds") == 1; }));
    const Record body = f.last("POST", "/guilds")->json();
    EXPECT_EQ(body["name"], name->text().toStdString());
    // The leading space and the markup reach the server as typed, neither trimmed nor escaped.
    EXPECT_EQ(body["name"].get<std::string>().substr(0, 4), " <b>");
    EXPECT_EQ(body["tag"], "ar d");
    EXPECT_EQ(body["emblem"], crest.to_record());
    // The refusal is the toast; the fields keep their text.
    ASSERT_TRUE(f.wait_until([&] { return f.log_has("error: Ce tag est déjà pris."); }));
    EXPECT_EQ(f.hall->tag_field()->text(), "ar d");
    f.screenshot("guild_none");
}

// ---- The guild's page ------------------------------------------------------------------------

TEST(GuildHallPage, RoleButtonsOfEachViewer) {
    using Rows = std::map<QString, QStringList>;
    struct Case {
        const char* role;
        Rows rows;
        bool editable;
    };
    // The viewer's own row never has buttons. A chef can act on everyone else, and an officer in
    // the list gets "Rétrograder" where others get "Officier". An officer can only exclude a
    // "membre": the fellow officer and the unknown role get no button. Editing the description and
    // crest is open to both, but not to a "membre".
    const std::vector<Case> cases = {
        {"chef",
         {{"Moi  (toi)", {}},
          {"Lina", {"Rétrograder", "Chef", "Exclure"}},
          {"Bram", {"Officier", "Chef", "Exclure"}},
          {"Zoé", {"Officier", "Chef", "Exclure"}}},
         true},
        {"officier", {{"Moi  (toi)", {}}, {"Lina", {}}, {"Bram", {"Exclure"}}, {"Zoé", {}}}, true},
        {"membre", {{"Moi  (toi)", {}}, {"Lina", {}}, {"Bram", {}}, {"Zoé", {}}}, false},
    };
    for (const Case& c : cases) {
        GuildFixture f;
        Record members = _members();
        // Keeps the viewer's own row in step with the role in the guild record.
        members[0]["role"] = c.role;
        _in_guild(f, c.role, members);
        f.open();
        ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("guild_member").size() == 4; }))
            << c.role;
        EXPECT_EQ(_rows(f), c.rows) << c.role;
        EXPECT_EQ(f.hall->description_field() != nullptr, c.editable) << c.role;
        EXPECT_EQ(f.find("guild_emblem_toggle") != nullptr, c.editable) << c.role;
        // An unknown role key is shown as it is, muted.
        EXPECT_TRUE(f.shows("tresorier · Puissance 1 200")) << c.role;
        EXPECT_TRUE(f.shows(QStringLiteral("Ton rôle : ") + GuildTexts::role_name(c.role)));
        EXPECT_TRUE(f.shows("4/30 membres · Puissance 125 000 · GvG : 42 points, 3 victoires"));
    }
}

TEST(GuildHallPage, RoleChangesAndTwoStepActions) {
    GuildFixture f;
    _in_guild(f, "chef");
    for (const char* path : {"/guild/role", "/guild/kick"})
        f.answer("POST", path, Record{{"ok", true}});
    f.open();
    ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("guild_member").size() == 4; }));
    // Looks the row up afresh on every call, because a reload may replace the widgets. Rows follow
    // the order of the answer: 0 is the viewer, 1 Lina, 2 Bram, 3 Zoé.
    auto row_button = [&](int row, const char* name) {
        return f.all<QWidget>("guild_member")[row]->findChild<Button*>(QString::fromLatin1(name));
    };
    // "Rétrograder" acts at once.
    f.click(row_button(1, "member_membre"));
    ASSERT_TRUE(f.wait_until([&] { return f.count("POST", "/guild/role") == 1; }));
    // The scripted guild does not change with this request, so Lina is an officer again after the
    // reload and the later steps find the same buttons.
    EXPECT_EQ(f.last("POST", "/guild/role")->json(), (Record{{"user_id", 2}, {"role", "membre"}}));
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("guild_member").size() == 4; }));

    // "Exclure" and "Chef" ask first; one waits at a time.
    Button* kick = row_button(2, "member_kick");
    f.click(kick);
    EXPECT_EQ(kick->text(), "Confirmer ?");
    Button* lead = row_button(1, "member_chef");
    f.click(lead);
    EXPECT_EQ(lead->text(), "Confirmer ?");
    EXPECT_EQ(kick->text(), "Exclure");
    QTest::qWait(30);
    EXPECT_EQ(f.count("POST", "/guild/kick"), 0);
    // Still the one request from the demotion; the question on "Chef" sent nothing.
    EXPECT_EQ(f.count("POST", "/guild/role"), 1);
    // Its question was withdrawn when "Chef" was pressed, so this press asks again and only the
    // next one sends.
    f.click(kick);
    EXPECT_EQ(kick->text(), "Confirmer ?");
    f.click(kick);
    ASSERT_TRUE(f.wait_until([&] { return f.count("POST", "/guild/kick") == 1; }));
    EXPECT_EQ(f.last("POST", "/guild/kick")->json(), (Record{{"user_id", 3}}));
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("guild_member").size() == 4; }));
    // A reload cancels the question.
    f.click(row_button(1, "member_chef"));
    f.hall->reload();
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("guild_member").size() == 4; }));
    EXPECT_EQ(row_button(1, "member_chef")->text(), "Chef");
    // If the question had survived the reload, this press would be the confirmation and raise the
    // role count to 2. It stays at 1, so the press only asked anew.
    f.click(row_button(1, "member_chef"));
    QTest::qWait(30);
    EXPECT_EQ(f.count("POST", "/guild/role"), 1);
}

TEST(GuildHallPage, LeavingTakesTwoPressesAndATabStartsOver) {
    GuildFixture f;
    _in_guild(f, "membre");
    f.answer("GET", "/gvg", Record{{"gvg", Record{{"in_guild", true}}}});
    f.answer("POST", "/guild/leave", Record{{"ok", true}});
    f.open();
    ASSERT_TRUE(f.wait_until([&] { return f.find("guild_leave") != nullptr; }));
    f.click(f.find("guild_leave"));
    EXPECT_TRUE(f.hall->confirm_leave());
    ASSERT_TRUE(f.settle());
    // The button is searched for again after each press, since the page may have been rebuilt with
    // the new text.
    ASSERT_TRUE(f.wait_until([&] { return f.find("guild_leave") != nullptr; }));
    EXPECT_EQ(f.find("guild_leave")->text(), "Confirmer : quitter la guilde ?");
    EXPECT_EQ(f.count("POST", "/guild/leave"), 0);
    // A tab press between the two starts over.
    f.click(f.hall->tab_button("gvg"));
    ASSERT_TRUE(f.settle());
    f.click(f.hall->tab_button("guild"));
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.wait_until([&] { return f.find("guild_leave") != nullptr; }));
    EXPECT_FALSE(f.hall->confirm_leave());
    EXPECT_EQ(f.find("guild_leave")->text(), "Quitter la guilde");
    f.click(f.find("guild_leave"));
    ASSERT_TRUE(f.settle());
    // Waits for the text to change rather than for the button to exist, as the old one would
    // satisfy that at once. The null check covers a moment without any button.
    ASSERT_TRUE(f.wait_until([&] {
        return f.find("guild_leave") && f.find("guild_leave")->text() != "Quitter la guilde";
    }));
    // Replaced only now, because a load before the confirming press must still find the guild. The
    // load after leaving then gets "no guild" and shows the list.
    f.answer("GET", "/guild", _no_guild());
    f.answer("GET", "/guilds", Record{{"guilds", Record::array()}});
    f.click(f.find("guild_leave"));
    ASSERT_TRUE(f.wait_until([&] { return f.count("POST", "/guild/leave") == 1; }));
    EXPECT_EQ(f.last("POST", "/guild/leave")->body, "");
    ASSERT_TRUE(f.wait_until([&] { return f.shows("Guildes existantes"); }));
}

TEST(GuildHallPage, ChefEditsDescriptionAndCrest) {
    GuildFixture f;
    _in_guild(f, "chef");
    f.answer("POST", "/guild/description", Record{{"ok", true}});
    f.answer("POST", "/guild/emblem", Record{{"ok", true}});
    // Needed by the crest step: saving a crest makes the hall fetch the player's state once, which
    // is counted at the end.
    f.answer("GET", "/me", Record{{"state", Record{{"username", "Moi"}}}});
    f.open();
    ASSERT_TRUE(f.wait_until([&] { return f.hall->description_field() != nullptr; }));
    EXPECT_EQ(f.hall->description_field()->text(), "Une guilde pour tous.");
    // At most 200 code points, whatever their UTF-16 length.
    f.hall->description_field()->setText(QString(120, QChar(u'é')) + QStringLiteral("🐉").repeated(120));
    // 120 accented letters and 120 dragons are 240 code points. The cut keeps all the letters and
    // 80 dragons: 200 code points, but 280 UTF-16 units.
    EXPECT_EQ(f.hall->description_field()->text().toUcs4().size(), 200);
    f.hall->description_field()->setText(QStringLiteral("<i>Nouveaux</i> bienvenus"));
    f.click(f.find("guild_description_save"));
    ASSERT_TRUE(f.wait_until([&] { return f.count("POST", "/guild/description") == 1; }));
    EXPECT_EQ(f.last("POST", "/guild/description")->json(),
              (Record{{"text", "<i>Nouveaux</i> bienvenus"}}));
    // Lets any load started by saving end first, so that the next press meets a settled page.
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.wait_until([&] { return f.find("guild_emblem_toggle") != nullptr; }));
    EXPECT_EQ(f.find("guild_emblem_toggle")->text(), "Modifier l'insigne");
    f.click(f.find("guild_emblem_toggle"));
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.wait_until([&] { return f.hall->editor() != nullptr; }));
    EXPECT_TRUE(f.hall->edit_emblem());
    EXPECT_EQ(f.find("guild_emblem_toggle")->text(), "Fermer l'insigne");
    // The editor starts from the guild's present crest, the one set in guild_record(), not from a
    // default.
    EXPECT_EQ(f.hall->editor()->emblem, (EmblemDesign{"ecu", "lion", "azur", "or"}));
    f.screenshot("guild_chef_editor");
    f.window.resize(720, 1280);
    f.screenshot("guild_chef_editor_portrait");
    // Changes one part of the design; the request is then checked for that symbol.
    f.hall->editor()->choose("symbol", "dragon");
    f.click(f.find("guild_emblem_save"));
    ASSERT_TRUE(f.wait_until([&] { return f.log_has("notice: Nouvel insigne enregistré."); }));
    EXPECT_EQ(f.last("POST", "/guild/emblem")->json()["emblem"]["symbol"], "dragon");
    EXPECT_EQ(f.count("GET", "/me"), 1);
    // A successful save closes the editor again.
    EXPECT_FALSE(f.hall->edit_emblem());
}

TEST(GuildHallPage, DefenceLineAndItsButton) {
    GuildFixture f;
    _in_guild(f, "membre");
    f.answer("POST", "/defense", Record{{"ok", true}});
    PlayerDataProbe::give_starters(f.player());
    Record team = Record::array();
    for (auto it = f.player().collection.begin(); it != f.player().collection.end(); ++it)
        team.push_back(it.key());
    // Taken before the unknown id is added, so it holds just the units the player owns and gives
    // the expected number for the line.
    const Record owned = f.player().units_of(team);
    ASSERT_FALSE(owned.empty());
    team.push_back("heros_inconnu");
    f.player().team = team;
    // With no defence set, the line falls back on the current team and says so at its end.
    f.player().defense = Record::array();
    f.open();
    ASSERT_TRUE(f.wait_until([&] { return f.find<TextLabel>("guild_defense_line") != nullptr; }));
    const QString line = f.find<TextLabel>("guild_defense_line")->text();
    EXPECT_TRUE(line.endsWith("  (ton équipe actuelle)"));
    EXPECT_TRUE(line.startsWith(QString::fromStdString(get_string(owned[0], "name")) + " niv. "));
    // Each unit shown contributes one " niv. ", so an equal count means that the unknown id is
    // left out of the line.
    EXPECT_EQ(line.count(" niv. "), int(owned.size()));
    f.click(f.find("guild_defense_use"));
    ASSERT_TRUE(f.wait_until([&] { return f.count("POST", "/defense") == 1; }));
    // The request sends the team's ids unchanged, including the unknown one that the line omits.
    EXPECT_EQ(f.last("POST", "/defense")->json()["ids"], team);
}

TEST(GuildHallPage, WrongKindsReadAsDefaults) {
    GuildFixture f;
    // Numbers, list and crest are replaced by texts one by one, while the fields left alone must
    // still show their values.
    Record guild = guild_record("chef", Record::array());
    guild["members"] = "trente";
    guild["member_list"] = "personne";
    guild["gvg_wins"] = 1;
    guild["emblem"] = "azur";
    f.answer("GET", "/guild", Record{{"guild", guild}});
    f.open();
    ASSERT_TRUE(f.wait_until([&] { return f.find<QWidget>("guild_page") != nullptr; }));
    // "trente" is read as 0, not as a number word, while the maximum of 30 stays. The single win
    // again takes the singular.
    EXPECT_TRUE(f.shows("0/30 membres · Puissance 125 000 · GvG : 42 points, 1 victoire"));
    EXPECT_TRUE(f.all<QWidget>("guild_member").empty());
}

}  // namespace
}  // namespace ardanel::testing
