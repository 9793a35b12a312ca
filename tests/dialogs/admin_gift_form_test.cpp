// The administrator's gift form against the scripted server: the amounts read from what is
// typed, the targets refused, and what a gift reaching one player or nobody leaves.
#include "dialogs/admin_gift_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "support/widget_waits.h"
#include "ui/button.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

using testing::PlayerSession;

// The form is a child of the window, which deletes it; the pointer here owns nothing. The session
// is declared before the window and so outlives both.
struct GiftFixture {
    PlayerSession session;
    QWidget window;
    AdminGiftForm* form = nullptr;

    GiftFixture() {
        session.player->admin = true;
        session.player->logged_in = true;
        theme_root(&window);
        window.resize(1100, 900);
        form = new AdminGiftForm(*session.player, &window);
        window.show();
        form->open();
    }
    // Replaces the content, then types key by key so that the field treats the text as it would a
    // player's typing.
    static void type(QLineEdit* line, const QString& text) {
        line->clear();
        QTest::keyClicks(line, text);
    }
    // The button is checked first because a click on a disabled one is silently ignored, and tests
    // expecting no request would then pass for the wrong reason.
    void send() {
        ASSERT_TRUE(form->send_button()->isEnabled());
        QTest::mouseClick(form->send_button(), Qt::LeftButton, {}, form->send_button()->rect().center());
    }
    bool until(const std::function<bool()>& pred) {
        return testing::wait_for(pred);
    }
    // For the tests where nothing should happen: there is no condition to wait for, so events run
    // for a set time and a stray request gets the chance to show up.
    void settle() {
        testing::run_events_for(100);
    }
    bool logged(const std::string& line) const {
        return std::find(session.log.begin(), session.log.end(), line) != session.log.end();
    }
};

TEST(AdminGiftForm, AmountsCountTheirDigitsAlone) {
    GiftFixture f;
    f.session.server.answer_json("POST", "/admin/gift", Record{{"sent", 1}});
    // One text per amount field, in the order tickets, gems, gold, potions. What is not a digit is
    // dropped, so "-5" becomes 5 and never a negative gift, "a1b2" becomes 12, and an empty field
    // is sent as 0.
    const std::vector<std::pair<QString, int64_t>> typed = {
        {"1 000", 1000}, {"-5", 5}, {"a1b2", 12}, {"", 0}};
    f.type(f.form->target(), "  Lina ");
    for (int i = 0; i < 4; ++i) f.type(f.form->amount_field(i), typed[size_t(i)].first);
    f.type(f.form->message(), "  Bravo !  ");
    testing::save_screenshot(f.window, "admin_gift");
    f.send();
    ASSERT_TRUE(f.until([&] { return !f.form->isVisible(); }));
    ASSERT_EQ(f.session.server.count("/admin/gift"), 1);
    // Target and message are trimmed in the request only; the fields keep their spaces, as the
    // reopened form shows further down.
    EXPECT_EQ(f.session.server.requests().back().json(),
              Record({{"target", "Lina"}, {"message", "Bravo !"}, {"tickets", 1000}, {"gems", 5},
                      {"gold", 12}, {"potions", 0}}));
    EXPECT_TRUE(f.logged("notice: Cadeau envoyé à 1 joueur."));
    // The next opening: empty amounts, the same target and message.
    f.form->open();
    // Amounts are emptied so that a second gift does not repeat the first by accident, while
    // target and message stay for a follow-up.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.form->amount_field(i)->text().isEmpty());
    EXPECT_EQ(f.form->target()->text(), "  Lina ");
    EXPECT_EQ(f.form->message()->text(), "  Bravo !  ");
    EXPECT_EQ(f.form->send_button()->text(), AdminGiftForm::SEND);
}

TEST(AdminGiftForm, TargetsWithoutTheBoxAreRefused) {
    // A row has either a refusal or a target, the other being null, and the loop picks its checks
    // from that.
    struct Row {
        QString typed;
        bool everyone;
        const char* refusal;  // null: sent, with this target
        const char* target;
    };
    // A gift to all players needs the box. A star typed by hand is refused even with spaces around
    // it, and once the box is ticked the target sent is "*" whatever the field holds, "Lina"
    // included.
    const std::vector<Row> rows = {
        {"*", false, AdminGiftForm::STAR_TYPED, nullptr},
        {"  *  ", false, AdminGiftForm::STAR_TYPED, nullptr},
        {"   ", false, AdminGiftForm::NO_TARGET, nullptr},
        {"", false, AdminGiftForm::NO_TARGET, nullptr},
        {"*", true, nullptr, "*"},
        {"Lina", true, nullptr, "*"},
        {"", true, nullptr, "*"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        // A fresh fixture for each row, so that request counts and log lines start from nothing.
        GiftFixture f;
        f.session.server.answer_json("POST", "/admin/gift", Record{{"sent", 2}});
        f.type(f.form->target(), row.typed);
        // The click lands near the left edge because a check box reacts on its mark and label
        // alone; the centre of a wide one may be empty space.
        if (row.everyone) QTest::mouseClick(f.form->everyone(), Qt::LeftButton, {}, QPoint(12, f.form->everyone()->height() / 2));
        ASSERT_EQ(f.form->everyone()->isChecked(), row.everyone);
        EXPECT_EQ(f.form->target()->isReadOnly(), row.everyone);
        f.send();
        if (row.refusal) {
            f.settle();
            EXPECT_EQ(f.session.server.count("/admin/gift"), 0);
            EXPECT_TRUE(f.logged(std::string("error: ") + row.refusal));
            EXPECT_TRUE(f.form->isVisible());
        } else {
            ASSERT_TRUE(f.until([&] { return !f.form->isVisible(); }));
            EXPECT_EQ(get_string(f.session.server.requests().back().json(), "target"), row.target);
            EXPECT_TRUE(f.logged("notice: Cadeau envoyé à 2 joueurs."));
        }
    }
}

// A success that reached 0 players is treated like a refusal: the form stays open with its
// amounts, ready for another name.
TEST(AdminGiftForm, AGiftReachingNobodyKeepsTheForm) {
    for (int status : {200, 400}) {
        SCOPED_TRACE(status);
        GiftFixture f;
        f.session.server.answer_json("POST", "/admin/gift",
                                     status == 200 ? Record{{"sent", 0}} : Record{{"detail", "Inconnu."}},
                                     status);
        f.type(f.form->target(), "Personne");
        f.type(f.form->amount_field(1), "50");
        f.send();
        // Checked right after the click, before events run again, so the button has to change
        // within the click itself. That is what stops a second click from sending the gift twice.
        EXPECT_EQ(f.form->send_button()->text(), AdminGiftForm::SENDING);
        EXPECT_FALSE(f.form->send_button()->isEnabled());
        ASSERT_TRUE(f.until([&] { return f.form->send_button()->isEnabled(); }));
        EXPECT_TRUE(f.form->isVisible());
        EXPECT_EQ(f.form->amount_field(1)->text(), "50");
        EXPECT_EQ(f.form->send_button()->text(), AdminGiftForm::SEND);
        // Looks for the prefix at position 0: no success message may appear in either case.
        for (const std::string& line : f.session.log) EXPECT_EQ(line.rfind("notice:", 0), std::string::npos);
        // The server's own reason is logged for the 400; the 200 carries none, so this line must
        // be absent there.
        EXPECT_EQ(f.logged("error: Inconnu."), status == 400);
    }
}

TEST(AdminGiftForm, WithoutRightsNothingLeaves) {
    GiftFixture f;
    // The right is withdrawn after the form was opened, so it is the sending that must check it,
    // not just the opening.
    f.session.player->admin = false;
    f.type(f.form->target(), "Lina");
    f.send();
    f.settle();
    EXPECT_EQ(f.session.server.count("/admin/gift"), 0);
    EXPECT_TRUE(f.form->isVisible());
    // A refusal before any request must not leave the button stuck in its sending state.
    EXPECT_TRUE(f.form->send_button()->isEnabled());
}

}  // namespace
}  // namespace ardanel
