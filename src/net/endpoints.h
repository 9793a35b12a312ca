#pragma once
// The game server's routes as typed data, shared by the client and the stand-in server: method,
// path with its typed parameters, road, body keys, the answer keys the client reads, whether a
// session is needed and whether a success answers the whole state. check_body validates a
// request body against its route.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

// The kind of a value that crosses: a whole number, a text, a yes or no, a list of texts, a
// list of records, a record, or anything.
enum class WireKind : uint8_t { integer, text, boolean, text_list, record_list, record, any };

// How a call travels: through PlayerData.remote (toast, state, 401 handling) or Api.call_api
// alone.
enum class Road : uint8_t { remote, direct };

struct BodyKey {
    std::string_view name;
    WireKind kind;
    bool required = true;
};

struct AnswerKey {
    std::string_view name;
    WireKind kind;
};

struct Endpoint {
    std::string_view method;  // "GET" or "POST"
    std::string_view path;    // "%d" an integer parameter, "%s" a text one
    Road road = Road::remote;
    std::span<const BodyKey> body{};
    std::span<const AnswerKey> answer{};
    bool session = true;  // needs the bearer token
    bool state = true;    // a success carries "state"
    std::span<const WireKind> params{};

    bool has_body() const { return !body.empty(); }
};

// The empty text when body fits the route: a record (or nothing for a route without body) with
// every required key, each key of its kind, and no key the route does not know. Otherwise what
// is wrong, for the refusal's "detail".
std::string check_body(const Endpoint& endpoint, const Record& body);
// Whether a value is of a kind (a whole float counts as a whole number).
bool wire_kind_fits(WireKind kind, const Record& value);
// The path with its parameters written in (integers in decimal, texts URI-encoded).
std::string endpoint_path(const Endpoint& endpoint, const std::vector<Record>& args = {});

namespace endpoints {

using K = WireKind;

namespace keys {
inline constexpr BodyKey REGISTER[] = {{"username", K::text},
                                       {"password", K::text},
                                       {"email", K::text, false},
                                       {"age_confirmed", K::boolean}};
inline constexpr BodyKey LOGIN[] = {{"username", K::text}, {"password", K::text}};
inline constexpr BodyKey NOTICE[] = {{"age_confirmed", K::boolean}};
inline constexpr BodyKey PASSWORD_ONLY[] = {{"password", K::text}};
inline constexpr BodyKey PASSWORD_CHANGE[] = {{"password", K::text}, {"new_password", K::text}};
inline constexpr BodyKey RECOVER[] = {
    {"username", K::text}, {"code", K::text}, {"new_password", K::text}};
inline constexpr BodyKey EMAIL[] = {{"email", K::text}, {"password", K::text}};
inline constexpr BodyKey FORGOT[] = {{"email", K::text}};
inline constexpr BodyKey RESET[] = {{"confirm", K::boolean}, {"leave_guild", K::boolean}};
inline constexpr BodyKey CLIENT[] = {{"platform", K::text}};
inline constexpr BodyKey SUBSCRIPTION[] = {{"subscription", K::record}};
inline constexpr BodyKey PUSH_ENDPOINT[] = {{"endpoint", K::text}};
inline constexpr BodyKey SUMMON[] = {{"count", K::integer}, {"banner", K::text}};
inline constexpr BodyKey HERO[] = {{"hero", K::text}};
inline constexpr BodyKey LEVEL_UP[] = {{"hero", K::text}, {"times", K::integer}};
inline constexpr BodyKey CAMP[] = {{"camp", K::text}};
inline constexpr BodyKey IDS[] = {{"ids", K::text_list}};
inline constexpr BodyKey SLOT[] = {{"slot", K::integer}};
inline constexpr BodyKey RENAME[] = {{"slot", K::integer}, {"name", K::text}};
inline constexpr BodyKey ITEM_HERO[] = {{"item", K::text}, {"hero", K::text}};
inline constexpr BodyKey ITEM[] = {{"item", K::text}};
inline constexpr BodyKey UIDS[] = {{"uids", K::text_list}};
inline constexpr BodyKey LOCK[] = {{"uid", K::text}, {"locked", K::boolean}};
inline constexpr BodyKey SOCKET[] = {{"rune", K::text}, {"item", K::text}, {"index", K::integer}};
inline constexpr BodyKey RUNE[] = {{"rune", K::text}};
inline constexpr BodyKey STAGE[] = {{"stage", K::integer}, {"support_user", K::integer}};
inline constexpr BodyKey REPEAT_START[] = {
    {"stage", K::integer}, {"count", K::integer}, {"automatic", K::boolean}};
inline constexpr BodyKey REPEAT_NEXT[] = {{"id", K::text}, {"step", K::integer}};
inline constexpr BodyKey RUN_ID[] = {{"id", K::text}};
inline constexpr BodyKey FLOOR[] = {{"floor", K::integer}};
inline constexpr BodyKey TIER[] = {{"tier", K::integer}};
inline constexpr BodyKey ID[] = {{"id", K::text}};

inline constexpr AnswerKey LOGIN_ANSWER[] = {
    {"token", K::text}, {"state", K::record}, {"mail", K::text_list}};
inline constexpr AnswerKey EMAIL_ENABLED[] = {{"email_enabled", K::boolean}};
inline constexpr AnswerKey CODE[] = {{"code", K::text}};
inline constexpr AnswerKey MESSAGE[] = {{"message", K::text}};
inline constexpr AnswerKey KEY[] = {{"key", K::text}};
inline constexpr AnswerKey RESULTS[] = {{"results", K::record_list}};
inline constexpr AnswerKey AWAKENING[] = {{"awakening", K::integer}};
inline constexpr AnswerKey GAINED[] = {{"gained", K::integer}};
inline constexpr AnswerKey GEAR[] = {{"gear", K::record}};
inline constexpr AnswerKey GOLD[] = {{"gold", K::integer}};
inline constexpr AnswerKey COMPARISON[] = {{"comparison", K::record}};
inline constexpr AnswerKey FIGHT[] = {{"battle", K::record}, {"reward", K::record}};
inline constexpr AnswerKey REPEAT[] = {{"repeat", K::record}};
inline constexpr AnswerKey REPEAT_STEP[] = {
    {"battle", K::record}, {"reward", K::record}, {"repeat", K::record}};
inline constexpr AnswerKey SUPPORTS[] = {{"supports", K::record}};
inline constexpr AnswerKey TRIALS[] = {{"trials", K::record}};
inline constexpr AnswerKey TRIAL_FIGHT[] = {
    {"battle", K::record}, {"trials", K::record}, {"new_title", K::boolean}};
inline constexpr AnswerKey REWARD[] = {{"reward", K::record}};
inline constexpr AnswerKey NEWS[] = {{"news", K::record_list}, {"events", K::record_list}};
}  // namespace keys

// Account and session.
inline constexpr Endpoint AUTH_OPTIONS{
    "GET", "/auth/options", Road::direct, {}, keys::EMAIL_ENABLED, false, false};
inline constexpr Endpoint AUTH_REGISTER{
    "POST", "/auth/register", Road::direct, keys::REGISTER, keys::LOGIN_ANSWER, false, true};
inline constexpr Endpoint AUTH_LOGIN{
    "POST", "/auth/login", Road::direct, keys::LOGIN, keys::LOGIN_ANSWER, false, true};
inline constexpr Endpoint ME{"GET", "/me", Road::remote, {}, {}, true, true};
inline constexpr Endpoint AUTH_LOGOUT{"POST", "/auth/logout", Road::direct, {}, {}, true, false};
inline constexpr Endpoint ACCOUNT_NOTICE{
    "POST", "/account/notice", Road::direct, keys::NOTICE, {}, true, false};
inline constexpr Endpoint RECOVERY_CODE{
    "POST", "/account/recovery-code", Road::direct, keys::PASSWORD_ONLY, keys::CODE, true, false};
inline constexpr Endpoint ACCOUNT_PASSWORD{
    "POST", "/account/password", Road::direct, keys::PASSWORD_CHANGE, {}, true, false};
inline constexpr Endpoint AUTH_RECOVER{"POST", "/auth/recover", Road::direct, keys::RECOVER,
                                       {},     false,           false};
inline constexpr Endpoint ACCOUNT_EMAIL{
    "POST", "/account/email", Road::direct, keys::EMAIL, keys::MESSAGE, true, false};
inline constexpr Endpoint PASSWORD_FORGOT{
    "POST", "/auth/password/forgot", Road::direct, keys::FORGOT, keys::MESSAGE, false, false};
inline constexpr Endpoint ACCOUNT_RESET{"POST", "/account/reset", Road::remote, keys::RESET};
inline constexpr Endpoint ACTIVITY_CLIENT{
    "POST", "/activity/client", Road::direct, keys::CLIENT, {}, true, false};
inline constexpr Endpoint PUSH_KEY{"GET", "/push/key", Road::remote, {}, keys::KEY, true, false};
inline constexpr Endpoint PUSH_SUBSCRIBE{
    "POST", "/push/subscribe", Road::remote, keys::SUBSCRIPTION, {}, true, false};
inline constexpr Endpoint PUSH_UNSUBSCRIBE{
    "POST", "/push/unsubscribe", Road::remote, keys::PUSH_ENDPOINT, {}, true, false};

// Heroes and summons.
inline constexpr Endpoint SUMMON{"POST", "/summon", Road::remote, keys::SUMMON, keys::RESULTS};
inline constexpr Endpoint HERO_AWAKEN{"POST", "/hero/awaken", Road::remote, keys::HERO,
                                      keys::AWAKENING};
inline constexpr Endpoint LEVEL_UP{"POST", "/level-up", Road::remote, keys::LEVEL_UP, keys::GAINED};
inline constexpr Endpoint LEVEL_UP_TEAM{"POST", "/level-up/team", Road::remote, {}, keys::GAINED};
inline constexpr Endpoint CAMP{"POST", "/camp", Road::remote, keys::CAMP};

// Teams.
inline constexpr Endpoint TEAM{"POST", "/team", Road::remote, keys::IDS};
inline constexpr Endpoint TEAM_AUTO{"POST", "/team/auto", Road::remote};
inline constexpr Endpoint PRESET_SAVE{"POST", "/team/preset/save", Road::remote, keys::SLOT};
inline constexpr Endpoint PRESET_RENAME{"POST", "/team/preset/rename", Road::remote, keys::RENAME};
inline constexpr Endpoint PRESET_LOAD{"POST", "/team/preset/load", Road::remote, keys::SLOT,
                                      keys::GEAR};
inline constexpr Endpoint DEFENSE{"POST", "/defense", Road::remote, keys::IDS};

// Gear and runes.
inline constexpr Endpoint GEAR_EQUIP{"POST", "/gear/equip", Road::remote, keys::ITEM_HERO};
inline constexpr Endpoint GEAR_UPGRADE{"POST", "/gear/upgrade", Road::remote, keys::ITEM};
inline constexpr Endpoint GEAR_SALVAGE{"POST", "/gear/salvage", Road::remote, keys::UIDS,
                                       keys::GOLD};
inline constexpr Endpoint RUNES_SALVAGE{"POST", "/runes/salvage", Road::remote, keys::UIDS,
                                        keys::GOLD};
inline constexpr Endpoint GEAR_LOCK{"POST", "/gear/lock", Road::remote, keys::LOCK};
inline constexpr Endpoint RUNES_LOCK{"POST", "/runes/lock", Road::remote, keys::LOCK};
inline constexpr Endpoint GEAR_COMPARE{"POST", "/gear/compare", Road::remote, keys::ITEM_HERO,
                                       keys::COMPARISON};
inline constexpr Endpoint RUNES_SOCKET{"POST", "/runes/socket", Road::remote, keys::SOCKET};
inline constexpr Endpoint RUNES_UNSOCKET{"POST", "/runes/unsocket", Road::remote, keys::RUNE};

// Battles.
inline constexpr Endpoint BATTLE_STAGE{"POST", "/battle/stage", Road::remote, keys::STAGE,
                                       keys::FIGHT};
inline constexpr Endpoint REPEAT_START{"POST", "/battle/repeat/start", Road::remote,
                                       keys::REPEAT_START, keys::REPEAT};
inline constexpr Endpoint REPEAT_NEXT{"POST", "/battle/repeat/next", Road::remote,
                                      keys::REPEAT_NEXT, keys::REPEAT_STEP};
inline constexpr Endpoint REPEAT_STOP{"POST", "/battle/repeat/stop", Road::remote, keys::RUN_ID};
inline constexpr Endpoint FRIEND_SUPPORTS{
    "GET", "/friends/supports", Road::remote, {}, keys::SUPPORTS, true, false};
inline constexpr Endpoint TOWER_FIGHT{"POST", "/tower/fight", Road::remote, keys::FLOOR,
                                      keys::FIGHT};
inline constexpr Endpoint TRIALS{"GET", "/trials", Road::remote, {}, keys::TRIALS, true, false};
inline constexpr Endpoint TRIALS_FIGHT{"POST", "/trials/fight", Road::remote, keys::TIER,
                                       keys::TRIAL_FIGHT};

// Quests, idle chest, achievements, news and stories.
inline constexpr Endpoint AFK_CLAIM{"POST", "/afk/claim", Road::remote, {}, keys::REWARD};
inline constexpr Endpoint AFK_QUICK{"POST", "/afk/quick", Road::remote, {}, keys::REWARD};
inline constexpr Endpoint QUEST_CLAIM{"POST", "/quests/claim", Road::remote, keys::ID,
                                      keys::REWARD};
inline constexpr Endpoint QUEST_CLAIM_ALL{
    "POST", "/quests/claim-all", Road::remote, {}, keys::REWARD};
inline constexpr Endpoint LOGIN_REWARD{"POST", "/login-reward", Road::remote, {}, keys::REWARD};
inline constexpr Endpoint ACHIEVEMENTS{"GET", "/achievements", Road::remote};
inline constexpr Endpoint ACHIEVEMENT_CLAIM{"POST", "/achievements/claim", Road::remote, keys::ID};
inline constexpr Endpoint ACHIEVEMENT_CLAIM_ALL{
    "POST", "/achievements/claim-all", Road::remote, {}, keys::REWARD};
inline constexpr Endpoint NEWS{"GET", "/news", Road::remote, {}, keys::NEWS, true, false};
inline constexpr Endpoint STORY_SEEN{"POST", "/story/seen", Road::remote, keys::ID};

// Every route above, in table order.
inline constexpr std::array<const Endpoint*, 54> ALL{&AUTH_OPTIONS,
                                                     &AUTH_REGISTER,
                                                     &AUTH_LOGIN,
                                                     &ME,
                                                     &AUTH_LOGOUT,
                                                     &ACCOUNT_NOTICE,
                                                     &RECOVERY_CODE,
                                                     &ACCOUNT_PASSWORD,
                                                     &AUTH_RECOVER,
                                                     &ACCOUNT_EMAIL,
                                                     &PASSWORD_FORGOT,
                                                     &ACCOUNT_RESET,
                                                     &ACTIVITY_CLIENT,
                                                     &PUSH_KEY,
                                                     &PUSH_SUBSCRIBE,
                                                     &PUSH_UNSUBSCRIBE,
                                                     &SUMMON,
                                                     &HERO_AWAKEN,
                                                     &LEVEL_UP,
                                                     &LEVEL_UP_TEAM,
                                                     &CAMP,
                                                     &TEAM,
                                                     &TEAM_AUTO,
                                                     &PRESET_SAVE,
                                                     &PRESET_RENAME,
                                                     &PRESET_LOAD,
                                                     &DEFENSE,
                                                     &GEAR_EQUIP,
                                                     &GEAR_UPGRADE,
                                                     &GEAR_SALVAGE,
                                                     &RUNES_SALVAGE,
                                                     &GEAR_LOCK,
                                                     &RUNES_LOCK,
                                                     &GEAR_COMPARE,
                                                     &RUNES_SOCKET,
                                                     &RUNES_UNSOCKET,
                                                     &BATTLE_STAGE,
                                                     &REPEAT_START,
                                                     &REPEAT_NEXT,
                                                     &REPEAT_STOP,
                                                     &FRIEND_SUPPORTS,
                                                     &TOWER_FIGHT,
                                                     &TRIALS,
                                                     &TRIALS_FIGHT,
                                                     &AFK_CLAIM,
                                                     &AFK_QUICK,
                                                     &QUEST_CLAIM,
                                                     &QUEST_CLAIM_ALL,
                                                     &LOGIN_REWARD,
                                                     &ACHIEVEMENTS,
                                                     &ACHIEVEMENT_CLAIM,
                                                     &ACHIEVEMENT_CLAIM_ALL,
                                                     &NEWS,
                                                     &STORY_SEEN};

// The keys of a whole player state as the server sends it under "state", and their kinds.
struct StateKey {
    std::string_view name;
    WireKind kind;
};
inline constexpr StateKey SERVER_STATE[] = {
    {"recovery_ready", K::boolean},
    {"email_enabled", K::boolean},
    {"age_confirmed", K::boolean},
    {"account_email", K::text},
    {"email_pending", K::text},
    {"gems", K::integer},
    {"tickets", K::integer},
    {"gold", K::integer},
    {"shards", K::integer},
    {"potions", K::integer},
    {"stones", K::integer},
    {"collection", K::record},
    {"levels", K::record},
    {"awakening", K::record},
    {"dupes", K::record},
    {"team", K::text_list},
    {"team_presets", K::any},
    {"team_preset_gear", K::any},
    {"team_preset_names", K::any},
    {"trials", K::record},
    {"battle_repeat", K::record},
    {"battle_repeat_last", K::record},
    {"stage_challenges", K::record},
    {"defense", K::text_list},
    {"stages_cleared", K::integer},
    {"achievements", K::record},
    {"event_progress", K::record},
    {"afk_view", K::record},
    {"afk", K::record},
    {"camp", K::text},
    {"camp_changes", K::integer},
    {"items", K::record_list},
    {"runes", K::record_list},
    {"tower", K::record},
    {"tower_keys_left", K::integer},
    {"avatar", K::record},
    {"avatar_custom", K::boolean},
    {"cosmetics", K::text_list},
    {"titles", K::text_list},
    {"title", K::text},
    {"user_id", K::integer},
    {"today", K::record},
    {"shard_shop", K::record},
    {"gacha", K::record},
    {"quests", K::record},
    {"day_offset", K::integer},
    {"username", K::text},
    {"admin", K::boolean},
    {"guild", K::any},
    {"story", K::text_list},
    {"mail_count", K::integer},
    {"friend_requests", K::integer},
    {"support_remaining", K::integer},
    {"push_devices", K::integer},
};

}  // namespace endpoints
}  // namespace ardanel
