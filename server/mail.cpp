/*
 * Stores one mail as a single unclaimed row stamped with the current time, and reports success
 * only when the store says that one row was added.
 */
#include "mail.h"

#include <QDateTime>

namespace ardanel {

bool send_mail(Store& store, qint64 account_id, const QString& sender, const QString& text,
               const Record& reward) {
    // A reward that is not an object, such as null, is stored as an empty object, so the column
    // keeps one shape.
    const Record gift = reward.is_object() ? reward : Record::object();
    const std::optional<Store::Rows> done = store.query(
        "INSERT INTO mail (account_id, sender, text, reward, created, claimed) "
        "VALUES (?, ?, ?, ?, ?, 0)",
        {QVariant(account_id), sender, text, QString::fromStdString(dump_json(gift)),
         QVariant(static_cast<qlonglong>(QDateTime::currentSecsSinceEpoch()))});
    return done && done->affected == 1;
}

}  // namespace ardanel
