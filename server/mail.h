#pragma once
// Mail: messages to one player, each with an optional gift ("gems", "gold", "tickets",
// "potions", "drops" as whole amounts, "title" a title id) that waits in the mailbox until the
// player claims it into the game state.

#include <QString>
#include <QtGlobal>

#include "core/record.h"
#include "store.h"

namespace ardanel {

// Leaves a mail for an account; false when it could not be stored. The text is a head and a
// body joined by " : " as the mailbox shows it; the sender names who sent it (a guild, the
// administration) and is never shown as a pseudo.
bool send_mail(Store& store, qint64 account_id, const QString& sender, const QString& text,
               const Record& reward);

}  // namespace ardanel
