/*
 * Drives a real GuildScreen inside a window and gives tests short calls to script answers, press
 * widgets and read back what is shown. A test first registers its answers with answer(), then
 * calls open(), which creates the hall and starts its first load, and only then presses or
 * searches. Requests and answers run through the event loop, so results are awaited with
 * wait_until() or settle() before they are checked. The session holds the player state, the
 * server's request log and the lines matched by log_has(), and both the hall and the helpers work
 * on it.
 */
#pragma once
// The guild hall over a player state of its own (online against the scripted server, or
// offline) in a themed window; presses go through the real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "engine/flat_box.h"
#include "engine/text_label.h"
#include "screens/guild_screen.h"
#include "screens/guild_texts.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_waits.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"

namespace ardanel::testing {

// Answers for the scripted server.
inline Record guild_member(int64_t id, const std::string& name, const std::string& role,
                           int64_t power = 1200) {
    return Record{{"user_id", id}, {"username", name}, {"role", role}, {"power", power}};
}

inline Record guild_record(const std::string& my_role, Record members) {
    // The entries of a braced list are evaluated left to right, so the size is read before the
    // last entry moves the members away.
    return Record{
        {"name", "Les Ardents"},
        {"tag", "ARD"},
        {"emblem",
         Record{{"shape", "ecu"}, {"symbol", "lion"}, {"color", "azur"}, {"metal", "or"}}},
        {"description", "Une guilde pour tous."},
        {"members", members.size()},
        {"max_members", 30},
        {"power", 125000},
        {"gvg_points", 42},
        {"gvg_wins", 3},
        {"my_role", my_role},
        {"member_list", std::move(members)}};
}

inline Record guild_listing(int64_t id, const std::string& tag, int64_t members) {
    return Record{{"id", id},           {"tag", tag},     {"name", "Guilde " + tag},
                  {"members", members}, {"power", 50000}, {"gvg_wins", 1},
                  {"description", ""}};
}

struct GuildFixture {
    PlayerSession session;
    QWidget window;
    GuildScreen* hall = nullptr;

    explicit GuildFixture(bool online = true) : session(online) {
        UIKit::set_camp(QStringLiteral("Lumière"));
        player().camp = "Lumière";
        player().username = "Moi";
        theme_root(&window);
    }
    // Runs before the members are destroyed, so the hall goes while the player state and the
    // window still exist. Deleting a child also takes it out of its parent, so the window does not
    // delete it again. Without open() the pointer is null and nothing happens.
    ~GuildFixture() { delete hall; }

    PlayerData& player() { return *session.player; }
    TestServer& server() { return session.server; }

    void answer(const std::string& method, const std::string& path, const Record& body,
                int status = 200) {
        server().answer_json(method, path, body, status);
    }
    // The hall in a window of that size, shown (which loads its tab).
    void open(int width = 1280, int height = 720) {
        window.resize(width, height);
        auto* lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        hall = new GuildScreen(player(), &window);
        lay->addWidget(hall);
        window.show();
        frame();
    }
    void frame() { testing::settle_widgets(); }
    bool wait_until(const std::function<bool()>& pred, int ms = 3000) {
        testing::wait_for(pred, ms);
        frame();
        // Asked again because settling the widgets may change what the predicate looks at; true
        // means that it holds now, not just that it held once.
        return pred();
    }
    // Waits until no load waits and the requests settled.
    bool settle(int ms = 3000) {
        // Gives a load that is only about to start the time to do so; otherwise loading() could be
        // false too early.
        QTest::qWait(20);
        return wait_until([this] { return !hall->loading(); }, ms);
    }
    int count(const std::string& method, const std::string& path) const {
        int n = 0;
        for (const LoggedRequest& r : session.server.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // Returns the newest match, or null if there is none. The pointer leads into the server's own
    // log, so use it before that log changes.
    const LoggedRequest* last(const std::string& method, const std::string& path) const {
        const LoggedRequest* found = nullptr;
        for (const LoggedRequest& r : session.server.requests())
            if (r.method == method && r.path == path) found = &r;
        return found;
    }

    template <class T = Button>
    T* find(const QString& name) const {
        // Searches below the hall's list only and gives null if nothing matches; widgets elsewhere
        // are reached through the hall itself.
        return hall->list()->findChild<T*>(name);
    }
    template <class T = Button>
    QList<T*> all(const QString& name) const {
        return hall->list()->findChildren<T*>(name);
    }
    QStringList texts(QWidget* in = nullptr) const {
        QStringList out;
        for (TextLabel* l : (in ? in : hall->list())->findChildren<TextLabel*>()) out << l->text();
        return out;
    }
    bool shows(const QString& text) const { return texts().contains(text); }
    QStringList buttons(QWidget* in) const {
        QStringList out;
        for (Button* b : in->findChildren<Button*>()) out << b->text();
        return out;
    }

    void click(QWidget* w) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        frame();
    }
    // Presses a tab once the load under way has ended.
    void press_tab(const QString& key) {
        ASSERT_TRUE(settle());
        // The objectives button has its own accessor, the other tabs share tab_button().
        click(key == u"objectives" ? hall->objectives_button() : hall->tab_button(key));
    }
    // From the top of the list, whatever a press scrolled to.
    void screenshot(const std::string& name) {
        frame();
        if (auto* scroll = hall->findChild<QScrollArea*>(QStringLiteral("guild_scroll")))
            scroll->verticalScrollBar()->setValue(0);
        frame();
        save_screenshot(window, name);
    }
    bool log_has(const std::string& line) const {
        return std::find(session.log.begin(), session.log.end(), line) != session.log.end();
    }
};

}  // namespace ardanel::testing
