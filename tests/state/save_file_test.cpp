/*
 * Checks how the offline save is written, read back, migrated and protected. save_game writes the
 * compact text of save_record to a single file, and s.start() loads and repairs that file, or sets
 * it aside under a stamped name when it cannot be read as a record. The tests plant a file with
 * _write, start again, and compare the folder's names and bytes as well as the player's fields.
 * Two tests interrupt the write itself, one with a file size limit and one by killing a child
 * process, and expect a whole save either way.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/rng.h"
#include "player_data_fixture.h"
#include "game/rule_books.h"
#include "game/save_data.h"

namespace ardanel {
namespace {

namespace fs = std::filesystem;
using testing::PlayerSession;
using testing::ScopedClock;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, just like an empty file.
std::string _read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the bytes are flushed and the file is closed on return, before a
// following s.start() reads it.
void _write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Keeps the record's own iteration order, so comparing the result with FILE_KEYS checks the order
// of the keys as well as their names.
std::vector<std::string> _keys(const Record& rec) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : rec.items()) keys.push_back(key);
    return keys;
}

const std::vector<std::string> FILE_KEYS(SaveData::KEYS.begin(), SaveData::KEYS.end());

// Every file of the folder but the device settings.
std::set<std::string> _files(const fs::path& dir) {
    // A sorted set, because directory_iterator gives its entries in no defined order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != PlayerData::LOCAL_SETTINGS) names.insert(name);
    }
    return names;
}

size_t _errors(const std::vector<std::string>& log) {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        // rfind with position 0 can match only at the start of the line, so "error: " further
        // inside a message does not count.
        return line.rfind("error: ", 0) == 0;
    }));
}

TEST(SaveFile, ARoundTripGivesBackEveryKey) {
    ScopedClock time;
    PlayerSession s(false);
    PlayerData& p = *s.player;
    p.gems = 1234;
    p.tickets = 5;
    p.gold = 98'765;
    p.shards = 40;
    p.potions = 12;
    p.stones = 77;
    p.collection = Record{{"brann", 5}, {"pip", 1}, {"elwin", 2}, {"ilo", 1}, {"vesper", 3}};
    p.levels = Record{{"brann", 41}, {"vesper", 30}};
    p.awakening = Record{{"brann", 2}, {"vesper", 0}};
    p.dupes = Record{{"brann", 2}, {"elwin", 1}};
    p.team = Record::array({"vesper", "brann", "pip"});
    p.stages_cleared = 17;
    p.stage_challenges = Record{{"3", {"no_loss", "fast"}}};
    p.battle_repeat = Record{{"stage", 4}, {"left", 3}};
    p.battle_repeat_last = Record{{"repeat", {{"done", 2}, {"total", 5}}}};
    p.day_offset = 2;
    // The quests are moved to the periods that day_offset 2 gives, so that the saved periods agree
    // with the saved offset when the next start works them out.
    const PeriodKeys keys = QuestSystem::period_keys(app_clock(), 2);
    p.quests->refresh(keys.day, keys.week);
    p.camp = "Lumière";
    p.camp_changes = 1;
    // Item and rune point at each other: i1 holds r2, r2 names i1, and the wearer brann is in the
    // collection. next_uid is above both numbers. The values have to be consistent, since loading
    // repairs a record and a repaired field would no longer equal the one saved.
    p.items = Record::array({Record{{"uid", "i1"},
                                    {"slot", "arme"},
                                    {"rarity", 3},
                                    {"level", 4},
                                    {"runes", {"r2"}},
                                    {"hero", "brann"},
                                    {"locked", true}}});
    p.runes = Record::array({Record{
        {"uid", "r2"}, {"type", "force"}, {"rarity", 3}, {"item", "i1"}, {"locked", false}}});
    p.next_uid = 3;
    p.gear_starter = true;
    p.tower = Record{{"best", 9}, {"keys_day", "2025-12-29"}, {"keys_used", 1}, {"bonus", 2}};
    p.avatar_custom = true;
    p.cosmetics = Record::array({"hair:court"});
    p.titles = Record::array({"pionnier"});
    p.title = "pionnier";
    p.shard_shop = Record{{"week", "2025-12-29"}, {"bought", {{"o1", 2}}}};
    p.story_seen = Record::array({"intro", "chap1"});
    p.achievements = Record{{"claimed", {"first"}}, {"pvp_wins", 3}, {"raid_attacks", 1}};
    p.event_progress = Record{{"noel", {{"points", 40}}}};
    p.afk = Record{{"since", 1'766'990'000}, {"quick_day", "2025-12-29"}, {"quick_used", 1}};
    // The trials as this week's load leaves them.
    p.trials = SaveData::repair(Record{{"trials", {{"week", "2025-12-29"}, {"best", 1}}}},
                                SaveContext{p.heroes_by_id, 1'767'000'000})["trials"];
    p.save_game();
    const Record before = p.save_record();
    EXPECT_EQ(_keys(before), FILE_KEYS);

    // The file is the record's compact text.
    const std::string text = _read(PlayerData::save_path());
    EXPECT_EQ(text, dump_json(before));
    // JSON escapes line breaks inside strings, so a raw one could only come from indented output.
    EXPECT_EQ(text.find('\n'), std::string::npos);

    s.start();
    const Record after = s.player->save_record();
    for (const std::string& key : FILE_KEYS) EXPECT_EQ(after[key], before[key]) << key;
    EXPECT_EQ(s.player->story_seen, Record::array({"intro", "chap1"}));
    EXPECT_EQ(_errors(s.log), 0u);
}

TEST(SaveFile, ALoadedGameGetsItsLostStarterBackAndKeepsItsTeam) {
    ScopedClock time;
    PlayerSession s(false);
    // An old save: no awakening key, a hero the catalogue no longer has.
    _write(PlayerData::save_path(),
           R"({"gems": 50, "collection": {"pip": 4, "ghost": 1, "vesper": 1},
               "team": ["ghost", "vesper", "pip"], "levels": {"pip": 0}})");
    s.start();
    const PlayerData& p = *s.player;
    EXPECT_EQ(p.gems, 50);
    EXPECT_EQ(p.collection,
              (Record{{"pip", 4}, {"vesper", 1}, {"brann", 1}, {"elwin", 1}, {"ilo", 1}}));
    // Without an awakening key the copies beyond the first become spares: pip's 4 give 3, and
    // vesper's single copy gives no entry. The level 0 is raised to 1, and ghost leaves both the
    // collection and the team without a starter taking its place.
    EXPECT_EQ(p.dupes, (Record{{"pip", 3}}));
    EXPECT_EQ(p.levels, (Record{{"pip", 1}}));
    EXPECT_EQ(p.team, Record::array({"vesper", "pip"}));
    // The start's save already holds the migrated record, which never migrates again.
    const Record file = parse_json(_read(PlayerData::save_path()));
    EXPECT_EQ(file["awakening"], Record::object());
    EXPECT_EQ(file["dupes"], (Record{{"pip", 3}}));
}

TEST(SaveFile, AnUnreadableSaveIsSetAsideByteForByteAndTheGameStarts) {
    ScopedClock time;  // every set-aside copy gets the same stamp
    PlayerSession s(false);
    const std::string base =
        std::string(PlayerData::SAVE_PATH) + SaveData::SET_ASIDE_MARK + "20251229-092000";
    // A cut-off object, valid JSON of the wrong type, an empty file, binary bytes and extreme
    // nesting. The binary text is given its length of 11, since it holds a zero byte at which a
    // plain C string would end.
    const std::vector<std::string> contents{
        std::string(R"({"gems": 5, "collection": {"brann")"),
        "[1, 2, 3]",
        "",
        std::string("\xff\xfe\0garbage\n", 11),
        // Valid JSON, but one key holds 100 000 nested lists: no walk of it may run.
        R"({"gems": 5, "k": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    std::set<std::string> expected{PlayerData::SAVE_PATH};
    for (size_t i = 0; i < contents.size(); ++i) {
        _write(PlayerData::save_path(), contents[i]);
        s.start();
        QCoreApplication::processEvents();
        // The clock stands still, so the names collide and a number is added: the first copy has
        // the bare stamp, the second ends in -2 and the fifth in -5. Earlier copies must survive,
        // which is why expected grows from round to round.
        const std::string aside = i == 0 ? base : base + "-" + std::to_string(i + 1);
        expected.insert(aside);
        EXPECT_EQ(_files(s.folder.path()), expected) << i;
        EXPECT_EQ(_read(s.folder.file(aside)), contents[i]) << i;
        // Told once; the new game is on and already saved over the old name.
        EXPECT_EQ(_errors(s.log), 1u) << i;
        EXPECT_EQ(s.player->team, Record::array({"brann", "pip", "elwin", "ilo"}));
        EXPECT_TRUE(parse_json(_read(PlayerData::save_path())).is_object()) << i;
    }
    // This start finds the good save of the last round, so it reports nothing and sets nothing
    // aside. The count of 0 also relies on s.start() beginning with an empty log.
    s.start();
    QCoreApplication::processEvents();
    EXPECT_EQ(_errors(s.log), 0u);
    EXPECT_EQ(_files(s.folder.path()), expected);
}

TEST(SaveFile, AnUnreadableSaveThatCannotBeSetAsideIsNeverWrittenOver) {
    ScopedClock time;
    PlayerSession s(false);
    // Every name it could be set aside under is taken.
    const std::string base = PlayerData::save_path() + SaveData::SET_ASIDE_MARK + "20251229-092000";
    _write(base, "taken");
    // With the bare name and the suffixes -2 to -100, a hundred names are taken, and the search
    // for a free one gives up. From then on save_game must leave the file alone, as it is the only
    // copy of the player's data.
    for (int n = 2; n <= 100; ++n) _write(base + "-" + std::to_string(n), "taken");
    _write(PlayerData::save_path(), "{broken");
    s.start();
    QCoreApplication::processEvents();
    EXPECT_EQ(_errors(s.log), 1u);
    s.player->gems = 500;
    s.player->save_game();
    EXPECT_EQ(_read(PlayerData::save_path()), "{broken");
}

// Lets files grow to `bytes` at most for its lifetime: a write beyond fails as on a full disk.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
        // code under test can handle.
        _old_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limit = _old;
        // Only the soft limit is lowered; the hard one stays, so the destructor may raise the
        // limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        // The limit goes back first, so no write can meet it once the old signal handler is in
        // place again.
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _old_handler);
    }

  private:
    rlimit _old{};
    void (*_old_handler)(int) = nullptr;
};

TEST(SaveFile, AFailedWriteLeavesThePreviousSaveWhole) {
    ScopedClock time;
    PlayerSession s(false);
    PlayerData& p = *s.player;
    p.gems = 7;
    p.save_game();
    const std::string saved = _read(PlayerData::save_path());
    // The save must be longer than the limit of 64 bytes used below, or the write would succeed
    // and the test would prove nothing.
    ASSERT_GT(saved.size(), 64u);
    p.gems = 999'999;
    {
        // The limit holds for the whole process, so nothing but the save runs inside this block.
        ScopedFileSizeLimit full(64);
        p.save_game();
    }
    EXPECT_EQ(_read(PlayerData::save_path()), saved);
    // The failed attempt must not leave a partial file next to the save either.
    EXPECT_EQ(_files(s.folder.path()), std::set<std::string>{PlayerData::SAVE_PATH});
    s.start();
    EXPECT_EQ(s.player->gems, 7);
}

TEST(SaveFile, OnlineTheFileIsNeverReadNorWritten) {
    PlayerSession s;  // online
    PlayerData& p = *s.player;
    ASSERT_TRUE(p.online);
    p.gems = 40;
    p.save_game();
    EXPECT_FALSE(fs::exists(PlayerData::save_path()));
    // A save with another amount is planted, so a read would show as 9000 gems and a write would
    // change the text.
    _write(PlayerData::save_path(), R"({"gems": 9000})");
    EXPECT_FALSE(p.load_game());
    EXPECT_EQ(p.gems, 40);
    p.save_game();
    EXPECT_EQ(_read(PlayerData::save_path()), R"({"gems": 9000})");
}

// The child prints a number for each save it has finished. The folder and last_reported outlive
// the rounds, so every child continues from the file its killed predecessor left. The seed fixes
// the number of lines awaited and the delays, but the exact point of the kill still varies from
// run to run.
TEST(SaveFile, KillingASavingProcessNeverLeavesABrokenSave) {
    testing::ScopedUserFolder folder;
    const QString dir = QString::fromStdString(folder.path().string());
    const fs::path save = folder.file(PlayerData::SAVE_PATH);
    SeededRng rng(20261231);
    int64_t last_reported = 0;
    for (int round = 0; round < 30; ++round) {
        QProcess child;
        child.start(ARDANEL_SAVE_LOOP_WRITER,
                    {dir, QString::fromStdString(testing::build_dir().string())});
        ASSERT_TRUE(child.waitForStarted(10'000)) << round;
        // Killed after a few saves, at a point of the next one that the timing decides.
        const int64_t saves = rng.randi_range(1, 4);
        int64_t seen = 0;
        while (seen < saves) {
            // Lines already buffered are taken first, because waitForReadyRead waits for new data
            // and could time out with a complete line at hand.
            ASSERT_TRUE(child.canReadLine() || child.waitForReadyRead(10'000))
                << round << ": " << child.readAllStandardError().toStdString();
            while (child.canReadLine() && seen < saves) {
                last_reported = child.readLine().trimmed().toLongLong();
                ++seen;
            }
        }
        QThread::usleep(static_cast<unsigned long>(rng.randi_range(0, 3000)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10'000)) << round;

        const Record stored = parse_json(_read(save));
        ASSERT_TRUE(stored.is_object()) << round;
        EXPECT_EQ(_keys(stored), FILE_KEYS) << round;
        // Nothing reported as saved is lost; the next run goes on from there.
        EXPECT_GE(get_int(stored, "gems", -1), last_reported) << round;
    }
    // A set-aside copy would mean that some child found the save unreadable at its start. Only
    // that mark is looked for, so other files left by a kill do not fail the test.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(SaveData::SET_ASIDE_MARK),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace ardanel
