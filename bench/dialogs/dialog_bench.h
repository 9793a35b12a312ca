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
            // The frame that follows, painting aside: what the event loop delivers at its end
            // (the new rows polished, shown and laid out, their repaints asked for, the old
            // ones freed) but the window's paint request. Left queued, the rows' polish and
            // repaint requests would make each freed widget search the whole queue for its
            // own, which a shown page's widgets never do.
            for (const QEvent::Type type : {QEvent::MetaCall, QEvent::PolishRequest,
                                            QEvent::LayoutRequest, QEvent::UpdateLater,
                                            QEvent::DeferredDelete}) {
                QCoreApplication::sendPostedEvents(nullptr, type);
            }
        }
    }
    UserFolder::set_override({});
}

}  // namespace ardanel
