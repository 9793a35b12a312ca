#pragma once
// The gear dialog over a player state of its own, offline with a fixture bag or online against
// the scripted server, in a themed window; presses go through the real buttons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "dialogs/gear_compare_box.h"
#include "dialogs/gear_dialog.h"
#include "engine/text_label.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "support/widget_waits.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"

namespace ardanel::testing {

// Six items and five runes: two free ★3 items, a locked ★3, a ★3 worn by Pip, a ★4 worn by Brann
// with a rune, and a ★5 at the highest level with three empty sockets.
inline const char* GEAR_BAG = R"({
  "items": [
    {"uid": "i1", "slot": "arme", "rarity": 3, "level": 0, "runes": [""], "hero": "", "locked": false},
    {"uid": "i2", "slot": "armure", "rarity": 3, "level": 2, "runes": [""], "hero": "", "locked": false},
    {"uid": "i3", "slot": "arme", "rarity": 4, "level": 1, "runes": ["r1", ""], "hero": "brann", "locked": false},
    {"uid": "i4", "slot": "talisman", "rarity": 3, "level": 0, "runes": [""], "hero": "", "locked": true},
    {"uid": "i5", "slot": "arme", "rarity": 5, "level": 15, "runes": ["", "", ""], "hero": "", "locked": false},
    {"uid": "i6", "slot": "arme", "rarity": 3, "level": 0, "runes": [""], "hero": "pip", "locked": false}
  ],
  "runes": [
    {"uid": "r1", "type": "aube", "rarity": 4, "item": "i3", "locked": false},
    {"uid": "r2", "type": "roc", "rarity": 3, "item": "", "locked": false},
    {"uid": "r3", "type": "seve", "rarity": 3, "item": "", "locked": true},
    {"uid": "r9", "type": "zephyr", "rarity": 3, "item": "", "locked": false},
    {"uid": "r10", "type": "zephyr", "rarity": 3, "item": "", "locked": false}
  ]
})";

struct GearDialogFixture {
    PlayerSession session;
    QWidget window;
    GearDialog* dialog = nullptr;

    explicit GearDialogFixture(bool online = false, std::map<std::string, std::string> files = {})
        : session(online, std::move(files)) {
        UIKit::set_camp(QStringLiteral("Lumière"));
        theme_root(&window);
        window.resize(1100, 900);
        dialog = new GearDialog(player(), &window);
        window.show();
        frame();
    }
    ~GearDialogFixture() { delete dialog; }

    PlayerData& player() { return *session.player; }

    // The fixture bag with its gold, offline straight into the state.
    void bag(int64_t gold = 1000) {
        const Record b = parse_json(GEAR_BAG);
        player().items = b["items"];
        player().runes = b["runes"];
        player().gold = gold;
        Q_EMIT player().changed();
        frame();
    }
    // The whole state the server sends with the bag (the four starters owned).
    Record server_state(int64_t gold = 1000) const {
        const Record b = parse_json(GEAR_BAG);
        Record owned = Record::object();
        for (const auto& id : PlayerState::STARTERS) owned[std::string(id)] = 1;
        return Record{{"gold", gold}, {"collection", owned}, {"levels", owned},
                      {"items", b["items"]}, {"runes", b["runes"]}};
    }

    // What was queued for the end of the frame, and the frames that build the rest of a list.
    void frame() {
        for (int i = 0; i < 100; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            if (!dialog->building()) break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs the event loop until pred holds (two seconds at most).
    bool wait_until(const std::function<bool()>& pred) {
        return testing::wait_for(pred, 2000);
    }

    // The event loop for a while, for answers that must not change anything.
    void settle(int ms = 250) {
        testing::run_events_for(ms);
    }
    Button* button(const QString& name) const {
        return dialog->findChild<Button*>(name, Qt::FindChildrenRecursively);
    }
    // The visible button of that name in the current list, or the box's.
    Button* shown(const QString& name) const {
        for (Button* b : dialog->findChildren<Button*>(name))
            if (b->isVisibleTo(&window) && b->window() == &window) return b;
        return nullptr;
    }
    QString text_of(const QString& name) const {
        Button* b = shown(name);
        return b ? b->text() : QStringLiteral("<absent>");
    }
    // A press, without handing the frame its queued work.
    void press(const QString& name) {
        Button* b = shown(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        ASSERT_TRUE(b->isEnabled()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // A press, then the end of its frame.
    void click(const QString& name) {
        press(name);
        frame();
    }
    // Every text of the list, in order.
    QStringList lines() const {
        QStringList out;
        if (!dialog->list()) return out;
        for (TextLabel* l : dialog->list()->findChildren<TextLabel*>()) out << l->text();
        return out;
    }
    bool has_line(const QString& text) const { return lines().contains(text); }
    // The object names of the list's rows of a kind ("item_" or "rune_"), top to bottom.
    QStringList rows(const QString& prefix) const {
        QStringList out;
        std::function<void(QLayout*)> walk = [&](QLayout* lines) {
            for (int i = 0; lines && i < lines->count(); ++i) {
                QWidget* w = lines->itemAt(i)->widget();
                if (!w) continue;
                if (w->objectName() == QLatin1String("rows")) walk(w->layout());  // a batch of rows
                if (w->objectName().startsWith(prefix)) out << w->objectName().mid(prefix.size());
            }
        };
        walk(dialog->list() ? dialog->list()->layout() : nullptr);
        return out;
    }
    void screenshot(const std::string& name) {
        frame();
        save_screenshot(window, name);
    }
    bool log_has(const std::string& line) const {
        return std::find(session.log.begin(), session.log.end(), line) != session.log.end();
    }
};

}  // namespace ardanel::testing
