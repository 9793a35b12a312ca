#pragma once
// What the guild, arena and ranking files share: bound values, one-row counts, small answers.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string>

#include "core/record.h"
#include "http_server.h"
#include "store.h"

namespace ardanel::social {

inline QVariant i(int64_t n) {
    return QVariant(static_cast<qlonglong>(n));
}
inline QVariant t(const std::string& s) {
    return QVariant(QString::fromStdString(s));
}
inline std::string text(const QSqlQuery& q, int column) {
    return q.value(column).toString().toStdString();
}
inline int64_t num(const QSqlQuery& q, int column) {
    return q.value(column).toLongLong();
}
// A stored record column; an empty object when it does not parse.
inline Record record(const QSqlQuery& q, int column, Record fallback = Record::object()) {
    Record r = parse_json(text(q, column), 32);
    return r.is_discarded() ? fallback : r;
}

// The first column of the first row of a query, none when no row or on a failure.
inline std::optional<int64_t> one(Store& store, const QString& sql,
                                  std::initializer_list<QVariant> values) {
    std::optional<int64_t> out;
    store.run([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!Store::exec(q, sql, values)) return false;
        out.reset();
        if (q.next()) out = q.value(0).toLongLong();
        return true;
    });
    return out;
}
// A statement without rows to read.
inline bool run(Store& store, const QString& sql, std::initializer_list<QVariant> values) {
    return store.run([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        return Store::exec(q, sql, values);
    });
}

inline HttpReply ok() {
    return HttpReply::json(Record{{"ok", true}});
}
inline HttpReply answer(const char* key, Record value) {
    Record r = Record::object();
    r[key] = std::move(value);
    return HttpReply::json(std::move(r));
}

}  // namespace ardanel::social
