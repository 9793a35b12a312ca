/*
 * Resolves the per-user folder anew on each call, so a changed override takes effect at the next
 * path() or file().
 */
#include "user_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace ardanel {

namespace {

// Built at first use, so it is ready whenever an override is set.
std::string& _override() {
    static std::string dir;
    return dir;
}

}  // namespace

std::string UserFolder::path() {
    QString dir = _override().empty()
                      ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                      : QString::fromStdString(_override());
    QDir().mkpath(dir);
    return dir.toStdString();
}

std::string UserFolder::file(const std::string& name) {
    return path() + "/" + name;
}

void UserFolder::set_override(std::string dir) {
    _override() = std::move(dir);
}

}  // namespace ardanel
