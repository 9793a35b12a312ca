#pragma once
// Battles for the replay's tests: a hand-made log written one event per line, the stored record
// of a real four-against-four fight, and a field of its own on the frame clock stepped by hand.

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_replay.h"
#include "core/packaged_files.h"
#include "core/record.h"
#include "core/rng.h"
#include "engine/frame_clock.h"
#include "rules/battle_fixture.h"
#include "rules/battle_sim.h"
#include "support/test_support.h"
#include "ui/visuals.h"

namespace ardanel::testing {

inline Record replay_unit(const std::string& id, const std::string& name, const std::string& role,
                          const std::string& element, int64_t hp, bool boss = false) {
    Record u = fighter(role, element, hp, 100, 50, 100, id);
    u["name"] = name;
    if (boss) u["boss"] = true;
    return u;
}

// Writes a log by hand: each call appends one event; snapshot() copies the rows kept in hp.
struct LogWriter {
    Record rec = Record::object();
    std::vector<int64_t> hp;
    std::vector<int64_t> energy;
    std::vector<int64_t> shield, stun;

    explicit LogWriter(Record units, int attackers) {
        rec["winner"] = "player";
        rec["rounds"] = 2;
        rec["events"] = Record::array();
        for (const Record& u : units) {
            hp.push_back(get_int(get_value(u, "stats"), "hp"));
            energy.push_back(0);
            shield.push_back(0);
            stun.push_back(0);
        }
        rec["units"] = std::move(units);
        rec["attackers"] = attackers;
        event("start");
        snapshot();
    }
    Record& event(const std::string& type) {
        Record e = Record::object();
        e["type"] = type;
        rec["events"].push_back(std::move(e));
        return rec["events"].back();
    }
    void round(int n) { event("round")["n"] = n; }
    void action(int unit, const std::string& skill_name = {}) {
        Record& e = event("action");
        e["unit"] = unit;
        e["skill"] = !skill_name.empty();
        if (!skill_name.empty()) e["skill_name"] = skill_name;
    }
    void damage(int src, int unit, int64_t amount, const std::string& eff = {}) {
        Record& e = event("damage");
        e["src"] = src;
        e["unit"] = unit;
        e["amount"] = amount;
        e["eff"] = eff;
        if (unit >= 0 && static_cast<size_t>(unit) < hp.size()) {
            int64_t& left = hp[static_cast<size_t>(unit)];
            left = amount >= left ? 0 : left - amount;
        }
    }
    void on(const std::string& type, int unit) { event(type)["unit"] = unit; }
    void amount(const std::string& type, int unit, int64_t v) {
        Record& e = event(type);
        e["unit"] = unit;
        e["amount"] = v;
    }
    void status(int unit, const std::string& s) {
        Record& e = event("status");
        e["unit"] = unit;
        e["status"] = s;
    }
    void snapshot() {
        Record rows = Record::array();
        for (size_t i = 0; i < hp.size(); ++i) {
            Record r = Record::object();
            r["hp"] = hp[i];
            r["max_hp"] = get_int(get_value(rec["units"][i], "stats"), "hp");
            r["shield"] = shield[i];
            r["energy"] = energy[i];
            r["stun"] = stun[i];
            rows.push_back(std::move(r));
        }
        event("snapshot")["units"] = std::move(rows);
    }
    BattleResult result() const { return BattleResult::from_record(rec); }
};

// Two heroes against four enemies: a counter-attack, a stun and the turns it costs, heals and a
// shield, a wound, a broken shield, a burn that kills before its victim acts, and the
// guaranteed-power finish on the three enemies left.
inline BattleResult handmade_battle() {
    Record units = Record::array();
    units.push_back(replay_unit("aurelion", "Aurelion", "Attaquant", "Lumière", 900));
    units.push_back(replay_unit("sylene", "Sylène", "Soutien", "Eau", 700));
    units.push_back(replay_unit("loup", "Loup", "Attaquant", "Feu", 400));
    units.push_back(replay_unit("golem", "Golem", "Tank", "Terre", 800));
    units.push_back(replay_unit("spectre", "Spectre", "Contrôle", "Ombre", 500));
    units.push_back(replay_unit("harpie", "Harpie", "Attaquant", "Vent", 450));
    LogWriter w(units, 2);
    w.rec["power_guaranteed"] = true;
    w.rec["power_assisted"] = true;
    w.rec["attacker_power"] = 12500;
    w.rec["required_power"] = 9800;
    w.round(1);
    w.action(2);  // the wolf bites, Aurelion strikes back
    w.damage(2, 0, 120, "fort");
    w.on("counter", 0);
    w.damage(0, 2, 60);
    w.snapshot();
    w.action(4, "Onde paralysante");  // both heroes stunned
    w.damage(4, 0, 50);
    w.damage(4, 1, 50, "faible");
    w.on("stun", 0);
    w.on("stun", 1);
    w.stun = {1, 1, 0, 0, 0, 0};
    w.snapshot();
    w.on("stunned", 0);
    w.stun[0] = 0;
    w.snapshot();
    w.on("stunned", 1);
    w.stun[1] = 0;
    w.energy = {100, 40, 25, 10, 60, 30};
    w.snapshot();
    w.action(3, "Rempart");  // the golem raises its shield and wounds Sylène
    w.on("shield", 3);
    w.shield[3] = 150;
    w.status(1, "wound");
    w.snapshot();
    w.action(5);  // the harpy breaks Aurelion's shield and sets the wolf on fire
    w.damage(5, 0, 30);
    w.on("shield_break", 0);
    w.status(2, "burn");
    w.amount("energy", 0, -10);
    w.snapshot();
    w.round(2);
    w.amount("burn", 2, 340);  // the wolf burns to death before it acts
    w.hp[2] = 0;
    w.on("death", 2);
    w.snapshot();
    w.action(1, "Soin de groupe");
    w.amount("heal", 0, 200);
    w.rec["events"].back()["src"] = 1;
    w.amount("heal", 1, 0);
    w.rec["events"].back()["src"] = 1;
    w.on("cleanse", 1);
    w.amount("energy", 0, 25);
    w.snapshot();
    w.snapshot();  // the guaranteed-power finish: a snapshot before and one after
    w.action(0, "Ascendant de puissance");
    w.shield[3] = 0;
    w.damage(0, 3, 800);
    w.damage(0, 4, 500);
    w.damage(0, 5, 450);
    w.on("death", 3);
    w.on("death", 4);
    w.on("death", 5);
    w.snapshot();
    Record& end = w.event("end");
    end["winner"] = "player";
    end["rounds"] = 2;
    return w.result();
}

// A real four-against-four battle of about thirty turns, stored as the server would send it.
inline BattleResult stored_battle() {
    std::ifstream in(std::string(ARDANEL_SOURCE_DIR) + "/tests/battle/data/stored_4v4.json");
    std::stringstream text;
    text << in.rdbuf();
    return BattleResult::from_text(text.str());
}

// Plays a battle to its end: done when the playback is over, ok when it ran to its end.
inline QCoro::Task<void> drive(BattleReplay& replay, BattleResult result, bool skip, bool& done,
                               bool& ok) {
    ok = co_await replay.play(std::move(result), skip);
    done = true;
}

// The frame clock stepped by hand, 1/60 s a frame, each followed by the queued calls.
struct ManualFrames {
    ManualFrames() {
        FrameClock::instance().set_manual(true);
        FrameClock::instance().set_motion(true);
        // Every visual switch on, whatever an earlier run left in the settings file.
        for (const char* key : {"particles", "flashes", "motion"}) {
            Visuals::instance().set_option(key, true);
        }
    }
    ~ManualFrames() { FrameClock::instance().set_motion(true); }
    int count = 0;
    void frame(double dt = 1.0 / 60.0) {
        QCoreApplication::processEvents();
        FrameClock::instance().step(dt);
        QCoreApplication::processEvents();
        ++count;
    }
    // Frames until done() or the limit; answers whether done() came true.
    template <class F>
    bool until(F done, int limit = 60 * 120, double dt = 1.0 / 60.0) {
        for (int i = 0; i < limit && !done(); ++i) frame(dt);
        return done();
    }
};

}  // namespace ardanel::testing
