// The support page against the scripted server: the new request's checks and context, what
// each view shows, and the two-press deletion whose confirmation never outlives the page.
#include "dialogs/support_dialog.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "engine/text_label.h"
#include "net/api.h"
#include "state/build_info.h"
#include "state/player_data_fixture.h"
#include "support/fake_page_host.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "support/widget_waits.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/native_form.h"

namespace ardanel {
namespace {

using testing::PlayerSession;

// Request 7 is open, has no reply and points to a reported message, and its text holds markup.
// Request 8 is closed and answered, with no reported message. The third has no id, so nothing can
// be done to it.
const Record TICKETS = parse_json(R"({"tickets": [
  {"id": 7, "kind": "bug", "status": "ouvert", "message": "<b>Écran noir</b>", "reply": "",
   "username": "Lina", "context": "B · Linux", "message_id": 55},
  {"id": 8, "kind": "question", "status": "fermé", "message": "Comment ?", "reply": "Ainsi.",
   "username": "Tom", "context": "B · Android"},
  {"kind": "bug", "status": "ouvert", "message": "Sans numéro"}
]})");

struct SupportFixture {
    // Declared before the window so that the player outlives the dialog, which the window owns and
    // which keeps working on that player.
    PlayerSession session;
    QWidget window;
    SupportDialog* dialog = nullptr;

    // extra: packaged files to replace (the page's form script).
    explicit SupportFixture(bool admin = false, std::map<std::string, std::string> extra = {})
        : session(true, std::move(extra)) {
        // The login is set by hand, without going through a login request that would show up in
        // the counts.
        session.player->logged_in = true;
        session.player->admin = admin;
        session.api->save_session("jeton");
        // Both routes give the same list, so a difference between the two views can only come from
        // the dialog. The answers must be ready before the first load.
        session.server.answer_json("GET", "/support", TICKETS);
        session.server.answer_json("GET", "/admin/support", TICKETS);
        theme_root(&window);
        window.resize(1100, 1400);
        dialog = new SupportDialog(*session.player, &window);
        dialog->setGeometry(window.rect());
        window.show();
    }
    bool until(const std::function<bool()>& pred) {
        return testing::wait_for(pred);
    }
    // A failed ASSERT in here leaves only this helper. The test is marked as failed but carries on
    // with its next line.
    void loaded() { ASSERT_TRUE(until([&] { return !dialog->busy(); })); }
    void open() {
        dialog->open();
        loaded();
    }
    // Returns the first match in the list, so with several requests it is the button of the
    // topmost one, number 7. It is looked up anew for each press, since a redraw may have replaced
    // the buttons.
    Button* button(const QString& text) const {
        for (Button* b : dialog->list()->findChildren<Button*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Counts whole texts only, so a caption inside a longer line does not add to the result.
    int count(const QString& text) const { return int(dialog->texts().count(text)); }
    // Finds only buttons inside the dialog's list and waits until the dialog is idle, so the next
    // check sees the result of the press. The form's send button has to be clicked directly.
    void press(const QString& text) {
        Button* b = button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        loaded();
    }
    void screenshot(const std::string& name) {
        QCoreApplication::processEvents();
        testing::save_screenshot(window, name);
    }
    // The whole line has to match, including the "notice: " in front.
    bool logged(const std::string& line) const {
        return std::find(session.log.begin(), session.log.end(), line) != session.log.end();
    }
    // The requests sent to a route with a method, oldest first.
    std::vector<Record> sent(const std::string& method, const std::string& path) const {
        std::vector<Record> out;
        for (const auto& r : session.server.requests())
            if (r.method == method && r.path == path) out.push_back(r.json());
        return out;
    }
};

TEST(SupportDialog, EachViewShowsItsOwnLines) {
    SupportFixture player_view(false);
    player_view.open();
    QStringList t = player_view.dialog->texts();
    EXPECT_EQ(player_view.dialog->status_line()->text(), "Mes demandes");
    EXPECT_TRUE(t.contains("#7 · bug · ouvert"));
    // The markup is expected exactly as it was typed.
    EXPECT_TRUE(t.contains("<b>Écran noir</b>"));
    EXPECT_TRUE(t.contains("Réponse : Ainsi."));
    // A player sees neither the context nor the sender's name, and none of the administrator's
    // buttons.
    for (const char* absent : {"B · Linux", "#7 · bug · ouvert · Lina", "Répondre et fermer",
                               "Supprimer le message signalé", SupportDialog::DELETE_CLOSED,
                               "Administration du support"})
        EXPECT_FALSE(t.contains(absent)) << absent;
    // The request without a number has no buttons.
    EXPECT_EQ(player_view.count(SupportDialog::DELETE_ONE), 2);
    player_view.screenshot("support_player");

    SupportFixture admin(true);
    admin.open();
    // An administrator also starts on their own requests. The other list is loaded only when the
    // view is switched.
    EXPECT_EQ(admin.session.server.count("/support"), 1);
    admin.press("Administration du support");
    EXPECT_TRUE(admin.dialog->admin_view());
    EXPECT_EQ(admin.session.server.count("/admin/support"), 1);
    // The list is a copy taken at one moment, so it is read again after the switch.
    t = admin.dialog->texts();
    EXPECT_EQ(admin.dialog->status_line()->text(), "Demandes reçues");
    for (const char* shown : {"#7 · bug · ouvert · Lina", "B · Linux", "Supprimer le message signalé",
                              SupportDialog::DELETE_CLOSED, "Mes demandes",
                              "Statistiques de la bêta : Menu → Tableau de bord."})
        EXPECT_TRUE(t.contains(shown)) << shown;
    // Both numbered requests can be replied to, the closed one included. The one without a number
    // cannot.
    EXPECT_EQ(admin.count("Répondre et fermer"), 2);
    // Only request 7 carries a message_id, so only it offers to delete the reported message.
    EXPECT_EQ(admin.count("Supprimer le message signalé"), 1);
    admin.screenshot("support_admin");
}

TEST(SupportDialog, ANewRequestIsCheckedAndCarriesItsContext) {
    SupportFixture f;
    f.session.server.answer_json("POST", "/support", Record{{"ok", true}});
    f.open();
    f.press("Signaler un problème");
    ASSERT_TRUE(f.dialog->form()->isVisible());
    auto* box = qobject_cast<QPlainTextEdit*>(f.dialog->form()->input("message"));
    // The form hands out a general input, and the message is expected to be a multi-line box.
    ASSERT_NE(box, nullptr);
    box->setPlainText(QStringLiteral("     neuf lett     "));  // 9 characters inside the spaces
    // An ordinary click instead of press(), because this button belongs to the form and not to the
    // list.
    QTest::mouseClick(f.dialog->form()->send_button(), Qt::LeftButton, {},
                      f.dialog->form()->send_button()->rect().center());
    // The result is not checked here: if the wait runs out, the comparison below fails and prints
    // the text that was shown instead.
    f.until([&] { return f.dialog->form()->status_line()->text().contains("tu en as"); });
    EXPECT_EQ(f.dialog->form()->status_line()->text(),
              "Ta demande est trop courte : écris au moins 10 caractères (tu en as 9).");
    EXPECT_EQ(f.session.server.count("/support"), 1);  // the load only
    f.screenshot("support_form");
    box->setPlainText(QStringLiteral("  Le jeu se fige au combat.  "));
    QTest::mouseClick(f.dialog->form()->send_button(), Qt::LeftButton, {},
                      f.dialog->form()->send_button()->rect().center());
    // The form closes only once the request has gone through, so its disappearance is the sign to
    // look at the log.
    ASSERT_TRUE(f.until([&] { return !f.dialog->form()->isVisible(); }));
    const auto& log = f.session.server.requests();
    // Searched for by its method, because the list is loaded through the same path and may be
    // asked for again after the sending.
    auto sent = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.method == "POST"; });
    ASSERT_NE(sent, log.end());
    // The spaces around the message are gone, and the kind follows from the button that opened the
    // form.
    EXPECT_EQ(sent->json(), Record({{"kind", "bug"},
                                    {"message", "Le jeu se fige au combat."},
                                    {"context", SupportDialog::context().toStdString()}}));
    EXPECT_TRUE(SupportDialog::context().startsWith(QString::fromLatin1(BuildInfo::BUILD) + " · "));
}

TEST(SupportDialog, AWaitingDeleteNeverOutlivesThePage) {
    SupportFixture f(true);
    f.session.server.answer_json("POST", "/support/delete", Record{{"removed", 1}});
    f.open();
    f.press(SupportDialog::DELETE_ONE);
    // Holds the number of the request waiting for its second press. It is 7, as press() takes the
    // first button with that caption.
    EXPECT_EQ(f.dialog->confirm_delete(), 7);
    // Only the pressed button changes its caption. The other request keeps its normal one.
    EXPECT_EQ(f.count(SupportDialog::CONFIRM_TEXT), 1);
    // Closed and opened again: the first press is forgotten.
    f.dialog->hide();
    f.open();
    // The page was reopened with the same requests, so the number is forgotten because of the
    // closing and not because request 7 is gone.
    EXPECT_EQ(f.dialog->confirm_delete(), SupportDialog::NO_CONFIRM);
    EXPECT_EQ(f.count(SupportDialog::CONFIRM_TEXT), 0);
    // A view switch forgets it too.
    f.press(SupportDialog::DELETE_ONE);
    f.press("Administration du support");
    EXPECT_EQ(f.dialog->confirm_delete(), SupportDialog::NO_CONFIRM);
    // Back to the player's own list, so the next first press and the refresh button belong to that
    // view.
    f.press("Mes demandes");
    // A load that no longer lists the request forgets it.
    f.press(SupportDialog::DELETE_ONE);
    f.session.server.answer_json("GET", "/support", parse_json(R"({"tickets": []})"));
    f.press("Actualiser mes demandes");
    EXPECT_EQ(f.dialog->confirm_delete(), SupportDialog::NO_CONFIRM);
    EXPECT_TRUE(f.dialog->texts().contains("Aucune demande."));
    // Three first presses so far, each one forgotten, and nothing may have been sent for them.
    EXPECT_EQ(f.session.server.count("/support/delete"), 0);
    // Two presses on the same button delete.
    f.session.server.answer_json("GET", "/support", TICKETS);
    f.press("Actualiser mes demandes");
    f.press(SupportDialog::DELETE_ONE);
    // The button is found by its new caption, so this step also needs the first press to have
    // changed it.
    f.press(SupportDialog::CONFIRM_TEXT);
    ASSERT_TRUE(f.until([&] { return f.logged("notice: Demande supprimée."); }));
    f.loaded();
    EXPECT_EQ(f.session.server.count("/support/delete"), 1);
    // After the deletion the list is loaded again, so the last request is for the list and not for
    // the deletion.
    EXPECT_EQ(f.session.server.requests().back().path, "/support");
}

TEST(SupportDialog, TheBulkNoticeCountsTheClosedRequests) {
    for (int removed : {1, 2}) {
        SupportFixture f(true);
        // The list holds a single closed request, yet the second pass answers 2. The notice must
        // therefore take its number from the server and not from what is on screen.
        f.session.server.answer_json("POST", "/admin/support/delete", Record{{"removed", removed}});
        f.open();
        f.press("Administration du support");
        f.press(SupportDialog::DELETE_CLOSED);
        // The bulk deletion asks for the same second press as a single one.
        f.press(SupportDialog::CONFIRM_TEXT);
        ASSERT_TRUE(f.until([&] {
            return f.logged(removed == 1 ? "notice: 1 demande fermée supprimée."
                                         : "notice: 2 demandes fermées supprimées.");
        }));
        ASSERT_EQ(f.session.server.count("/admin/support/delete"), 1);
        for (const auto& r : f.session.server.requests()) {
            if (r.path == "/admin/support/delete") {
                // The bulk deletion is sent with the id 0 instead of a request's number.
                EXPECT_EQ(r.json(), Record({{"id", 0}}));
            }
        }
    }
}

// The web build: the page draws the request and reply forms; its answers take the same check
// and routes, and the status line goes back to the page.
TEST(SupportDialog, ThePageDrawsTheFormsAndItsAnswersTakeTheSameRoad) {
    // Set up before the fixture, so the page is already there when the dialog builds its form, and
    // still there when the dialog is destroyed.
    testing::FakePageHost page;
    page.add_object(NativeForm::PAGE_OBJECT);
    // Puts a stand-alone text in place of the page's form script, so the test does not need the
    // packaged one.
    SupportFixture f(
        true, std::map<std::string, std::string>{{NativeForm::PAGE_SCRIPT, "/* formulaires */"}});
    // The form has to leave the drawing to the page. Otherwise the rest of the test would be
    // checking the ordinary widgets.
    ASSERT_FALSE(f.dialog->form()->drawn());
    f.session.server.answer_json("POST", "/support", Record{{"ok", true}});
    f.session.server.answer_json("POST", "/admin/support/reply", Record{{"ok", true}});
    const std::string object = NativeForm::PAGE_OBJECT;
    // Answers the latest open call with the values a user would have typed. It does not wait for
    // the dialog to react, so each use is followed by a wait.
    auto answer = [&](const char* values) {
        ASSERT_TRUE(page.answer_last(object, "open", {Record(values), Record(false)}));
    };
    f.open();
    f.press("Signaler un problème");
    // The form's own widget stays hidden, since the page is the one showing it.
    EXPECT_FALSE(f.dialog->form()->isVisible());
    ASSERT_EQ(page.lines("call " + object + ".open").size(), 1u);
    EXPECT_NE(page.lines("call " + object + ".open")[0].find("Signaler un problème"),
              std::string::npos);

    // The same nine letters between spaces as in the form test: trimmed, they are one short of the
    // ten required.
    answer(R"({"message": "     neuf lett     "})");
    f.loaded();
    // The refusal is sent back to the page as a single status call. The text goes through
    // dump_json so that it is quoted just as the call needs it.
    EXPECT_EQ(page.lines("call " + object + ".status"),
              (std::vector<std::string>{
                  "call ArdanelForms.status(" +
                  dump_json(Record("Ta demande est trop courte : écris au moins 10 caractères "
                                   "(tu en as 9).")) +
                  ", false)"}));
    EXPECT_TRUE(f.sent("POST", "/support").empty());

    // Given to the same open call as the refused answer, so after a refusal the user can correct
    // the text without the form being opened again.
    answer(R"({"message": "  Le jeu se fige au combat.  "})");
    // One GET for the opening and one for the reload after sending. Waiting for the second makes
    // sure the sending is complete.
    ASSERT_TRUE(f.until([&] { return f.sent("GET", "/support").size() == 2; }));
    f.loaded();
    // The page's answer held only the message. The kind and the context are added by the dialog.
    EXPECT_EQ(f.sent("POST", "/support"),
              (std::vector<Record>{Record{{"kind", "bug"},
                                          {"message", "Le jeu se fige au combat."},
                                          {"context", SupportDialog::context().toStdString()}}}));
    EXPECT_FALSE(page.lines("call " + object + ".close").empty());

    // The administrator's reply closes the request it answers.
    f.press("Administration du support");
    // Two requests offer this button and press() takes the first, so the reply belongs to request
    // 7.
    f.press("Répondre et fermer");
    ASSERT_EQ(page.lines("call " + object + ".open").size(), 2u);
    // Index 1 is the second opening, as the new request was the first. The request's number has to
    // appear in what the page is given.
    EXPECT_NE(page.lines("call " + object + ".open")[1].find("#7"), std::string::npos);
    answer(R"({"reply": "Corrigé dans la prochaine version."})");
    ASSERT_TRUE(f.until([&] { return f.sent("POST", "/admin/support/reply").size() == 1; }));
    f.loaded();
    // "close" is sent along with the reply, so answering and closing take one request.
    EXPECT_EQ(f.sent("POST", "/admin/support/reply")[0],
              Record({{"id", 7}, {"reply", "Corrigé dans la prochaine version."}, {"close", true}}));
}

TEST(SupportDialog, OfflineShowsOnlyTheNotice) {
    PlayerSession session(false);
    QWidget window;
    theme_root(&window);
    // Declared after its parent so that it is destroyed first. In the other order the window would
    // delete a dialog that lives on the stack.
    SupportDialog dialog(*session.player, &window);
    // Nothing is waited for: without a server the notice is in place as soon as open() returns.
    dialog.open();
    EXPECT_EQ(dialog.status_line()->text(), "Le support nécessite une connexion au serveur.");
    // The whole list is compared, so no request, refresh button or form button may appear beside
    // the notice.
    EXPECT_EQ(dialog.texts(), QStringList({"Aide et support", "Fermer",
                                           "Le support nécessite une connexion au serveur."}));
}

}  // namespace
}  // namespace ardanel
