// The role skills that a unit uses at full energy, and the statuses that they give.

#include <algorithm>

#include "battle_sim.h"
#include "core/text.h"
#include "data_cache.h"

namespace ardanel {

// Energy drops to zero before the role's effects run, so any energy given to the unit while they
// run still counts instead of being wiped at the end.
void BattleSim::_skill(Unit& u) {
    u.st->energy = 0;
    // The reference is filled in completely before the role's method logs events of its own, so
    // nothing writes through it once the log has grown. Keep that order.
    BattleEvent& action = _log(BattleEventType::Action, u.idx);
    action.skill = true;
    // A negative text means the name is not in the result's text table yet. The first use appends
    // it and keeps the index: with two texts already there the unit gets 2, and later uses refer
    // to 2 without adding the name again.
    if (u.text < 0) {
        u.text = static_cast<int32_t>(_result.texts.size());
        _result.texts.emplace_back(u.skill_name);
    }
    action.ref = u.text;
    switch (u.role) {
        case Role::Attaquant:
            _skill_attaquant(u);
            break;
        case Role::Tank:
            _skill_tank(u);
            break;
        case Role::Soutien:
            _skill_soutien(u);
            break;
        case Role::Controle:
            _skill_controle(u);
            break;
        case Role::None:
            break;
    }
}

void BattleSim::_skill_attaquant(Unit& u) {
    const BattleKit& k = *u.kit;
    // The weakest foe, taunt or not.
    if (Unit* target = _weakest_foe(u)) {
        // The shield goes before the hit, so the blow lands on a target without one.
        if (k.shield_break) _break_shield(*target);
        _hit(u, *target, u.mult, false);
        _afflict(u, *target);
    }
    // Independent of the block above: the shield is given even when no foe was found. The ally is
    // chosen after the hit, by the HP as they stand then.
    if (k.ally_shield) {
        if (Unit* ally = _most_hurt(u.side)) {
            _give_shield(*ally, trunc_to_int(static_cast<double>(ally->st->max_hp) * *k.ally_shield *
                                             u.heal_mult));
        }
    }
}

void BattleSim::_skill_tank(Unit& u) {
    const BattleKit& k = *u.kit;
    _give_shield(u, trunc_to_int(static_cast<double>(u.st->max_hp) * u.shield_frac * u.heal_mult));
    const bool taunted = u.st->taunt > 0;
    u.st->taunt = static_cast<int32_t>(std::clamp<int64_t>(u.taunt_turns, 0, INT32_MAX));
    // Keeps the side's count in step by the net change. A fresh taunt adds 1, a renewed one adds 1
    // - 1 = 0, and one replaced by 0 turns takes 1 away.
    _taunting[u.side] += (u.st->taunt > 0 ? 1 : 0) - (taunted ? 1 : 0);
    _log(BattleEventType::Taunt, u.idx);
    if (k.team_shield) {
        for (Unit& a : _side(u.side)) {
            if (a.idx == u.idx || !a.alive()) continue;
            _give_shield(
                a, trunc_to_int(static_cast<double>(a.st->max_hp) * *k.team_shield * u.heal_mult));
        }
    }
    if (k.strike) {
        if (Unit* target = _weakest_foe(u)) _hit(u, *target, *k.strike, false);
    }
    // wound_turns only opens this loop. _afflict applies what the kit holds, so a kit that also
    // has burn_turns burns these foes too.
    if (k.wound_turns) {
        for (Unit& f : _side(1 - u.side)) {
            if (f.alive()) _afflict(u, f);
        }
    }
}

void BattleSim::_skill_soutien(Unit& u) {
    const BattleKit& k = *u.kit;
    for (Unit& a : _side(u.side)) {
        if (!a.alive()) continue;
        const int64_t heal = trunc_to_int(static_cast<double>(u.atk) * u.heal * u.heal_mult);
        // Capped at the missing HP. With atk 110, heal 1.1 and heal_mult 1.25 the heal is 151, but
        // an ally missing 40 HP gets 40.
        _heal(u, a, std::min(heal, a.st->max_hp - a.st->hp));
        if (k.cleanse && (a.st->stun > 0 || a.st->burn > 0 || a.st->wound > 0)) {
            a.st->stun = a.st->burn = a.st->wound = 0;
            // _afflict keeps the larger burn damage, so a value left here would carry over into
            // the next, weaker burn.
            a.burn_dmg = 0;
            _log(BattleEventType::Cleanse, a.idx);
        }
        if (a.idx != u.idx && k.energy) _change_energy(a, *k.energy);
    }
}

void BattleSim::_skill_controle(Unit& u) {
    const BattleKit& k = *u.kit;
    // The foes standing when the wave starts, in idx order.
    _foes.clear();
    for (const Unit& f : _side(1 - u.side)) {
        if (f.alive()) _foes.push_back(f.idx);
    }
    for (const int16_t idx : _foes) {
        if (!u.alive()) return;  // fell to a counter
        Unit& f = _units[static_cast<size_t>(idx)];
        if (k.shield_break) _break_shield(f);
        _hit(u, f, u.mult, false);
        _afflict(u, f);
        if (f.alive() && k.drain) _change_energy(f, -*k.drain);
        // A foe that has fallen draws no random number. Moving the draw ahead of the alive test
        // would shift the numbers that later draws get.
        if (f.alive() && _randf() < u.stun_chance) {
            f.st->stun = 1;
            _log(BattleEventType::Stun, f.idx);
        }
    }
}

// Statuses are refreshed, not stacked: turns and burn damage each keep the larger of old and new,
// separately. A burn with 3 turns left at 40, met by one of 2 turns at 60, becomes 3 turns at 60.
void BattleSim::_afflict(const Unit& src, Unit& tgt) {
    if (!tgt.alive()) return;
    const BattleKit& k = *src.kit;
    if (k.burn_turns) {
        tgt.st->burn = static_cast<int32_t>(
            std::clamp<int64_t>(std::max<int64_t>(tgt.st->burn, *k.burn_turns), 0, INT32_MAX));
        tgt.burn_dmg = std::max(tgt.burn_dmg, round_half_away(static_cast<double>(src.atk) *
                                                              k.burn_pct * src.dmg_mult));
        _log(BattleEventType::Status, tgt.idx).status = BattleStatus::Burn;
    }
    if (k.wound_turns) {
        tgt.st->wound = static_cast<int32_t>(
            std::clamp<int64_t>(std::max<int64_t>(tgt.st->wound, *k.wound_turns), 0, INT32_MAX));
        _log(BattleEventType::Status, tgt.idx).status = BattleStatus::Wound;
    }
}

// Without a shield nothing is logged, so a ShieldBreak event means that one was really lost.
void BattleSim::_break_shield(Unit& tgt) {
    if (tgt.st->shield <= 0) return;
    tgt.st->shield = 0;
    _log(BattleEventType::ShieldBreak, tgt.idx);
}

}  // namespace ardanel
