#pragma once
// What the guild, arena and ranking files share: bound values, one-row counts, small answers.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// A row of Store::query, read by column.
using Row = std::vector<QVariant>;
inline std::string text(const Row& row, size_t column) {
    return row[column].toString().toStdString();
}
inline int64_t num(const Row& row, size_t column) {
    return row[column].toLongLong();
}
inline Record record(const Row& row, size_t column, Record fallback = Record::object()) {
    Record r = parse_json(text(row, column), 32);
    return r.is_discarded() ? fallback : r;
}

// The rows of a query, its values bound in order; none on a failure.
inline std::optional<std::vector<Row>> rows(Store& store, const QString& sql,
                                            const std::vector<QVariant>& values) {
    std::optional<Store::Rows> found = store.query(sql, values);
    if (!found) return std::nullopt;
    return std::move(found->rows);
}
// The first column of the first row of a query, none when no row or on a failure.
inline std::optional<int64_t> one(Store& store, const QString& sql,
                                  const std::vector<QVariant>& values) {
    const std::optional<Store::Rows> found = store.query(sql, values);
    if (!found || found->rows.empty() || found->rows.front().empty()) return std::nullopt;
    return found->rows.front().front().toLongLong();
}
// A statement without rows to read.
inline bool run(Store& store, const QString& sql, const std::vector<QVariant>& values) {
    return store.query(sql, values).has_value();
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
