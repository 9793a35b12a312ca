#pragma once
// The guild hall's texts that depend on nothing but their values: French dates, plurals, role
// names and colours, the buttons a viewer sees on a member's row, the contests' rule lines and
// the outcome of a raid attack.

#include <QColor>
#include <QString>
#include <vector>

#include "core/record.h"

namespace ardanel {

class GuildTexts {
  public:
    GuildTexts() = delete;

    // "2026-03-02" is "2 mars"; a text that is no real date (three hyphen-joined groups of
    // digits, month 1 to 12, day within its month) is given back unchanged.
    static QString fr_date(const QString& text);
    // "s" from 2 on: 0 and 1 stay singular.
    static QString plural(qint64 n);
    // "1er", "2e", ...
    static QString rank_text(qint64 rank);

    // "Chef", "Officier", "Membre"; any other key as it is.
    static QString role_name(const QString& role);
    // Gold for the chef, purple for officers, muted for members and unknown keys.
    static QColor role_color(const QString& role);

    // A button of a member's row: its text, and what it sends ("role" with the role it gives,
    // or "kick"). Handing over the lead and excluding take a second press.
    struct RoleButton {
        QString text;
        QString action;
        QString role;
        bool confirm = false;
        bool operator==(const RoleButton&) const = default;
    };
    static std::vector<RoleButton> role_buttons(const QString& viewer_role,
                                                const QString& member_role, bool own_row);

    // The rule line of the guild war, from the server's state.
    static QString gvg_rules(const Record& gvg);
    // The rule line of the raid, from the packaged raid block.
    static QString raid_rules(const Record& raid_rules);
    // "Attaques illimitées" without a daily limit, else the attacks left of the day's.
    static QString raid_attacks_line(const Record& raid);
    // "%d gemmes · %s or · %d butin%s" of a reward record.
    static QString raid_reward(const Record& reward);
    // The text of a raid attack's result panel, from the attack's answer.
    static QString raid_outcome(const Record& answer);
};

}  // namespace ardanel
