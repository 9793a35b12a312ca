#pragma once
// A dialog over a player state of its own in a themed window, filled again at each round and
// followed by the frame that lays it out (painting aside).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "net/api.h"
#include "net/user_folder.h"
#include "state/player_data.h"
#include "ui/main_window.h"

namespace ardanel {

template <class Dialog, class Fill>
void bench_dialog(benchmark::State& state, Fill fill) {
    QTemporaryDir dir;
    UserFolder::set_override(dir.path().toStdString());
    {
        Api api;
        PlayerData player(api);
        QWidget window;
        theme_root(&window);
        window.resize(1100, 900);
        auto* dialog = new Dialog(player, &window);
        dialog->setGeometry(window.rect());
        window.show();
        dialog->show();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            fill(*dialog, player);
            // The frame that follows, painting aside: the new rows shown and laid out, the old
            // ones freed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    UserFolder::set_override({});
}

}  // namespace ardanel
