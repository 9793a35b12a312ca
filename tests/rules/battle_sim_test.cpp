// The battle's rules pinned with scripted draws: each fight is small enough to follow by hand,
// and the draws the battle asks for are checked in kind and order along with the log.

#include "rules/battle_sim.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "core/rng.h"

namespace ardanel {
namespace {

using testing::fighter;
using testing::KitOverride;
using testing::lines_from_round;
using testing::snapshot_at;
using testing::team;
using Lines = std::vector<std::string>;

// Each kit isolates one or two rules, and a fighter picks its kit by id. The many kits with 100
// start energy use their skill on the first turn, which keeps the fights to a round or so. An id
// absent from here, such as "x", serves as the plain baseline.
const char* KITS = R"({
  "heroes": {
    "tank_full": {"start_energy": 100, "counter": 0.5},
    "taunter": {"start_energy": 100},
    "full": {"start_energy": 100},
    "riposte": {"counter": 0.5},
    "vampire": {"basic_drain": 10, "basic_heal": 0.5, "basic_energy": 15},
    "rampart": {"start_energy": 100, "team_shield": 0.5},
    "small": {"start_energy": 100, "shield": 0.1},
    "pyro": {"start_energy": 100, "burn_turns": 2, "burn_pct": 0.5},
    "pyro_long": {"start_energy": 100, "burn_turns": 4, "burn_pct": 0.1},
    "hexer": {"start_energy": 100, "burn_turns": 2, "burn_pct": 0.1, "wound_turns": 2},
    "binder": {"start_energy": 100, "burn_turns": 2, "burn_pct": 0.5, "wound_turns": 2},
    "healer": {"start_energy": 100, "cleanse": true, "energy": 10},
    "mender": {"regen": 0.1},
    "breaker": {"start_energy": 100, "shield_break": true, "ally_shield": 0.1},
    "sharp": {"full_hp_damage": 1.5},
    "slayer": {"vs_tank": 2.0},
    "berserk": {"rage": 2.0},
    "shell": {"incoming": 0.5},
    "rising": {"start_energy": 100, "name": "Éveil", "mult": 1.0,
               "awakened": {"mult": 2.0, "name": "Plein éveil"}}
  },
  "bosses": {"carapace": {"name": "Carapace", "desc": "Encaisse moins.", "incoming": 0.5}}
})";

// GoogleTest builds a new fixture object for each test, so the kits are put in place again before
// every body and no test inherits another's state.
class BattleRules : public ::testing::Test {
  protected:
    KitOverride kits{KITS};
};

// One player Attaquant against a Tank that shields itself, then counters the first hit.
TEST_F(BattleRules, DamageCounterAndSnapshotFollowTheDrawsInOrder) {
    // Draws are consumed strictly in the order the battle asks for them, so the position of a
    // value decides its meaning: target, factor of the hit, factor of the counter. The Tank's
    // skill asks for none.
    ScriptedRng rng{0, 0.5, 0.5};
    BattleSim sim(team({fighter("Attaquant", "Eau", 1000, 200, 0, 100)}),
                  team({fighter("Tank", "Feu", 1000, 100, 100, 120, "tank_full")}), rng, 1, false);
    const BattleResult r = sim.run();
    // The hit is 200 x 100/(100 + 100) x 1.3 = 130. The counter is half of 100 attack against no
    // defence, then x 0.8 for the weak element: 40.
    EXPECT_EQ(lines_from_round(r, 1),
              (Lines{"round 1", "skill 1 Rempart", "shield 1 300", "taunt 1", "snapshot",
                     "action 0", "damage 0>1 130/130 fort", "counter 1", "damage 1>0 40/0 faible",
                     "snapshot", "end timeout 1"}));
    // The taunting Tank is the only candidate (draw 0..0); then one factor per hit.
    ASSERT_GE(rng.draws().size(), 3u);
    EXPECT_EQ(rng.draws()[0].kind, 'i');
    EXPECT_EQ(rng.draws()[0].hi, 0);
    EXPECT_EQ(rng.draws()[1].kind, 'f');
    EXPECT_EQ(rng.draws()[2].kind, 'f');
    EXPECT_EQ(rng.draws().size(), 3u);
    const auto after = snapshot_at(r, 2);
    // Fields run hp, max hp, shield, energy, stun, taunt, burn, wound. The hero's 30 energy is 25
    // for attacking plus 5 for being hit by the counter.
    EXPECT_EQ(after[0], (UnitSnapshot{960, 1000, 0, 30, 0, 0, 0, 0}));
    // The skill spent the whole 100 energy and the hit gave 5 back. The shield is 300 - 130 = 170.
    EXPECT_EQ(after[1], (UnitSnapshot{1000, 1000, 170, 5, 0, 2, 0, 0}));
}

// The roll walks through the weights in unit order: 1 falls on unit 1, 2 to 4 on the Tank, 5 on
// unit 3. Both edges of the Tank's span are tried, where an off-by-one would show.
TEST_F(BattleRules, BasicTargetsWeighTanksThreeTimes) {
    // Foes: Attaquant (weight 1), Tank (3), Soutien (1); the roll runs from 1 to 5.
    const struct {
        int roll;
        int target;
    } cases[] = {{1, 1}, {2, 2}, {4, 2}, {5, 3}};
    for (const auto& c : cases) {
        ScriptedRng rng{static_cast<double>(c.roll), 0.5};
        BattleSim sim(
            team({fighter("Attaquant", "Eau", 1000, 10, 0, 200)}),
            team({fighter("Attaquant", "Eau", 1000, 1, 0, 1), fighter("Tank", "Eau", 1000, 1, 0, 1),
                  fighter("Soutien", "Eau", 1000, 1, 0, 1)}),
            rng, 1, false);
        const auto l = lines_from_round(sim.run(), 1);
        EXPECT_EQ(l[2], "damage 0>" + std::to_string(c.target) + " 10/0") << c.roll;
        // A weighted pick starts at 1, unlike the pick among taunting foes, which is an index
        // starting at 0.
        EXPECT_EQ(rng.draws()[0].lo, 1);
        EXPECT_EQ(rng.draws()[0].hi, 5);
    }
}

TEST_F(BattleRules, AttaquantSkillStrikesTheWeakestFoeThroughTaunt) {
    ScriptedRng rng{0.5};
    // The Tank is faster and already taunts when the hero strikes, yet the skill goes for the 500
    // hp Soutien. Its 260 is 2.6 times the attack of 100.
    BattleSim sim(team({fighter("Attaquant", "Eau", 1000, 100, 0, 100, "full")}),
                  team({fighter("Tank", "Eau", 1000, 1, 0, 120, "taunter"),
                        fighter("Soutien", "Eau", 500, 1, 0, 1)}),
                  rng, 1, false);
    const auto l = lines_from_round(sim.run(), 1);
    EXPECT_EQ(l[5], "skill 0 Frappe décisive");
    EXPECT_EQ(l[6], "damage 0>2 260/0");
    EXPECT_EQ(rng.draws()[0].kind, 'f');  // no target draw for a skill
}

TEST_F(BattleRules, TurnsRunBySpeedThenLowerIndex) {
    // Units 1 and 2 share speed 110 across the two camps, so the tie is settled by index, not by
    // side. The order does not depend on draws, so a plain number stands in place of the scripted
    // generator.
    BattleSim sim(team({fighter("Attaquant", "Eau", 1000, 1, 0, 100),
                        fighter("Attaquant", "Eau", 1000, 1, 0, 110)}),
                  team({fighter("Attaquant", "Eau", 1000, 1, 0, 110),
                        fighter("Attaquant", "Eau", 1000, 1, 0, 120)}),
                  7, 2, false);
    Lines actions;
    for (const auto& line : lines_from_round(sim.run(), 1)) {
        // A find from position 0 that returns 0 is a prefix test; damage and snapshot lines are
        // left out.
        if (line.rfind("action", 0) == 0 || line.rfind("round", 0) == 0) actions.push_back(line);
    }
    EXPECT_EQ(actions, (Lines{"round 1", "action 3", "action 1", "action 2", "action 0", "round 2",
                              "action 3", "action 1", "action 2", "action 0"}));
}

// A stun given before the unit's turn costs it that turn; the stunned turn still burns,
// counts its wound down and regenerates (halved by the wound).
TEST_F(BattleRules, StunnedUnitStillBurnsCountsDownAndRegenerates) {
    // The first draw is the factor of the wave, the second the stun roll, and 0.0 makes it
    // succeed.
    ScriptedRng rng{0.5, 0.0};
    BattleSim sim(team({fighter("Contrôle", "Eau", 1000, 100, 0, 120, "binder")}),
                  team({fighter("Tank", "Eau", 1000, 1, 0, 110, "mender")}), rng, 1, false);
    const BattleResult r = sim.run();
    // The tick and the regeneration come before "stunned", so losing the action does not skip
    // them. The burn is 0.5 of 100 attack; the regeneration is 0.1 of 1000 hp, halved to 50.
    EXPECT_EQ(lines_from_round(r, 1),
              (Lines{"round 1", "skill 0 Onde paralysante", "damage 0>1 90/0", "status 1 burn",
                     "status 1 wound", "stun 1", "snapshot", "burn 1 50/0", "heal 1>1 50",
                     "stunned 1", "snapshot", "end timeout 1"}));
    // 1000 - 90 - 50 + 50 = 910. The 5 energy comes from the wave's hit: neither the burn tick nor
    // the lost turn adds any. Burn and wound went from 2 to 1.
    EXPECT_EQ(snapshot_at(r, 2)[1], (UnitSnapshot{910, 1000, 0, 5, 0, 0, 1, 1}));
}

TEST_F(BattleRules, UnitStunnedAfterItsTurnLosesTheNextRound) {
    // The enemy acts first, is stunned by the wave, and skips its round-2 turn.
    ScriptedRng rng{1, 0.5, 0.5, 0.0};
    BattleSim sim(team({fighter("Contrôle", "Eau", 1000, 100, 0, 120, "full")}),
                  team({fighter("Attaquant", "Eau", 1000, 1, 0, 130)}), rng, 2, false);
    const auto l = lines_from_round(sim.run(), 2);
    EXPECT_EQ(l[0], "round 2");
    EXPECT_EQ(l[1], "stunned 1");
}

TEST_F(BattleRules, TauntLastsUntilTheTanksSecondTurnAfter) {
    ScriptedRng rng;
    BattleSim scripted(team({fighter("Attaquant", "Eau", 5000, 1, 0, 100)}),
                       team({fighter("Tank", "Eau", 5000, 1, 0, 120, "taunter"),
                             fighter("Soutien", "Eau", 5000, 1, 0, 1)}),
                       rng, 3, false);
    const BattleResult r = scripted.run();
    // Turns per round: Tank, Attaquant, Soutien; the Tank's taunt after each of its turns.
    EXPECT_EQ(snapshot_at(r, 1)[1].taunt, 2);
    EXPECT_EQ(snapshot_at(r, 4)[1].taunt, 1);
    EXPECT_EQ(snapshot_at(r, 7)[1].taunt, 0);
    // Target draws, turn by turn: the player picks among taunting foes twice, then by weight
    // (3 + 1); the Tank and the Soutien always face the lone player.
    using Range = std::pair<int64_t, int64_t>;
    std::vector<Range> targets;
    for (const auto& d : rng.draws()) {
        if (d.kind == 'i') targets.emplace_back(d.lo, d.hi);
    }
    // A range starting at 0 is a pick among taunting foes and one starting at 1 is a weighted
    // pick. Round 1 has two draws because the Tank uses its skill; the later rounds have three.
    // The player's range becomes 1 to 4 in round 3, once the Tank's own turn has brought its taunt
    // to 0.
    EXPECT_EQ(targets,
              (std::vector<Range>{{0, 0}, {1, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 1}, {1, 4}, {1, 1}}));
}

TEST_F(BattleRules, ATankThatFallsWhileTauntingNoLongerDrawsTheAttacks) {
    ScriptedRng rng;
    // The Tank's 10 hp give it a shield of 3, so a hit of 1000 breaks through both.
    BattleSim sim(team({fighter("Attaquant", "Eau", 5000, 1000, 0, 100),
                        fighter("Attaquant", "Eau", 5000, 1000, 0, 90)}),
                  team({fighter("Tank", "Eau", 10, 1, 0, 120, "taunter"),
                        fighter("Soutien", "Eau", 5000, 1, 0, 1)}),
                  rng, 1, false);
    const BattleResult r = sim.run();
    // The Tank taunts, the first hero fells it; the second picks by weight among the living
    // foes (the Soutien alone), and the Soutien among both heroes.
    using Range = std::pair<int64_t, int64_t>;
    std::vector<Range> targets;
    for (const auto& d : rng.draws()) {
        if (d.kind == 'i') targets.emplace_back(d.lo, d.hi);
    }
    // If the fallen Tank still counted as taunting, the second range would start at 0; if it still
    // had its weight, the range would end at 4.
    EXPECT_EQ(targets, (std::vector<Range>{{0, 0}, {1, 1}, {1, 2}}));
    const Lines l = lines_from_round(r, 1);
    EXPECT_NE(std::find(l.begin(), l.end(), "death 2"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "action 1"), l.end());
    // Snapshot 3 closes the second hero's turn. Death resets the taunt to 0 and does not leave it
    // to run down.
    EXPECT_EQ(snapshot_at(r, 3)[2].taunt, 0);
}

TEST_F(BattleRules, RescueKeepsTheLastHeroAtOneHpAndFinishesTheBattle) {
    // A 1-hp hero with a huge defence: its power covers the enemy's, its health does not.
    for (const bool guarantee : {true, false}) {
        // Built anew in each pass, since the first battle uses the script up.
        ScriptedRng rng{1, 0.5};
        // A round limit of 0 does not mean a battle without rounds: round 1 is played in both
        // passes.
        BattleSim sim(team({fighter("Tank", "Eau", 1, 10, 1000, 1)}),
                      team({fighter("Attaquant", "Eau", 1000, 500, 0, 100)}), rng, 0, guarantee);
        const BattleResult r = sim.run();
        if (guarantee) {
            // The hit would take 45 but the hero has 1 hp to keep, so the amount is cut to 0 and
            // is logged that way. The finish then fells the enemy outside the normal turns, for
            // exactly its 1000 hp.
            EXPECT_EQ(lines_from_round(r, 1),
                      (Lines{"round 1", "action 1", "damage 1>0 0/0", "snapshot",
                             "skill 0 Ascendant de puissance", "damage 0>1 1000/0", "death 1",
                             "snapshot", "end player 1"}));
            EXPECT_TRUE(r.power_guaranteed);
            EXPECT_TRUE(r.power_assisted);
            EXPECT_EQ(r.last_snapshot()[0].hp, 1);
        } else {
            // Without the guarantee the same hit lands in full: 500 x 100/(100 + 1000) = 45 after
            // the fraction is dropped. The amount is not cut to the 1 hp left.
            EXPECT_EQ(lines_from_round(r, 1), (Lines{"round 1", "action 1", "damage 1>0 45/0",
                                                     "death 0", "snapshot", "end enemy 1"}));
            EXPECT_FALSE(r.power_assisted);
        }
    }
}

TEST_F(BattleRules, GuaranteedBattleAtTheRoundLimitEndsWithTheFinish) {
    ScriptedRng rng;
    // Both sides have 1 attack, so nobody can fall in one round and the limit is sure to be
    // reached.
    BattleSim sim(team({fighter("Attaquant", "Eau", 100000, 1, 0, 1)}),
                  team({fighter("Tank", "Eau", 1000, 1, 0, 100, "taunter")}), rng, 1, true);
    const BattleResult r = sim.run();
    const Lines all = lines_from_round(r, 1);
    const Lines tail(all.end() - 6, all.end());
    // The finish must cover the shield as well as the health. The hero's basic hit took 1 from the
    // shield of 300, so it deals 1000 + 299 = 1299, of which 299 is absorbed.
    EXPECT_EQ(tail, (Lines{"snapshot", "skill 0 Ascendant de puissance", "damage 0>1 1299/299",
                           "death 1", "snapshot", "end player 1"}));
    EXPECT_EQ(r.rounds, 1);
    EXPECT_EQ(r.winner, BattleWinner::Player);
    // The fallen Tank's shield and taunt are cleared, while the 5 energy from the hero's hit
    // remains.
    EXPECT_EQ(r.last_snapshot()[1], (UnitSnapshot{0, 1000, 0, 5, 0, 0, 0, 0}));
}

TEST_F(BattleRules, AttackerKilledByACounterStillDrainsHealsGivesAndGains) {
    // The enemy wounds the Soutien first; the vampire's hit is countered to death.
    ScriptedRng rng{2, 0.5, 1, 0.5, 0.5};
    BattleSim sim(team({fighter("Attaquant", "Eau", 10, 100, 0, 120, "vampire"),
                        fighter("Soutien", "Eau", 1000, 10, 0, 10)}),
                  team({fighter("Attaquant", "Eau", 5000, 300, 0, 130, "riposte")}), rng, 1, false);
    const BattleResult r = sim.run();
    const Lines all = lines_from_round(r, 1);
    // Skips the round line and the enemy's three lines, then takes the nine lines of the vampire's
    // turn.
    const Lines turn(all.begin() + 4, all.begin() + 13);
    // The order matters: the counter is settled first, and the kit's effects and the attack's
    // energy follow even though their source is dead. The counter shows its full 150 against a
    // unit of 10 hp.
    EXPECT_EQ(turn, (Lines{"action 0", "damage 0>2 100/0", "counter 2", "damage 2>0 150/0",
                           "death 0", "energy 2 -10", "heal 0>1 50", "energy 1 15", "snapshot"}));
    const auto after = snapshot_at(r, 2);
    EXPECT_EQ(after[0].hp, 0);
    EXPECT_EQ(after[0].energy, 30);  // 5 for the counter's hit, 25 for the attack
    // 1000 - 300 from the enemy's attack + 50 from the heal.
    EXPECT_EQ(after[1].hp, 750);
}

TEST_F(BattleRules, ShieldsNeverAddUpAndTeamShieldSkipsTheTank) {
    // Both Tanks act before the enemy and their skills draw nothing, so the lines checked do not
    // depend on the generator.
    BattleSim sim(team({fighter("Tank", "Eau", 1000, 1, 0, 130, "rampart"),
                        fighter("Tank", "Eau", 1000, 1, 0, 120, "small")}),
                  team({fighter("Attaquant", "Eau", 1000, 1, 0, 1)}), 5, 1, false);
    const BattleResult r = sim.run();
    const Lines all = lines_from_round(r, 1);
    EXPECT_EQ(Lines(all.begin(), all.begin() + 10),
              (Lines{"round 1", "skill 0 Rempart", "shield 0 300", "taunt 0", "shield 1 500",
                     "snapshot", "skill 1 Rempart", "shield 1 100", "taunt 1", "snapshot"}));
    // The event announces the new shield of 100, but the unit keeps the larger of the two, not 600
    // and not the later one.
    EXPECT_EQ(snapshot_at(r, 2)[1].shield, 500);
}

TEST_F(BattleRules, BurnKeepsTheLongerDurationAndTheStrongerTickApart) {
    ScriptedRng rng{0.5, 0.5, 0.5};
    // One burn is short and strong (2 turns of 50), the other long and weak (4 turns of 10). The
    // target ends up with 4 turns of 50, which neither caster gave alone.
    BattleSim sim(team({fighter("Attaquant", "Eau", 1000, 100, 0, 130, "pyro"),
                        fighter("Attaquant", "Eau", 1000, 100, 0, 120, "pyro_long")}),
                  team({fighter("Soutien", "Eau", 100000, 1, 0, 10)}), rng, 1, false);
    const BattleResult r = sim.run();
    EXPECT_EQ(snapshot_at(r, 2)[2].burn, 4);
    const Lines all = lines_from_round(r, 1);
    EXPECT_NE(std::find(all.begin(), all.end(), "burn 2 50/0"), all.end());
    // The tick comes at the start of the Soutien's own turn and uses up one of the four.
    EXPECT_EQ(snapshot_at(r, 3)[2].burn, 3);
}

// After its burn tick the Soutien heals itself halved (wounded), its full-health ally by 0,
// cleanses both, and the Tank keeps its shield and taunt.
TEST_F(BattleRules, SoutienHealsCleansesAndGivesEnergyToOthers) {
    // The wave takes a factor and a stun roll for each foe in turn. A roll of 0.9 fails, so both
    // heroes keep their next turn.
    ScriptedRng rng{0.5, 0.9, 0.5, 0.9};
    BattleSim sim(team({fighter("Soutien", "Eau", 1000, 100, 0, 100, "healer"),
                        fighter("Tank", "Eau", 1000, 1, 0, 300, "taunter")}),
                  team({fighter("Contrôle", "Eau", 100000, 200, 0, 200, "hexer")}), rng, 1, false);
    const BattleResult r = sim.run();
    const Lines all = lines_from_round(r, 1);
    // The lines are found by the tick rather than by a fixed index. The tick is 0.1 of the
    // caster's 200 attack.
    const auto at = std::find(all.begin(), all.end(), "burn 0 20/0");
    ASSERT_NE(at, all.end());
    // The heal comes before the cleanse, so the wound still halves it from 110 to 55. The energy
    // gift goes to the Tank and not to the caster.
    EXPECT_EQ(Lines(at, at + 7), (Lines{"burn 0 20/0", "skill 0 Soin de groupe", "heal 0>0 55",
                                        "cleanse 0", "heal 0>1 0", "cleanse 1", "energy 1 10"}));
    const auto after = snapshot_at(r, 3);
    // The wave deals 200 x 0.9 = 180, so 1000 - 180 - 20 + 55 = 855.
    EXPECT_EQ(after[0], (UnitSnapshot{855, 1000, 0, 0, 0, 0, 0, 0}));
    // The shield took the whole wave, 300 - 180 = 120, yet the burn and the wound had been
    // applied, as the cleanse shows. Energy is 5 for the hit plus 10 given.
    EXPECT_EQ(after[1], (UnitSnapshot{1000, 1000, 120, 15, 0, 2, 0, 0}));
}

TEST_F(BattleRules, ControleDrawsAStunOnlyForFoesThatSurviveItsHit) {
    // Factor and stun roll for the first foe, a factor alone for the second, then both for the
    // third.
    ScriptedRng rng{0.5, 0.1, 0.5, 0.5, 0.9};
    BattleSim sim(
        team({fighter("Contrôle", "Eau", 1000, 100, 0, 200, "full")}),
        team({fighter("Soutien", "Eau", 1000, 1, 0, 1), fighter("Soutien", "Eau", 50, 1, 0, 1),
              fighter("Soutien", "Eau", 1000, 1, 0, 1)}),
        rng, 1, false);
    const Lines l = lines_from_round(sim.run(), 1);
    // The second foe has 50 hp and falls to the 90, which is logged in full. A stun roll for it
    // would take the third foe's 0.5 and leave 0.9 as that foe's factor, changing its damage.
    EXPECT_EQ(Lines(l.begin(), l.begin() + 8),
              (Lines{"round 1", "skill 0 Onde paralysante", "damage 0>1 90/0", "stun 1",
                     "damage 0>2 90/0", "death 2", "damage 0>3 90/0", "snapshot"}));
    ASSERT_GE(rng.draws().size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rng.draws()[i].kind, 'f') << i;
    // Zero left means the whole script was used, with no draw replaced by a default.
    EXPECT_EQ(rng.remaining(), 0u);
}

TEST_F(BattleRules, BrokenShieldAndAllyShieldOnTheHurtAttacker) {
    // One factor for the skill and one for the Tank's counter.
    ScriptedRng rng{0.5, 0.5};
    BattleSim sim(team({fighter("Attaquant", "Eau", 1000, 100, 0, 100, "breaker"),
                        fighter("Soutien", "Eau", 1000, 1, 0, 1)}),
                  team({fighter("Tank", "Eau", 1000, 100, 0, 120, "tank_full")}), rng, 1, false);
    const Lines l = lines_from_round(sim.run(), 1);
    // The shield of 300 is removed before the hit, so nothing of the 260 is absorbed. The ally
    // shield comes after the counter, when the Attaquant is at 950 of 1000 and the Soutien is
    // unhurt, so it goes to the Attaquant: 0.1 of 1000 hp.
    EXPECT_EQ(Lines(l.begin() + 5, l.begin() + 12),
              (Lines{"skill 0 Frappe décisive", "shield_break 2", "damage 0>2 260/0", "counter 2",
                     "damage 2>0 50/0", "shield 0 100", "snapshot"}));
}

TEST_F(BattleRules, HitFactorsOfKitsAndCamps) {
    // One basic hit of 100 raw damage against a Soutien or a Tank at full health.
    const struct {
        const char* attacker;
        const char* passive;
        const char* target_role;
        const char* target_id;
        const char* line;
    } cases[] = {
        {"x", "", "Soutien", "x", "damage 0>1 100/0"},
        {"sharp", "", "Soutien", "x", "damage 0>1 150/0"},
        {"slayer", "", "Tank", "x", "damage 0>1 200/0"},
        {"slayer", "", "Soutien", "x", "damage 0>1 100/0"},
        {"x", "", "Soutien", "shell", "damage 0>1 50/0"},
        {"x", "Ombre", "Soutien", "x", "damage 0>1 108/0"},
    };
    for (const auto& c : cases) {
        // The roll of 1 fits both kinds of target, since a lone Soutien gives a range of 1 to 1
        // and a lone Tank 1 to 3.
        ScriptedRng rng{1, 0.5};
        Record hero = fighter("Attaquant", "Eau", 1000, 100, 0, 100, c.attacker);
        // The camp's passive is set on the unit itself and works without a kit: Ombre turns 100
        // into 108.
        hero["passive"] = c.passive;
        BattleSim sim(team({hero}),
                      team({fighter(c.target_role, "Eau", 1000, 1, 0, 1, c.target_id)}), rng, 1,
                      false);
        EXPECT_EQ(lines_from_round(sim.run(), 1)[2], c.line) << c.attacker << " " << c.passive;
    }
}

TEST_F(BattleRules, RageFromHalfHealthDown) {
    // The enemy strikes first for its attack; the berserker then hits back for 100 raw.
    const struct {
        int enemy_atk;
        // 600 leaves the hero 400 hp, 500 leaves exactly half, 499 leaves 501. The middle case
        // pins that the limit itself counts as enraged.
        const char* line;
    } cases[] = {{600, "damage 0>1 200/0"}, {500, "damage 0>1 200/0"}, {499, "damage 0>1 100/0"}};
    for (const auto& c : cases) {
        ScriptedRng rng{1, 0.5, 1, 0.5};
        BattleSim sim(team({fighter("Attaquant", "Eau", 1000, 100, 0, 100, "berserk")}),
                      team({fighter("Soutien", "Eau", 100000, c.enemy_atk, 0, 200)}), rng, 1,
                      false);
        EXPECT_EQ(lines_from_round(sim.run(), 1)[5], c.line) << c.enemy_atk;
    }
}

TEST_F(BattleRules, StartEnergyFromCampBonusAndKitIsCapped) {
    const struct {
        const char* passive;
        int bonus;
        const char* id;
        int energy;
    } cases[] = {{"", 0, "x", 0},        {"Lumière", 0, "x", 20}, {"Lumière", 90, "x", 100},
                 {"Ombre", 10, "x", 10}, {"", 0, "full", 100},    {"Lumière", 50, "full", 100}};
    for (const auto& c : cases) {
        Record hero = fighter("Attaquant", "Eau", 1000, 1, 0, 1, c.id);
        hero["passive"] = c.passive;
        hero["bonus"] = Record{{"start_energy", c.bonus}};
        BattleSim sim(team({hero}), team({}), 1, 1, false);
        // Snapshot 0 is taken before the first turn, so no attack has added energy yet.
        EXPECT_EQ(snapshot_at(sim.run(), 0)[0].energy, c.energy) << c.passive << c.bonus << c.id;
    }
}

TEST_F(BattleRules, KillEnergyComesFromHitsOnly) {
    ScriptedRng rng{1, 0.5};
    Record hero = fighter("Attaquant", "Eau", 1000, 100, 0, 100);
    hero["passive"] = "Ombre";
    // The kill ends the battle in the hero's first turn, so the foe cannot hit back and add 5 to
    // the total.
    BattleSim sim(team({hero}), team({fighter("Soutien", "Eau", 10, 1, 0, 1)}), rng, 1, false);
    const BattleResult r = sim.run();
    EXPECT_EQ(r.winner, BattleWinner::Player);
    EXPECT_EQ(r.last_snapshot()[0].energy, 40);  // 15 for the kill, 25 for the attack
}

// A boss mechanic replaces the unit's own kit (attacking or hit); the awakened overrides apply
// from the highest awakening on.
TEST_F(BattleRules, BossMechanicAndAwakenedKitsAreChosenByTheUnit) {
    // The awakened block overrides the multiplier and the name: at 5 the skill deals 100, at 6 it
    // deals 200. Carapace on the target halves that to 100. On the hero it replaces the whole kit,
    // start energy included, so the first turn falls back to a basic attack.
    const struct {
        int awakening;
        const char* mechanic;
        const char* target_mechanic;
        const char* first;
        const char* damage;
    } cases[] = {
        {5, "", "", "skill 0 Éveil", "damage 0>1 100/0"},
        {6, "", "", "skill 0 Plein éveil", "damage 0>1 200/0"},
        {6, "", "carapace", "skill 0 Plein éveil", "damage 0>1 100/0"},
        {6, "carapace", "", "action 0", "damage 0>1 100/0"},
    };
    for (const auto& c : cases) {
        // The script must match the kind of turn: a skill draws no target, so a leading 1 would be
        // taken as its factor and shift the rest.
        const bool skill = std::string(c.first).rfind("skill", 0) == 0;
        ScriptedRng rng;
        if (!skill) rng.push(1);  // the basic attack's target
        rng.push(0.5);
        Record hero = fighter("Attaquant", "Eau", 1000, 100, 0, 100, "rising");
        hero["awakening"] = c.awakening;
        // The key is added only for a non-empty name, so the other rows test a unit that lacks it
        // altogether.
        if (*c.mechanic) hero["boss_mechanic"] = c.mechanic;
        Record foe = fighter("Soutien", "Eau", 1000, 1, 0, 1);
        if (*c.target_mechanic) foe["boss_mechanic"] = c.target_mechanic;
        BattleSim sim(team({hero}), team({foe}), rng, 1, false);
        const Lines l = lines_from_round(sim.run(), 1);
        EXPECT_EQ(l[1], c.first) << c.awakening << c.mechanic << c.target_mechanic;
        EXPECT_EQ(l[2], c.damage) << c.awakening << c.mechanic << c.target_mechanic;
    }
}

TEST_F(BattleRules, EmptyTeams) {
    const Record one = team({fighter("Attaquant", "Eau", 1000, 1, 0, 1)});
    {
        const BattleResult r = BattleSim(team({}), one, 1).run();
        EXPECT_FALSE(r.power_guaranteed);
        // The lone unit still takes its turn, which leaves a snapshot without an action because
        // there is nobody to strike.
        EXPECT_EQ(lines_from_round(r, 1), (Lines{"round 1", "snapshot", "end enemy 1"}));
    }
    {
        const BattleResult r = BattleSim(one, team({}), 1).run();
        EXPECT_EQ(lines_from_round(r, 1), (Lines{"round 1", "snapshot", "end player 1"}));
    }
    {
        const BattleResult r = BattleSim(team({}), team({}), 1).run();
        EXPECT_EQ(r.winner, BattleWinner::Timeout);
        // With both sides empty neither wins, and the battle runs on to the default limit of 25
        // rounds.
        EXPECT_EQ(r.rounds, 25);
        // The start and the opening snapshot, one line per round and the end: without units there
        // are no turns, hence no further snapshots.
        EXPECT_EQ(r.events.size(), 2u + 25u + 1u);
    }
}

}  // namespace
}  // namespace ardanel
