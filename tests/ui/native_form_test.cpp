// The drawn form driven by typing and clicks; the page road through a scripted page host.
#include "ui/native_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "engine/text_label.h"
#include "support/fake_page_host.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

// Hosts a drawn form in a themed window and records what it emits. The form is a child of the
// window and is deleted with it, so the raw pointer needs no cleanup.
struct FormFixture {
    QWidget window;
    NativeForm* form = nullptr;
    std::vector<Record> sent;
    int cancels = 0;

    explicit FormFixture(int width = 1100) {
        theme_root(&window);
        window.resize(width, 760);
        form = new NativeForm(&window);
        QObject::connect(form, &NativeForm::submitted, [this](const Record& v) { sent.push_back(v); });
        QObject::connect(form, &NativeForm::canceled, [this] { ++cancels; });
        window.show();
    }
    // Returns null for an input that is not a QLineEdit. The textarea "mot" is a QPlainTextEdit,
    // so tests reach it through input() instead.
    QLineEdit* line(const char* key) { return qobject_cast<QLineEdit*>(form->input(key)); }
    void screenshot(const std::string& name) {
        testing::save_screenshot(window, name);
    }
};

// One field for each behaviour under test: a length limit, a read-only preset, a password and a
// multi-line text.
const char* ACCOUNT = R"({"title": "Mot de passe", "help": "Choisis un nouveau mot de passe.",
    "links": [{"label": "Aide", "url": "https://example.org/aide"}],
    "fields": [{"key": "pseudo", "label": "Pseudo", "max": 16},
               {"key": "code", "label": "Code", "value": "ABCD-1234", "readonly": true},
               {"key": "pw", "label": "Mot de passe", "type": "password"},
               {"key": "mot", "label": "Message", "type": "textarea"}],
    "submit": "Changer"})";

TEST(NativeForm, AFormWithoutFieldsShowsItsTwoButtons) {
    FormFixture f;
    f.form->open(parse_json(R"({"title": "Avis", "help": "Confirme ton âge."})"));
    ASSERT_TRUE(f.form->isVisible());
    EXPECT_TRUE(f.form->send_button()->isVisible());
    // No "submit" text is given, so the default caption appears; the account form below replaces
    // it with its own.
    EXPECT_EQ(f.form->send_button()->text(), "Enregistrer");
    EXPECT_TRUE(f.form->close_button()->isVisible());
    EXPECT_EQ(f.form->status_line()->text(), "");
    f.screenshot("form_no_fields_1100");
    QTest::mouseClick(f.form->send_button(), Qt::LeftButton);
    ASSERT_EQ(f.sent.size(), 1u);
    // Sending without fields still emits an empty object, which lets the owner treat it as a plain
    // confirmation.
    EXPECT_EQ(f.sent[0], Record::object());
}

// With nothing to send, the close button is the only way out, and it must report a cancel as well
// as hide the form.
TEST(NativeForm, DisplayOnlyLeavesCloseWhichCancels) {
    FormFixture f(800);
    f.form->open(parse_json(R"({"title": "Vérifie ta boîte e-mail", "display_only": true})"));
    EXPECT_FALSE(f.form->send_button()->isVisible());
    f.screenshot("form_display_only_800");
    QTest::mouseClick(f.form->close_button(), Qt::LeftButton);
    EXPECT_EQ(f.cancels, 1);
    EXPECT_FALSE(f.form->isVisible());
}

TEST(NativeForm, TypedValuesAreSentAndEmptiedOnClose) {
    FormFixture f;
    f.form->open(parse_json(ACCOUNT));
    EXPECT_EQ(f.form->send_button()->text(), "Changer");
    QTest::keyClicks(f.line("pw"), "secret123");
    // The echo mode only masks the display; text() still holds the typed password, which is what
    // gets sent.
    EXPECT_EQ(f.line("pw")->echoMode(), QLineEdit::Password);
    QTest::keyClicks(f.form->input("mot"), "bonjour");
    // A read-only field keeps its text, which stays selectable.
    QTest::keyClicks(f.line("code"), "zz");
    EXPECT_EQ(f.line("code")->text(), "ABCD-1234");
    f.line("code")->selectAll();
    EXPECT_EQ(f.line("code")->selectedText(), "ABCD-1234");
    f.screenshot("form_account_1100");
    QTest::mouseClick(f.form->send_button(), Qt::LeftButton);
    ASSERT_EQ(f.sent.size(), 1u);
    // Every field is in the record: "pseudo" was never touched and goes out as an empty string,
    // and the read-only "code" is sent with its preset value.
    EXPECT_EQ(f.sent[0], parse_json(R"({"code": "ABCD-1234", "mot": "bonjour", "pseudo": "",
                                        "pw": "secret123"})"));
    // Busy while sending; the owner's next status gives the buttons back.
    EXPECT_EQ(f.form->status_line()->text(), "Envoi…");
    EXPECT_FALSE(f.form->send_button()->isEnabled());
    EXPECT_FALSE(f.form->close_button()->isEnabled());
    // A status without the second argument ends the busy state, so the player can correct the
    // entry and send again. Passing true, as below, shows a text while keeping the buttons
    // disabled.
    f.form->status("Les deux mots de passe diffèrent.");
    EXPECT_TRUE(f.form->send_button()->isEnabled());
    EXPECT_TRUE(f.form->close_button()->isEnabled());
    f.form->status("Enregistrement…", true);
    EXPECT_FALSE(f.form->send_button()->isEnabled());
    // Closing has to work even while busy. The inputs still exist afterwards, so they must be
    // emptied, or the password would stay in the hidden form.
    f.form->close();
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_EQ(f.line("pw")->text(), "");
    EXPECT_EQ(f.line("code")->text(), "");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(f.form->input("mot"))->toPlainText(), "");
}

TEST(NativeForm, MaxCountsCharactersNotUnits) {
    FormFixture f;
    f.form->open(parse_json(R"({"title": "t", "fields": [{"key": "a", "label": "A", "max": 16},
                                                         {"key": "b", "label": "B"}]})"));
    // 20 characters outside the basic plane are 40 UTF-16 units.
    QString wide;
    // Each of these characters takes a surrogate pair, so a limit of 16 units would keep only 8 of
    // them.
    for (int i = 0; i < 20; ++i) wide += QString::fromUcs4(U"🐉", 1);
    f.line("a")->setText(wide);
    // Counted in code points: 16 of the 20 remain, which is 32 units.
    EXPECT_EQ(f.line("a")->text().toUcs4().size(), 16);
    f.line("a")->clear();
    QTest::keyClicks(f.line("a"), "abcdefghijklmnopqrstu");
    // 21 letters are typed one by one and the last five are refused, so the limit holds for key
    // presses as well as for setText().
    EXPECT_EQ(f.line("a")->text(), "abcdefghijklmnop");
    const QString long_text(1200, QChar('x'));
    f.line("b")->setText(long_text);
    // Field "b" names no maximum, so the default one cuts the 1200 characters.
    EXPECT_EQ(f.line("b")->text().size(), NativeForm::DEFAULT_MAX);
}

TEST(NativeForm, ThePageShowsTheFormAndItsAnswersAreRelayed) {
    testing::ScopedPackagedOverride script{{{NativeForm::PAGE_SCRIPT, "// the page's forms"}}};
    testing::FakePageHost host;
    // Registered before the form is built, so that the constructor finds the page object and
    // leaves the drawing to the page.
    host.add_object(NativeForm::PAGE_OBJECT);
    QWidget window;
    NativeForm form(&window, host);
    std::vector<Record> sent;
    int cancels = 0;
    QObject::connect(&form, &NativeForm::submitted, [&](const Record& v) { sent.push_back(v); });
    QObject::connect(&form, &NativeForm::canceled, [&] { ++cancels; });
    ASSERT_FALSE(form.drawn());
    form.open(parse_json(R"({"title": "t"})"));
    // On the page road the widget stays hidden even after open(); the request goes to the page
    // object, exactly once.
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(host.callbacks(NativeForm::PAGE_OBJECT, "open").size(), 1u);
    // Every answer goes through the same callback, which takes the values as JSON text and a flag
    // that tells a cancel.
    auto answer = [&](PageArgs args) { host.answer_last(NativeForm::PAGE_OBJECT, "open", args); };
    answer({Record(R"({"email": "a@b.c"})"), Record(false)});
    answer({Record("[1, 2]"), Record(false)});  // not an object: ignored, left open
    answer({Record("pas du json"), Record(false)});
    // The flag makes this a cancel whatever the text holds. Of the four answers, one is relayed as
    // values and one as a cancel; the two in between emit nothing.
    answer({Record(""), Record(true)});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], parse_json(R"({"email": "a@b.c"})"));
    EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace ardanel
