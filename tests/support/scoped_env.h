#pragma once
// An environment variable set (or, with a null value, unset) for one test, then restored.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace ardanel::testing {

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QString& value) : _name(name) {
        _had = qEnvironmentVariableIsSet(name);
        _old = qgetenv(name);
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value.toUtf8());
        }
    }
    ~ScopedEnv() {
        if (_had) {
            qputenv(_name, _old);
        } else {
            qunsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* _name;
    bool _had = false;
    QByteArray _old;
};

}  // namespace ardanel::testing
