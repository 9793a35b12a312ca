/*
 * Holds each route as a constant Endpoint whose spans point to constant key tables, so one set of
 * functions can check bodies, arguments and answers and write paths for all of them. The tables
 * are built from the bottom up: key arrays, a RecordShape around each array that is nested, the
 * answer arrays that point to those shapes, then the endpoints, and last the list ALL. They are
 * filled by position, so the order of the struct fields is part of every table. Spans and string
 * views own nothing; they stay valid because they refer to static arrays and literals.
 */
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

// Filled by position, so {"email", K::text, false} sets required and {"id", K::integer, false,
// true} sets both flags. The flags are independent: required rules on a missing key, nullable on a
// key that is present with null.
struct BodyKey {
    std::string_view name;
    // BodyKey has neither a shape nor a word list, so the check of a body stops at the kind. What
    // is inside a record, the range of a number and the wording of a text are left to whoever
    // handles the request.
    WireKind kind;
    bool required = true;
    bool nullable = false;  // null is sent on purpose (a mail claim of every pending mail)
};

// Declared ahead because the two types refer to each other: an AnswerKey points to a shape, and a
// shape holds a span of AnswerKeys.
struct RecordShape;

// A key of an answer: its kind, and for a record or a list of records the keys of that record.
// Every answer key may be absent (the client reads it with a default); a present one must be of
// its kind, or null where nullable.
struct AnswerKey {
    std::string_view name;
    WireKind kind;
    // Followed for the kinds record and record_list. Left null, the value has to be an object, or
    // a list of objects, and nothing inside it is looked at.
    const RecordShape* shape = nullptr;
    // Comes after shape, so a plain value that may be null has to write the pointer out, as in
    // {"guild_tag", K::text, nullptr, true}.
    bool nullable = false;
};

// The keys of a record that crosses, as the screens read them.
struct RecordShape {
    // A view, not a copy: the array behind it must outlive the shape, which the static tables
    // below do.
    std::span<const AnswerKey> keys;
};

// A key of a request's query: its kind, and the words it may take when the list is not empty.
struct QueryKey {
    std::string_view name;
    WireKind kind;
    // Compared exactly, upper and lower case included. The list is not looked at for an integer
    // key.
    std::span<const std::string_view> words{};
};

// Filled by position with defaults at the end, so a route that stops early is a remote call with a
// session and a state in its answer. Reaching a later field means writing the ones before it,
// which is why many routes carry empty braces. A field put in the middle would shift the meaning
// of every route.
struct Endpoint {
    std::string_view method;  // "GET" or "POST"
    // The placeholders and params are read by different functions: endpoint_path follows the marks
    // in this text, endpoint_args_fit follows params. Their number, order and kinds must therefore
    // be kept equal by hand.
    std::string_view path;    // "%d" an integer parameter, "%s" a text one
    Road road = Road::remote;
    // Left empty, the route takes no content, and check_body accepts just null or an empty object.
    std::span<const BodyKey> body{};
    // Left empty, no key is judged: any object passes check_answer, and fit_answer returns it with
    // all its keys.
    std::span<const AnswerKey> answer{};
    bool session = true;  // needs the bearer token
    bool state = true;    // a success carries "state"
    std::span<const WireKind> params{};
    // The words a text path parameter may take (every text parameter of the path), and the
    // query keys written after the path parameters.
    std::span<const std::string_view> words{};
    // The order here is the order of the arguments and of the keys in the address.
    std::span<const QueryKey> query{};

    // A route whose keys are all optional still has a body: MAIL_CLAIM accepts {} but refuses
    // null, while a route without keys accepts both.
    bool has_body() const { return !body.empty(); }
};

// The empty text when body fits the route: a record (or nothing for a route without body) with
// every required key, each key of its kind, and no key the route does not know. Otherwise what
// is wrong, for the refusal's "detail".
std::string check_body(const Endpoint& endpoint, const Record& body);
// Whether a value is of a kind (a whole float counts as a whole number).
bool wire_kind_fits(WireKind kind, const Record& value);
// The path with its parameters written in (integers in decimal, texts URI-encoded), then the
// query keys with the remaining arguments ("?q=L%C3%A9a&after=3").
std::string endpoint_path(const Endpoint& endpoint, const std::vector<Record>& args = {});
// Whether the arguments fit the route: one per path parameter and query key, each of its kind
// (an integer parameter a whole number, a text one of the route's words when it has some).
bool endpoint_args_fit(const Endpoint& endpoint, const std::vector<Record>& args);
// The empty text when every present answer key is of its kind, at every depth of the records
// the route describes; otherwise the first key that is not ("pvp.league.next_min ...").
std::string check_answer(const Endpoint& endpoint, const Record& answer);
// The same check for a set of keys without a route; check_answer passes its route's answer keys to
// it. A value that is not an object is refused.
std::string check_record(std::span<const AnswerKey> keys, const Record& record);
// An answer as the client reads it: {} for no record; every key of another kind taken out (it
// then reads as its default), lists of records keeping only their records, at every depth.
Record fit_record(std::span<const AnswerKey> keys, Record record);
// Takes the answer by value and moves it through, so a caller that moves it in avoids a copy. Keys
// the route does not describe stay in the result.
Record fit_answer(const Endpoint& endpoint, Record answer);

namespace endpoints {

using K = WireKind;

namespace keys {
// The email may be left out but not sent as null, since it is optional without being nullable. The
// other three are required.
inline constexpr BodyKey REGISTER[] = {{"username", K::text},
                                       {"password", K::text},
                                       {"email", K::text, false},
                                       {"age_confirmed", K::boolean}};
// Just these two keys pass: an added email would be refused with "Champ inconnu : email."
inline constexpr BodyKey LOGIN[] = {{"username", K::text}, {"password", K::text}};
// The check asks for a yes or no, so false passes as well as true.
inline constexpr BodyKey NOTICE[] = {{"age_confirmed", K::boolean}};
inline constexpr BodyKey PASSWORD_ONLY[] = {{"password", K::text}};
// The present password goes along with the new one, and both are required even though the route
// already needs a session.
inline constexpr BodyKey PASSWORD_CHANGE[] = {{"password", K::text}, {"new_password", K::text}};
// Used without a session, so the username has to name the account and the code stands in the body
// beside the new password.
inline constexpr BodyKey RECOVER[] = {
    {"username", K::text}, {"code", K::text}, {"new_password", K::text}};
// Changing the address asks for the password as well. The form of the address is not checked here;
// any text fits.
inline constexpr BodyKey EMAIL[] = {{"email", K::text}, {"password", K::text}};
inline constexpr BodyKey FORGOT[] = {{"email", K::text}};
// Both flags have to be sent, even when false: {"confirm": true} alone gives "Champ manquant :
// leave_guild."
inline constexpr BodyKey RESET[] = {{"confirm", K::boolean}, {"leave_guild", K::boolean}};
inline constexpr BodyKey CLIENT[] = {{"platform", K::text}};
// The record is passed as a whole; its inner keys are not described and so are not checked.
inline constexpr BodyKey SUBSCRIPTION[] = {{"subscription", K::record}};
inline constexpr BodyKey PUSH_ENDPOINT[] = {{"endpoint", K::text}};
// Any whole number fits count, zero and negatives included, because the kind check knows no range.
inline constexpr BodyKey SUMMON[] = {{"count", K::integer}, {"banner", K::text}};
inline constexpr BodyKey HERO[] = {{"hero", K::text}};
// A count sent as 10.0 fits like 10, while 10.5 or "10" is refused.
inline constexpr BodyKey LEVEL_UP[] = {{"hero", K::text}, {"times", K::integer}};
inline constexpr BodyKey CAMP[] = {{"camp", K::text}};
// Shared by the team and the defense routes. An empty list passes, and so do repeated ids, since
// just the kind of the entries is tested.
inline constexpr BodyKey IDS[] = {{"ids", K::text_list}};
// Shared by saving and loading a preset. The slot is a number here, unlike the text slot in
// COSMETIC.
inline constexpr BodyKey SLOT[] = {{"slot", K::integer}};
// An empty name still counts as a text and passes.
inline constexpr BodyKey RENAME[] = {{"slot", K::integer}, {"name", K::text}};
// Shared by equipping and comparing, so a changed key here changes both requests.
inline constexpr BodyKey ITEM_HERO[] = {{"item", K::text}, {"hero", K::text}};
inline constexpr BodyKey ITEM[] = {{"item", K::text}};
// Shared by the salvage routes of gear and runes. One entry that is not a text makes the whole
// body fail; nothing is filtered out of a request.
inline constexpr BodyKey UIDS[] = {{"uids", K::text_list}};
// Carries the wanted value rather than a switch, so sending the same request twice asks for the
// same result. Gear and runes share it.
inline constexpr BodyKey LOCK[] = {{"uid", K::text}, {"locked", K::boolean}};
// All three are required; the item and the index say where the rune goes, whereas RUNE is enough
// to take one out.
inline constexpr BodyKey SOCKET[] = {{"rune", K::text}, {"item", K::text}, {"index", K::integer}};
inline constexpr BodyKey RUNE[] = {{"rune", K::text}};
// support_user is neither optional nor nullable, so an integer has to be sent for it with every
// stage fight.
inline constexpr BodyKey STAGE[] = {{"stage", K::integer}, {"support_user", K::integer}};
// The number of fights is fixed in the first request; the later ones carry just an id and, for the
// next fight, a step.
inline constexpr BodyKey REPEAT_START[] = {
    {"stage", K::integer}, {"count", K::integer}, {"automatic", K::boolean}};
// The step goes with the id, so a request names one position in a run and not merely the run.
inline constexpr BodyKey REPEAT_NEXT[] = {{"id", K::text}, {"step", K::integer}};
// The same key as ID, kept as its own table so that the repeat routes can change without touching
// quests and titles.
inline constexpr BodyKey RUN_ID[] = {{"id", K::text}};
inline constexpr BodyKey FLOOR[] = {{"floor", K::integer}};
inline constexpr BodyKey TIER[] = {{"tier", K::integer}};
// Shared by the claims of quests, achievements and guild objectives, by the seen stories and by
// the choice of a title. The id is a text: {"id": "7"} fits and {"id": 7} does not. Routes with
// numeric ids use NUMBER_ID.
inline constexpr BodyKey ID[] = {{"id", K::text}};

// The state has no shape here, so a fault inside it goes unseen by check_answer. The mail list is
// taken whole or not at all: fit_record filters lists of records, but one entry of another kind
// makes it drop a list of texts.
inline constexpr AnswerKey LOGIN_ANSWER[] = {
    {"token", K::text}, {"state", K::record}, {"mail", K::text_list}};
inline constexpr AnswerKey EMAIL_ENABLED[] = {{"email_enabled", K::boolean}};
inline constexpr AnswerKey CODE[] = {{"code", K::text}};
inline constexpr AnswerKey MESSAGE[] = {{"message", K::text}};
inline constexpr AnswerKey KEY[] = {{"key", K::text}};
// Without a shape the entries just need to be objects. One that is not is a fault for check_answer
// and is left out by fit_answer.
inline constexpr AnswerKey RESULTS[] = {{"results", K::record_list}};
inline constexpr AnswerKey AWAKENING[] = {{"awakening", K::integer}};
inline constexpr AnswerKey GAINED[] = {{"gained", K::integer}};
// An item list would need another kind: this key holds one record, and an array in its place is
// removed by fit_answer.
inline constexpr AnswerKey GEAR[] = {{"gear", K::record}};
inline constexpr AnswerKey GOLD[] = {{"gold", K::integer}};
inline constexpr AnswerKey COMPARISON[] = {{"comparison", K::record}};
// Shared by stage and tower fights. Neither record has a shape, so their contents reach the reader
// as they came.
inline constexpr AnswerKey FIGHT[] = {{"battle", K::record}, {"reward", K::record}};
inline constexpr AnswerKey REPEAT[] = {{"repeat", K::record}};
// FIGHT with the repeat record added, so one answer brings both the fight and the run it belongs
// to.
inline constexpr AnswerKey REPEAT_STEP[] = {
    {"battle", K::record}, {"reward", K::record}, {"repeat", K::record}};
inline constexpr AnswerKey SUPPORTS[] = {{"supports", K::record}};
inline constexpr AnswerKey TRIALS[] = {{"trials", K::record}};
// new_title is a yes or no here, while the arena answers a list of texts under new_titles.
inline constexpr AnswerKey TRIAL_FIGHT[] = {
    {"battle", K::record}, {"trials", K::record}, {"new_title", K::boolean}};
inline constexpr AnswerKey REWARD[] = {{"reward", K::record}};
// Each list is fitted by itself: a spoiled entry among the events costs that entry and leaves the
// news as they are.
inline constexpr AnswerKey NEWS[] = {{"news", K::record_list}, {"events", K::record_list}};

// Shops, cosmetics and the test tools.
inline constexpr BodyKey OFFER[] = {{"offer", K::text}};
inline constexpr BodyKey PACK[] = {{"pack", K::text}};
// The avatar crosses as an open record in both directions; no table here names its keys.
inline constexpr BodyKey AVATAR[] = {{"avatar", K::record}};
// The slot is a text here, so the number that fits SLOT would be refused.
inline constexpr BodyKey COSMETIC[] = {{"slot", K::text}, {"id", K::text}};
inline constexpr BodyKey TEST_ACTION[] = {{"action", K::text}};
// All six keys are required, so a gift of gold alone still has to send the other amounts, for
// instance as 0, and a message, which may be empty.
inline constexpr BodyKey ADMIN_GIFT[] = {{"target", K::text},     {"message", K::text},
                                         {"tickets", K::integer}, {"gems", K::integer},
                                         {"gold", K::integer},    {"potions", K::integer}};
inline constexpr BodyKey USERNAME[] = {{"username", K::text}};

// Mail, chat and friends.
inline constexpr BodyKey MAIL_ID[] = {{"id", K::integer, false, true}};
// The channel is any text as far as this check goes. The list CHANNELS binds the query of
// CHAT_POLL, not this body.
inline constexpr BodyKey CHAT_LINE[] = {{"channel", K::text}, {"text", K::text}};
inline constexpr BodyKey MESSAGE_ID[] = {{"message_id", K::integer}};
// Like LOCK, it states the wanted value, so one route both blocks and unblocks.
inline constexpr BodyKey CHAT_BLOCK[] = {{"user_id", K::integer}, {"blocked", K::boolean}};
// Shared by the friend actions and the guild kick; the path tells the action and the body tells on
// whom.
inline constexpr BodyKey USER_ID[] = {{"user_id", K::integer}};
// A text under the same name as "key" in OPPONENT_KEYS, not the numeric user_id of the ladder.
inline constexpr BodyKey PVP_KEY[] = {{"key", K::text}};

// Guild and support.
inline constexpr BodyKey GUILD_CREATE[] = {
    {"name", K::text}, {"tag", K::text}, {"emblem", K::record}};
inline constexpr BodyKey TEXT[] = {{"text", K::text}};
// Just "an object" is asked for. EMBLEM_KEYS describes the emblem in answers and is not applied to
// this one.
inline constexpr BodyKey EMBLEM[] = {{"emblem", K::record}};
// The role is checked as a text, not against a list of known roles.
inline constexpr BodyKey ROLE[] = {{"user_id", K::integer}, {"role", K::text}};
inline constexpr BodyKey DEFENDER[] = {{"defender_id", K::integer}};
// context is required as well; with nothing to tell, it has to be sent as an empty text.
inline constexpr BodyKey SUPPORT[] = {
    {"kind", K::text}, {"message", K::text}, {"context", K::text}};
// close must be stated with each reply, so leaving it out is an error and not a silent false.
inline constexpr BodyKey SUPPORT_REPLY[] = {
    {"id", K::integer}, {"reply", K::text}, {"close", K::boolean}};
// Shared by three delete routes: a player's ticket, a ticket seen by administration, and a chat
// line. A text id is refused.
inline constexpr BodyKey NUMBER_ID[] = {{"id", K::integer}};

// The words of the typed text parameters and queries.
inline constexpr std::string_view CHANNELS[] = {"world", "guild"};
// Each word ends up as the last part of the path. Just endpoint_args_fit compares against the
// list; endpoint_path would write any text.
inline constexpr std::string_view FRIEND_ACTIONS[] = {"request", "accept", "remove", "gift"};
// Adding a ranking means adding its word here; until then endpoint_args_fit refuses it.
inline constexpr std::string_view BOARDS[] = {"power", "progress", "guilds"};
// With the arguments "world" and 12 the path becomes "/chat?channel=world&after=12". Both
// arguments are needed, as a query key cannot be left out.
inline constexpr QueryKey CHAT_QUERY[] = {{"channel", K::text, CHANNELS}, {"after", K::integer}};
// No word list, so any text fits, even an empty one. "a b" is written as "?q=a%20b".
inline constexpr QueryKey SEARCH_QUERY[] = {{"q", K::text}};

// The records the screens read, key by key.
inline constexpr AnswerKey EMBLEM_KEYS[] = {
    {"shape", K::text}, {"symbol", K::text}, {"color", K::text}, {"metal", K::text}};
// Shared by guild pages, listings, profiles, rankings and war opponents, so a key added to it is
// checked in all of them.
inline constexpr RecordShape EMBLEM_DESIGN{EMBLEM_KEYS};
// event_points is a list of records without a shape, unlike the plain numbers around it.
inline constexpr AnswerKey CURRENCY_KEYS[] = {
    {"gems", K::integer},    {"gold", K::integer},   {"potions", K::integer},
    {"tickets", K::integer}, {"shards", K::integer}, {"event_points", K::record_list}};
inline constexpr RecordShape REWARD_RECORD{CURRENCY_KEYS};
// One table for every kind of offer. Since any answer key may be absent, an offer simply leaves
// out the keys that do not concern it.
inline constexpr AnswerKey OFFER_KEYS[] = {
    {"id", K::text},      {"name", K::text},     {"kind", K::text},     {"rarity", K::integer},
    {"slot", K::text},    {"hero", K::text},     {"price", K::integer}, {"limit", K::integer},
    {"left", K::integer}, {"amount", K::integer}};
// Has to stand before SHARD_SHOP_KEYS, which takes its address. The same bottom-up order holds for
// all nested tables below.
inline constexpr RecordShape SHARD_OFFER{OFFER_KEYS};
// The two time values are texts here, so a number in their place would be dropped when the answer
// is fitted.
inline constexpr AnswerKey SHARD_SHOP_KEYS[] = {
    {"week", K::text}, {"ends", K::text}, {"offers", K::record_list, &SHARD_OFFER}};
inline constexpr RecordShape SHARD_SHOP_STATUS{SHARD_SHOP_KEYS};
// rune and item are not nullable: a purchase that brought neither has to leave them out, since a
// null would be a fault.
inline constexpr AnswerKey GOT_KEYS[] = {{"kind", K::text},   {"hero", K::text},
                                         {"new", K::boolean}, {"dupe", K::integer},
                                         {"rune", K::record}, {"item", K::record}};
inline constexpr RecordShape SHARD_GOT{GOT_KEYS};

// Three levels deep in a profile: a wrong color is reported as "guild.emblem.color doit être un
// texte."
inline constexpr AnswerKey PROFILE_GUILD_KEYS[] = {
    {"tag", K::text}, {"name", K::text}, {"role", K::text}, {"emblem", K::record, &EMBLEM_DESIGN}};
inline constexpr RecordShape PROFILE_GUILD{PROFILE_GUILD_KEYS};
inline constexpr AnswerKey PROFILE_PVP_KEYS[] = {{"rating", K::integer}, {"league", K::text}};
inline constexpr RecordShape PROFILE_PVP{PROFILE_PVP_KEYS};
// The rarity and level are numbers the screen can use directly; one sent as a text is removed and
// reads as its default.
inline constexpr AnswerKey TEAM_HERO_KEYS[] = {
    {"id", K::text}, {"name", K::text}, {"rarity", K::integer}, {"level", K::integer}};
inline constexpr RecordShape TEAM_HERO{TEAM_HERO_KEYS};

// claimed is a whole number in an entry, though MAIL_CLAIMED uses the same name for a list of
// entries. The drops are a number too, not a list of what dropped.
inline constexpr AnswerKey MAIL_ENTRY_KEYS[] = {
    {"id", K::integer},    {"text", K::text},    {"created", K::integer}, {"claimed", K::integer},
    {"gems", K::integer},  {"gold", K::integer}, {"tickets", K::integer}, {"potions", K::integer},
    {"drops", K::integer}, {"title", K::text},   {"result", K::text}};
inline constexpr RecordShape MAIL_ENTRY{MAIL_ENTRY_KEYS};
// Pending and past mails share one shape, so an entry can move from one list to the other without
// changing its keys.
inline constexpr AnswerKey MAILBOX_KEYS[] = {{"pending", K::record_list, &MAIL_ENTRY},
                                             {"history", K::record_list, &MAIL_ENTRY}};
inline constexpr RecordShape MAILBOX{MAILBOX_KEYS};

// admin and title describe the author of the line, so a message can be shown without asking for
// the profile.
inline constexpr AnswerKey CHAT_MESSAGE_KEYS[] = {
    {"id", K::integer}, {"user", K::text}, {"user_id", K::integer},
    {"camp", K::text},  {"tag", K::text},  {"admin", K::boolean},
    {"title", K::text}, {"t", K::integer}, {"text", K::text}};
// Used for the lines of a poll and for the answer to a sent line, so both can be shown by the same
// code.
inline constexpr RecordShape CHAT_MESSAGE{CHAT_MESSAGE_KEYS};
// The number is called id here, while the block request sends it as user_id.
inline constexpr AnswerKey BLOCKED_KEYS[] = {{"id", K::integer}, {"username", K::text}};
inline constexpr RecordShape BLOCKED{BLOCKED_KEYS};

// One shape for friends, open requests and search results; a key that makes no sense in one of
// them may be absent there.
inline constexpr AnswerKey FRIEND_ENTRY_KEYS[] = {
    {"user_id", K::integer},        {"username", K::text},     {"title", K::text},
    {"avatar", K::record},          {"last_seen", K::integer}, {"power", K::integer},
    {"gift_available", K::boolean}, {"relation", K::text}};
inline constexpr RecordShape FRIEND_ENTRY{FRIEND_ENTRY_KEYS};
// Three lists side by side. Each is fitted on its own, so a broken one does not empty the others.
inline constexpr AnswerKey FRIEND_LISTS_KEYS[] = {{"friends", K::record_list, &FRIEND_ENTRY},
                                                  {"incoming", K::record_list, &FRIEND_ENTRY},
                                                  {"outgoing", K::record_list, &FRIEND_ENTRY}};
inline constexpr RecordShape FRIEND_LISTS{FRIEND_LISTS_KEYS};

// None of these is nullable, so a league with no next one has to leave the two keys out instead of
// sending null.
inline constexpr AnswerKey LEAGUE_KEYS[] = {
    {"name", K::text}, {"next_name", K::text}, {"next_min", K::integer}};
inline constexpr RecordShape LEAGUE{LEAGUE_KEYS};
// Shared by the arena status and the meta report.
inline constexpr AnswerKey RULE_KEYS[] = {{"name", K::text}, {"desc", K::text}};
inline constexpr RecordShape RULE{RULE_KEYS};
// The short form of a hero, by name and level; RARITY_NAME_LEVEL adds the rarity for guild
// defenders.
inline constexpr AnswerKey NAME_LEVEL_KEYS[] = {{"name", K::text}, {"level", K::integer}};
inline constexpr RecordShape NAME_LEVEL{NAME_LEVEL_KEYS};
// guild_tag may be null. Without that flag check_answer would report it and fit_answer would
// remove it.
inline constexpr AnswerKey OPPONENT_KEYS[] = {
    {"key", K::text},       {"username", K::text}, {"guild_tag", K::text, nullptr, true},
    {"title", K::text},     {"camp", K::text},     {"avatar", K::record},
    {"rating", K::integer}, {"power", K::integer}, {"heroes", K::record_list, &NAME_LEVEL}};
inline constexpr RecordShape PVP_OPPONENT{OPPONENT_KEYS};
// Ladder rows carry a user_id, where the opponents to attack carry a text key instead.
inline constexpr AnswerKey LADDER_KEYS[] = {{"user_id", K::integer},
                                            {"rank", K::integer},
                                            {"avatar", K::record},
                                            {"username", K::text},
                                            {"guild_tag", K::text, nullptr, true},
                                            {"title", K::text},
                                            {"rating", K::integer},
                                            {"wins", K::integer},
                                            {"losses", K::integer}};
inline constexpr RecordShape PVP_LADDER_ENTRY{LADDER_KEYS};
// until is a whole number, so a band is described by its last value and the reader has to take the
// bands in order to know where one begins.
inline constexpr AnswerKey BAND_KEYS[] = {
    {"until", K::integer}, {"gems", K::integer}, {"title", K::text}};
inline constexpr RecordShape PVP_BAND{BAND_KEYS};
// Used for the announced reward of a win and for the reward of a fight just fought.
inline constexpr AnswerKey WIN_REWARD_KEYS[] = {{"gems", K::integer}, {"gold", K::integer}};
inline constexpr RecordShape GEMS_GOLD{WIN_REWARD_KEYS};
// delta is a signed number: a loss of points, such as -12, fits the integer kind.
inline constexpr AnswerKey PVP_LOG_KEYS[] = {
    {"other", K::text}, {"attack", K::boolean}, {"win", K::boolean}, {"delta", K::integer}};
inline constexpr RecordShape PVP_LOG{PVP_LOG_KEYS};
// The widest arena record, sent when the arena is opened, when opponents are refreshed and after
// an attack. Lists nest here, so a fault can read "pvp.opponents[2].heroes[0].level doit être un
// nombre entier."
inline constexpr AnswerKey PVP_STATUS_KEYS[] = {{"league", K::record, &LEAGUE},
                                                {"attacks_left", K::integer},
                                                {"attacks_per_day", K::integer},
                                                {"season_end", K::text},
                                                {"rating", K::integer},
                                                {"rank", K::integer},
                                                {"wins", K::integer},
                                                {"losses", K::integer},
                                                {"rule", K::record, &RULE},
                                                {"opponents", K::record_list, &PVP_OPPONENT},
                                                {"leaderboard", K::record_list, &PVP_LADDER_ENTRY},
                                                {"rewards", K::record_list, &PVP_BAND},
                                                {"win_reward", K::record, &GEMS_GOLD},
                                                {"log", K::record_list, &PVP_LOG}};
inline constexpr RecordShape PVP_STATUS{PVP_STATUS_KEYS};

// heroes is a list of texts here and a list of records in OPPONENT_KEYS, so the two cannot share a
// reader. One entry of another kind costs the whole list.
inline constexpr AnswerKey DEFENSE_KEYS[] = {{"username", K::text},
                                             {"rating", K::integer},
                                             {"heroes", K::text_list},
                                             {"synergies", K::text_list}};
inline constexpr RecordShape META_DEFENSE{DEFENSE_KEYS};
inline constexpr AnswerKey PICKS_KEYS[] = {{"hero", K::text}, {"picks", K::integer}};
inline constexpr RecordShape META_PICKS{PICKS_KEYS};
// wins is any because a fraction has to pass: 0.5 would fail the integer kind. The price is that a
// text or a null passes too, so its reader has to cope with them.
inline constexpr AnswerKey HERO_RATE_KEYS[] = {
    {"hero", K::text}, {"games", K::integer}, {"wins", K::any}};
inline constexpr RecordShape META_HERO{HERO_RATE_KEYS};

// last_seen is a number while role and title are texts; a member missing any of them is still kept
// in the list.
inline constexpr AnswerKey MEMBER_KEYS[] = {
    {"user_id", K::integer}, {"username", K::text}, {"role", K::text},        {"power", K::integer},
    {"avatar", K::record},   {"title", K::text},    {"last_seen", K::integer}};
inline constexpr RecordShape GUILD_MEMBER{MEMBER_KEYS};
// members is the head count and member_list the people themselves. The records are kept separate
// so that the count can be read without the list.
inline constexpr AnswerKey GUILD_KEYS[] = {{"name", K::text},
                                           {"tag", K::text},
                                           {"emblem", K::record, &EMBLEM_DESIGN},
                                           {"description", K::text},
                                           {"members", K::integer},
                                           {"max_members", K::integer},
                                           {"power", K::integer},
                                           {"gvg_points", K::integer},
                                           {"gvg_wins", K::integer},
                                           {"my_role", K::text},
                                           {"member_list", K::record_list, &GUILD_MEMBER}};
inline constexpr RecordShape GUILD{GUILD_KEYS};
// The shorter form for lists of guilds. It carries the id that GUILD_JOIN writes into its path,
// and no member list.
inline constexpr AnswerKey LISTING_KEYS[] = {
    {"id", K::integer},       {"tag", K::text},
    {"name", K::text},        {"emblem", K::record, &EMBLEM_DESIGN},
    {"members", K::integer},  {"power", K::integer},
    {"gvg_wins", K::integer}, {"description", K::text}};
inline constexpr RecordShape GUILD_LISTING{LISTING_KEYS};
// claimed and claimable are separate flags, so three cases can be told apart: not reached, ready
// to take, and taken.
inline constexpr AnswerKey OBJECTIVE_KEYS[] = {{"id", K::text},          {"name", K::text},
                                               {"description", K::text}, {"progress", K::integer},
                                               {"target", K::integer},   {"gems", K::integer},
                                               {"claimed", K::boolean},  {"claimable", K::boolean}};
inline constexpr RecordShape GUILD_OBJECTIVE{OBJECTIVE_KEYS};
// The member flag lets a player without a guild get a regular answer in which the list may be
// missing.
inline constexpr AnswerKey OBJECTIVES_KEYS[] = {
    {"member", K::boolean}, {"week", K::text}, {"objectives", K::record_list, &GUILD_OBJECTIVE}};
inline constexpr RecordShape GUILD_OBJECTIVES{OBJECTIVES_KEYS};

// Used for the defenders of a guild war.
inline constexpr AnswerKey RARITY_NAME_LEVEL_KEYS[] = {
    {"rarity", K::integer}, {"name", K::text}, {"level", K::integer}};
inline constexpr RecordShape RARITY_NAME_LEVEL{RARITY_NAME_LEVEL_KEYS};
// beaten is a whole number, not a yes or no: true in its place would be a fault.
inline constexpr AnswerKey DEFENDER_KEYS[] = {{"user_id", K::integer},
                                              {"username", K::text},
                                              {"power", K::integer},
                                              {"heroes", K::record_list, &RARITY_NAME_LEVEL},
                                              {"beaten", K::integer}};
inline constexpr RecordShape GVG_DEFENDER{DEFENDER_KEYS};
inline constexpr AnswerKey CONTRIBUTION_KEYS[] = {
    {"username", K::text}, {"attacks", K::integer}, {"wins", K::integer}, {"points", K::integer}};
inline constexpr RecordShape GVG_CONTRIBUTION{CONTRIBUTION_KEYS};
// A guild reduced to what a heading needs. It has no id, so it cannot serve to open or join that
// guild.
inline constexpr AnswerKey OPPONENT_GUILD_KEYS[] = {
    {"name", K::text}, {"tag", K::text}, {"emblem", K::record, &EMBLEM_DESIGN}};
inline constexpr RecordShape GVG_OPPONENT{OPPONENT_GUILD_KEYS};
// opponent is a record here and a plain text in ARENA_FIGHT. Each defender has a user_id, a number
// like the defender_id that the attack sends.
inline constexpr AnswerKey MATCH_KEYS[] = {{"opponent", K::record, &GVG_OPPONENT},
                                           {"my_score", K::integer},
                                           {"their_score", K::integer},
                                           {"attacks_left", K::integer},
                                           {"defenders", K::record_list, &GVG_DEFENDER},
                                           {"contributions", K::record_list, &GVG_CONTRIBUTION}};
inline constexpr RecordShape GVG_MATCH{MATCH_KEYS};
// Whole numbers per outcome, unlike the reward records that name their currencies.
inline constexpr AnswerKey GVG_REWARD_KEYS[] = {{"win", K::integer}, {"loss", K::integer}};
inline constexpr RecordShape GVG_REWARDS{GVG_REWARD_KEYS};
// match may be null, so a guild without a running match still gets the general rules and the end
// time. A null is skipped before the shape is followed.
inline constexpr AnswerKey GVG_KEYS[] = {
    {"in_guild", K::boolean},    {"attacks_per_day", K::integer},       {"points_win", K::integer},
    {"points_loss", K::integer}, {"rewards", K::record, &GVG_REWARDS},  {"min_members", K::integer},
    {"ends", K::text},           {"match", K::record, &GVG_MATCH, true}};
inline constexpr RecordShape GVG_STATE{GVG_KEYS};

// hp_max and hp_left are whole numbers, so the share left should be worked out by the reader with
// care for a zero or a missing hp_max.
inline constexpr AnswerKey BOSS_KEYS[] = {{"name", K::text},      {"element", K::text},
                                          {"level", K::integer},  {"power", K::integer},
                                          {"hp_max", K::integer}, {"hp_left", K::integer}};
inline constexpr RecordShape RAID_BOSS{BOSS_KEYS};
inline constexpr AnswerKey RAID_RANK_KEYS[] = {
    {"username", K::text}, {"damage", K::integer}, {"attacks", K::integer}};
inline constexpr RecordShape RAID_RANK{RAID_RANK_KEYS};
// The drops are a count here, as in the mail entries.
inline constexpr AnswerKey RAID_REWARD_KEYS[] = {
    {"gems", K::integer}, {"gold", K::integer}, {"drops", K::integer}};
inline constexpr RecordShape RAID_REWARD{RAID_REWARD_KEYS};
// my_reward may be null and may also be absent; both pass. boss has no such flag, so without one
// the key has to be left out.
inline constexpr AnswerKey RAID_KEYS[] = {{"in_guild", K::boolean},
                                          {"boss", K::record, &RAID_BOSS},
                                          {"attacks_left", K::integer},
                                          {"attacks_per_day", K::integer},
                                          {"ranking", K::record_list, &RAID_RANK},
                                          {"week_end", K::text},
                                          {"my_reward", K::record, &RAID_REWARD, true}};
inline constexpr RecordShape RAID_STATE{RAID_KEYS};

// One shape for all three boards of LEADERBOARD: rows of players use username and stages_cleared,
// rows of guilds use tag, emblem and the war figures. Because keys may be absent, each row brings
// just its own.
inline constexpr AnswerKey BOARD_ROW_KEYS[] = {{"rank", K::integer},
                                               {"username", K::text},
                                               {"guild_tag", K::text, nullptr, true},
                                               {"power", K::integer},
                                               {"stages_cleared", K::integer},
                                               {"avatar", K::record},
                                               {"tag", K::text},
                                               {"name", K::text},
                                               {"emblem", K::record, &EMBLEM_DESIGN},
                                               {"gvg_points", K::integer},
                                               {"gvg_wins", K::integer}};
inline constexpr RecordShape BOARD_ROW{BOARD_ROW_KEYS};

// Serves the player's own tickets and those of administration. message_id may be null, for a
// ticket that points to no chat line.
inline constexpr AnswerKey TICKET_KEYS[] = {
    {"id", K::integer},   {"kind", K::text},
    {"status", K::text},  {"message", K::text},
    {"reply", K::text},   {"username", K::text},
    {"context", K::text}, {"message_id", K::integer, nullptr, true}};
inline constexpr RecordShape SUPPORT_TICKET{TICKET_KEYS};

// Three counts under one record, so the report's "active" is a record while the "active" of a
// single day is a number.
inline constexpr AnswerKey ACTIVE_KEYS[] = {
    {"today", K::integer}, {"week", K::integer}, {"month", K::integer}};
inline constexpr RecordShape DASH_ACTIVE{ACTIVE_KEYS};
// The day is a text, the two figures are whole numbers.
inline constexpr AnswerKey DAY_KEYS[] = {
    {"day", K::text}, {"active", K::integer}, {"new", K::integer}};
inline constexpr RecordShape DASH_DAY{DAY_KEYS};
// Both figures are sent as counts, so the reader forms the rate and has to allow for a cohort of
// 0.
inline constexpr AnswerKey COHORT_KEYS[] = {{"cohort", K::integer}, {"returned", K::integer}};
inline constexpr RecordShape DASH_COHORT{COHORT_KEYS};
// Fixed keys with one shared shape rather than a list, so each can be missing without moving the
// others.
inline constexpr AnswerKey RETENTION_KEYS[] = {{"J1", K::record, &DASH_COHORT},
                                               {"J3", K::record, &DASH_COHORT},
                                               {"J7", K::record, &DASH_COHORT}};
inline constexpr RecordShape DASH_RETENTION{RETENTION_KEYS};
// done is a whole number, not a flag, so true would not fit.
inline constexpr AnswerKey CHAPTER_KEYS[] = {{"name", K::text}, {"done", K::integer}};
inline constexpr RecordShape DASH_CHAPTER{CHAPTER_KEYS};
inline constexpr AnswerKey GONE_KEYS[] = {{"label", K::text}, {"players", K::integer}};
inline constexpr RecordShape DASH_GONE{GONE_KEYS};
// gone_after_days travels with the gone list, so a screen can state the limit the server applied
// instead of holding its own.
inline constexpr AnswerKey STORY_KEYS[] = {{"tutorial", K::integer},
                                           {"chapters", K::record_list, &DASH_CHAPTER},
                                           {"gone", K::record_list, &DASH_GONE},
                                           {"gone_after_days", K::integer}};
inline constexpr RecordShape DASH_STORY{STORY_KEYS};
// The reward is a text ready to show, not a record of currencies as elsewhere.
inline constexpr AnswerKey MILESTONE_KEYS[] = {
    {"at", K::integer}, {"reward", K::text}, {"players", K::integer}};
inline constexpr RecordShape DASH_MILESTONE{MILESTONE_KEYS};
inline constexpr AnswerKey MISSION_KEYS[] = {{"text", K::text}, {"players", K::integer}};
inline constexpr RecordShape DASH_MISSION{MISSION_KEYS};
// start and last_day are texts. The milestones and missions are filtered entry by entry, so one
// bad line does not hide the event.
inline constexpr AnswerKey DASH_EVENT_KEYS[] = {{"name", K::text},
                                                {"status", K::text},
                                                {"start", K::text},
                                                {"last_day", K::text},
                                                {"points_name", K::text},
                                                {"participants", K::integer},
                                                {"points_total", K::integer},
                                                {"points_max", K::integer},
                                                {"active_today", K::integer},
                                                {"milestones", K::record_list, &DASH_MILESTONE},
                                                {"missions_today", K::record_list, &DASH_MISSION}};
inline constexpr RecordShape DASH_EVENT{DASH_EVENT_KEYS};
// Fixed keys: a further name in the record would not be checked, but it would stay, because
// fit_record removes just the keys it knows.
inline constexpr AnswerKey COUNTS_KEYS[] = {{"android", K::integer},
                                            {"installe", K::integer},
                                            {"mobile", K::integer},
                                            {"ordinateur", K::integer}};
inline constexpr RecordShape DASH_COUNTS{COUNTS_KEYS};
// The number of days comes with the counts, so the figures can be labelled with the span they
// cover.
inline constexpr AnswerKey PLATFORM_KEYS[] = {
    {"days", K::integer}, {"active", K::integer}, {"counts", K::record, &DASH_COUNTS}};
inline constexpr RecordShape DASH_PLATFORMS{PLATFORM_KEYS};
inline constexpr AnswerKey NOTIFY_KEYS[] = {{"players", K::integer}, {"devices", K::integer}};
inline constexpr RecordShape DASH_NOTIFY{NOTIFY_KEYS};
// uptime_hours and p95_ms are any so that fractions such as 12.5 pass. That kind also lets texts
// and nulls through, so the reader must convert them with a default.
inline constexpr AnswerKey SERVICE_KEYS[] = {{"uptime_hours", K::any},
                                             {"requests", K::integer},
                                             {"errors_5xx", K::integer},
                                             {"p95_ms", K::any}};
inline constexpr RecordShape DASH_SERVICE{SERVICE_KEYS};

// What the calls of shops, social, guild, support and administration read of their answers.
inline constexpr AnswerKey SHARD_SHOP[] = {{"shop", K::record, &SHARD_SHOP_STATUS}};
// Brings the shop again after the purchase, so what is left of each offer can be redrawn without a
// second call.
inline constexpr AnswerKey SHARD_PURCHASE[] = {{"got", K::record, &SHARD_GOT},
                                               {"shop", K::record, &SHARD_SHOP_STATUS}};
inline constexpr AnswerKey GEMS_ADDED[] = {{"gems_added", K::integer}};
// guild may be null, for a player in no guild; the rest of the profile is still checked. pvp has
// no such flag and has to be left out when there is none.
inline constexpr AnswerKey PLAYER_PROFILE[] = {{"username", K::text},
                                               {"avatar", K::record},
                                               {"title", K::text},
                                               {"camp", K::text},
                                               {"guild", K::record, &PROFILE_GUILD, true},
                                               {"power", K::integer},
                                               {"stages_cleared", K::integer},
                                               {"pvp", K::record, &PROFILE_PVP},
                                               {"last_seen", K::integer},
                                               {"team", K::record_list, &TEAM_HERO},
                                               {"titles", K::text_list}};
inline constexpr AnswerKey MAIL_LIST[] = {{"mailbox", K::record, &MAILBOX}};
// The mailbox after the claim and the entries just claimed, as two separate keys, both built on
// MAIL_ENTRY.
inline constexpr AnswerKey MAIL_CLAIMED[] = {{"mailbox", K::record, &MAILBOX},
                                             {"claimed", K::record_list, &MAIL_ENTRY}};
// available and reason let the server answer regularly when a channel cannot be read; the messages
// may then be absent.
inline constexpr AnswerKey CHAT_BATCH[] = {
    {"available", K::boolean}, {"reason", K::text}, {"messages", K::record_list, &CHAT_MESSAGE}};
// message is a whole record here and a plain text in MESSAGE, so the two answers must not be read
// the same way.
inline constexpr AnswerKey CHAT_SENT[] = {{"message", K::record, &CHAT_MESSAGE}};
inline constexpr AnswerKey CHAT_BLOCKS[] = {{"blocks", K::record_list, &BLOCKED}};
// The outer friends is a record that itself holds a list called friends, hence faults such as
// "friends.friends[0].power doit être un nombre entier."
inline constexpr AnswerKey FRIENDS[] = {{"friends", K::record, &FRIEND_LISTS}};
inline constexpr AnswerKey FRIEND_RESULTS[] = {{"results", K::record_list, &FRIEND_ENTRY}};
// The lists come along with the number sent, so the gift flags on screen can be renewed from the
// same answer.
inline constexpr AnswerKey FRIENDS_GIFTED[] = {{"friends", K::record, &FRIEND_LISTS},
                                               {"sent", K::integer}};
inline constexpr AnswerKey PVP[] = {{"pvp", K::record, &PVP_STATUS}};
// The reward reuses the shape of the announced win reward. Rating and delta stand beside the full
// status, so the result can be shown without comparing two states.
inline constexpr AnswerKey ARENA_FIGHT[] = {
    {"battle", K::record},        {"pvp", K::record, &PVP_STATUS},
    {"rating", K::integer},       {"delta", K::integer},
    {"opponent", K::text},        {"reward", K::record, &GEMS_GOLD},
    {"new_titles", K::text_list}, {"event_points", K::record_list}};
// days and games give the base of the figures; a rate in heroes means little without them.
inline constexpr AnswerKey META_REPORT[] = {{"games", K::integer},
                                            {"days", K::integer},
                                            {"rule", K::record, &RULE},
                                            {"top_defenses", K::record_list, &META_DEFENSE},
                                            {"popular", K::record_list, &META_PICKS},
                                            {"heroes", K::record_list, &META_HERO}};
// A null guild is a regular answer for a player in none, not a fault.
inline constexpr AnswerKey GUILD_ANSWER[] = {{"guild", K::record, &GUILD, true}};
inline constexpr AnswerKey GUILDS[] = {{"guilds", K::record_list, &GUILD_LISTING}};
inline constexpr AnswerKey OBJECTIVES[] = {{"guild_objectives", K::record, &GUILD_OBJECTIVES}};
inline constexpr AnswerKey GVG[] = {{"gvg", K::record, &GVG_STATE}};
// defender is a text here, while the request names the defender by number.
inline constexpr AnswerKey GVG_ATTACK[] = {
    {"points", K::integer}, {"defender", K::text}, {"battle", K::record}};
inline constexpr AnswerKey RAID[] = {{"raid", K::record, &RAID_STATE}};
// Brings the raid after the blow, boss included, next to the level of the boss that was hit, so
// the two can differ after a kill.
inline constexpr AnswerKey RAID_ATTACK[] = {{"damage", K::integer},
                                            {"killed", K::boolean},
                                            {"boss_level", K::integer},
                                            {"battle", K::record},
                                            {"raid", K::record, &RAID_STATE}};
// mine has the same shape as the rows and may be null, for a player or guild without a place.
inline constexpr AnswerKey LEADERBOARD_PAGE[] = {{"entries", K::record_list, &BOARD_ROW},
                                                 {"mine", K::record, &BOARD_ROW, true}};
inline constexpr AnswerKey TICKETS[] = {{"tickets", K::record_list, &SUPPORT_TICKET}};
inline constexpr AnswerKey REMOVED[] = {{"removed", K::integer}};
inline constexpr AnswerKey SENT[] = {{"sent", K::integer}};
// The answer holds a password in clear, so code that logs or stores answers must leave this one
// out.
inline constexpr AnswerKey NEW_PASSWORD[] = {{"username", K::text}, {"password", K::text}};
// Most parts are records with their own shape and none is nullable: a part without data has to be
// absent, since a null is a fault for check_answer and is erased by fit_answer.
inline constexpr AnswerKey DASHBOARD_REPORT[] = {{"generated", K::text},
                                                 {"accounts", K::integer},
                                                 {"players", K::integer},
                                                 {"active", K::record, &DASH_ACTIVE},
                                                 {"days", K::record_list, &DASH_DAY},
                                                 {"retention", K::record, &DASH_RETENTION},
                                                 {"story", K::record, &DASH_STORY},
                                                 {"event", K::record, &DASH_EVENT},
                                                 {"platforms", K::record, &DASH_PLATFORMS},
                                                 {"notifications", K::record, &DASH_NOTIFY},
                                                 {"service", K::record, &DASH_SERVICE}};
// titles is a list because claiming everything at once can bring more than one.
inline constexpr AnswerKey ACHIEVEMENTS_REWARD_KEYS[] = {
    {"count", K::integer}, {"gems", K::integer}, {"titles", K::text_list}};
inline constexpr RecordShape ACHIEVEMENT_REWARD{ACHIEVEMENTS_REWARD_KEYS};
inline constexpr AnswerKey ACHIEVEMENTS_CLAIMED[] = {{"reward", K::record, &ACHIEVEMENT_REWARD}};
// Shared by the idle chest, the quests and the login reward, so one reader can show the gain of
// all five routes.
inline constexpr AnswerKey CURRENCY_REWARD[] = {{"reward", K::record, &REWARD_RECORD}};
}  // namespace keys

// Account and session.
inline constexpr Endpoint AUTH_OPTIONS{
    "GET", "/auth/options", Road::direct, {}, keys::EMAIL_ENABLED, false, false};
// Needs no session because its answer hands out the token; the state comes in the same answer, so
// no second call is needed to begin.
inline constexpr Endpoint AUTH_REGISTER{
    "POST", "/auth/register", Road::direct, keys::REGISTER, keys::LOGIN_ANSWER, false, true};
// Takes the same answer table as the registration, so both can end in the same code.
inline constexpr Endpoint AUTH_LOGIN{
    "POST", "/auth/login", Road::direct, keys::LOGIN, keys::LOGIN_ANSWER, false, true};
// Body and answer tables are both empty: the state is flagged but its keys are not judged here.
// SERVER_STATE lists them instead.
inline constexpr Endpoint ME{"GET", "/me", Road::remote, {}, {}, true, true};
// Takes no content, and its success carries no state.
inline constexpr Endpoint AUTH_LOGOUT{"POST", "/auth/logout", Road::direct, {}, {}, true, false};
inline constexpr Endpoint ACCOUNT_NOTICE{
    "POST", "/account/notice", Road::direct, keys::NOTICE, {}, true, false};
// The password is asked again although the session is known, and the code comes back in the
// answer.
inline constexpr Endpoint RECOVERY_CODE{
    "POST", "/account/recovery-code", Road::direct, keys::PASSWORD_ONLY, keys::CODE, true, false};
inline constexpr Endpoint ACCOUNT_PASSWORD{
    "POST", "/account/password", Road::direct, keys::PASSWORD_CHANGE, {}, true, false};
// Works without a session; the answer table is empty, so nothing beyond success is read from it.
inline constexpr Endpoint AUTH_RECOVER{"POST", "/auth/recover", Road::direct, keys::RECOVER,
                                       {},     false,           false};
inline constexpr Endpoint ACCOUNT_EMAIL{
    "POST", "/account/email", Road::direct, keys::EMAIL, keys::MESSAGE, true, false};
// Needs no session. It answers a message to show and neither a token nor a state.
inline constexpr Endpoint PASSWORD_FORGOT{
    "POST", "/auth/password/forgot", Road::direct, keys::FORGOT, keys::MESSAGE, false, false};
// Stops after the body, so the defaults hold: a session is needed and the success carries the new
// state.
inline constexpr Endpoint ACCOUNT_RESET{"POST", "/account/reset", Road::remote, keys::RESET};
inline constexpr Endpoint ACTIVITY_CLIENT{
    "POST", "/activity/client", Road::direct, keys::CLIENT, {}, true, false};
// A GET has to write the empty body braces to reach its answer keys; the two flags then follow in
// the order session, state.
inline constexpr Endpoint PUSH_KEY{"GET", "/push/key", Road::remote, {}, keys::KEY, true, false};
inline constexpr Endpoint PUSH_SUBSCRIBE{
    "POST", "/push/subscribe", Road::remote, keys::SUBSCRIPTION, {}, true, false};
// Sends the endpoint text alone, where the subscription sends a whole record.
inline constexpr Endpoint PUSH_UNSUBSCRIBE{
    "POST", "/push/unsubscribe", Road::remote, keys::PUSH_ENDPOINT, {}, true, false};

// Heroes and summons.
inline constexpr Endpoint SUMMON{"POST", "/summon", Road::remote, keys::SUMMON, keys::RESULTS};
// Answers the new value under awakening as a number; the state has a record of the same name.
inline constexpr Endpoint HERO_AWAKEN{"POST", "/hero/awaken", Road::remote, keys::HERO,
                                      keys::AWAKENING};
inline constexpr Endpoint LEVEL_UP{"POST", "/level-up", Road::remote, keys::LEVEL_UP, keys::GAINED};
// No body, so the server picks the heroes; the answer is the same gained number as for a single
// hero.
inline constexpr Endpoint LEVEL_UP_TEAM{"POST", "/level-up/team", Road::remote, {}, keys::GAINED};
inline constexpr Endpoint CAMP{"POST", "/camp", Road::remote, keys::CAMP};

// Teams.
inline constexpr Endpoint TEAM{"POST", "/team", Road::remote, keys::IDS};
// With no body table, null or {} passes and any key is refused with "Cette requête ne prend pas de
// contenu."
inline constexpr Endpoint TEAM_AUTO{"POST", "/team/auto", Road::remote};
inline constexpr Endpoint PRESET_SAVE{"POST", "/team/preset/save", Road::remote, keys::SLOT};
inline constexpr Endpoint PRESET_RENAME{"POST", "/team/preset/rename", Road::remote, keys::RENAME};
// Beyond the state it answers a gear record, which saving and renaming do not.
inline constexpr Endpoint PRESET_LOAD{"POST", "/team/preset/load", Road::remote, keys::SLOT,
                                      keys::GEAR};
// Takes the same list of ids as the team, so the path alone decides which of the two is replaced.
inline constexpr Endpoint DEFENSE{"POST", "/defense", Road::remote, keys::IDS};

// Gear and runes.
inline constexpr Endpoint GEAR_EQUIP{"POST", "/gear/equip", Road::remote, keys::ITEM_HERO};
inline constexpr Endpoint GEAR_UPGRADE{"POST", "/gear/upgrade", Road::remote, keys::ITEM};
inline constexpr Endpoint GEAR_SALVAGE{"POST", "/gear/salvage", Road::remote, keys::UIDS,
                                       keys::GOLD};
// Differs from the gear route by its path alone; a uid sent to the wrong one still passes
// check_body.
inline constexpr Endpoint RUNES_SALVAGE{"POST", "/runes/salvage", Road::remote, keys::UIDS,
                                        keys::GOLD};
inline constexpr Endpoint GEAR_LOCK{"POST", "/gear/lock", Road::remote, keys::LOCK};
inline constexpr Endpoint RUNES_LOCK{"POST", "/runes/lock", Road::remote, keys::LOCK};
// A POST with the body of the equip route, answered by a comparison record.
inline constexpr Endpoint GEAR_COMPARE{"POST", "/gear/compare", Road::remote, keys::ITEM_HERO,
                                       keys::COMPARISON};
inline constexpr Endpoint RUNES_SOCKET{"POST", "/runes/socket", Road::remote, keys::SOCKET};
inline constexpr Endpoint RUNES_UNSOCKET{"POST", "/runes/unsocket", Road::remote, keys::RUNE};

// Battles.
inline constexpr Endpoint BATTLE_STAGE{"POST", "/battle/stage", Road::remote, keys::STAGE,
                                       keys::FIGHT};
inline constexpr Endpoint REPEAT_START{"POST", "/battle/repeat/start", Road::remote,
                                       keys::REPEAT_START, keys::REPEAT};
// Called once per fight of a run, each time with the id and the step.
inline constexpr Endpoint REPEAT_NEXT{"POST", "/battle/repeat/next", Road::remote,
                                      keys::REPEAT_NEXT, keys::REPEAT_STEP};
// Needs just the id; a step sent along would be refused as an unknown key.
inline constexpr Endpoint REPEAT_STOP{"POST", "/battle/repeat/stop", Road::remote, keys::RUN_ID};
// A read that changes nothing of the player, so its success carries no state, as the last flag
// says.
inline constexpr Endpoint FRIEND_SUPPORTS{
    "GET", "/friends/supports", Road::remote, {}, keys::SUPPORTS, true, false};
// Uses the stage fight's answer table, so both fights can be shown the same way.
inline constexpr Endpoint TOWER_FIGHT{"POST", "/tower/fight", Road::remote, keys::FLOOR,
                                      keys::FIGHT};
inline constexpr Endpoint TRIALS{"GET", "/trials", Road::remote, {}, keys::TRIALS, true, false};
// Unlike the TRIALS read, a fight carries the state along with the renewed trials record.
inline constexpr Endpoint TRIALS_FIGHT{"POST", "/trials/fight", Road::remote, keys::TIER,
                                       keys::TRIAL_FIGHT};

// Quests, idle chest, achievements, news and stories.
inline constexpr Endpoint AFK_CLAIM{"POST", "/afk/claim", Road::remote, {}, keys::CURRENCY_REWARD};
inline constexpr Endpoint AFK_QUICK{"POST", "/afk/quick", Road::remote, {}, keys::CURRENCY_REWARD};
// Names one quest, while the claim of all below takes no body; both answer a single reward record.
inline constexpr Endpoint QUEST_CLAIM{"POST", "/quests/claim", Road::remote, keys::ID,
                                      keys::CURRENCY_REWARD};
inline constexpr Endpoint QUEST_CLAIM_ALL{
    "POST", "/quests/claim-all", Road::remote, {}, keys::CURRENCY_REWARD};
inline constexpr Endpoint LOGIN_REWARD{
    "POST", "/login-reward", Road::remote, {}, keys::CURRENCY_REWARD};
// Has no answer keys of its own: what it brings lies in the state, whose flag is left at its
// default.
inline constexpr Endpoint ACHIEVEMENTS{"GET", "/achievements", Road::remote};
inline constexpr Endpoint ACHIEVEMENT_CLAIM{"POST", "/achievements/claim", Road::remote, keys::ID};
// The one achievement route with a reward table; the claim of a single one is followed through the
// state.
inline constexpr Endpoint ACHIEVEMENT_CLAIM_ALL{
    "POST", "/achievements/claim-all", Road::remote, {}, keys::ACHIEVEMENTS_CLAIMED};
inline constexpr Endpoint NEWS{"GET", "/news", Road::remote, {}, keys::NEWS, true, false};
// Carries a text id, and the state it answers lists the stories as texts.
inline constexpr Endpoint STORY_SEEN{"POST", "/story/seen", Road::remote, keys::ID};

// Shops, cosmetics and titles.
inline constexpr Endpoint SHARDS_SHOP{"GET", "/shards/shop", Road::remote, {}, keys::SHARD_SHOP,
                                      true,  false};
// The offer is named by its text id; the price is not sent, so it cannot be set by the request.
inline constexpr Endpoint SHARDS_BUY{"POST", "/shards/buy", Road::remote, keys::OFFER,
                                     keys::SHARD_PURCHASE};
inline constexpr Endpoint SHOP_GEMS{"POST", "/shop/gems", Road::remote, keys::PACK,
                                    keys::GEMS_ADDED};
// Sends the avatar as one whole record, so a part left out is not noticed by the check.
inline constexpr Endpoint AVATAR{"POST", "/avatar", Road::remote, keys::AVATAR};
inline constexpr Endpoint COSMETICS_BUY{"POST", "/cosmetics/buy", Road::remote, keys::COSMETIC};
inline constexpr Endpoint TITLE{"POST", "/title", Road::remote, keys::ID};

// Profiles, mail, chat and friends.
inline constexpr WireKind ONE_INTEGER[] = {WireKind::integer};
inline constexpr WireKind ONE_TEXT[] = {WireKind::text};
// The argument 7 gives "/profile/7". The flags are written out because params comes after them;
// ONE_INTEGER makes endpoint_args_fit refuse a name in place of the number.
inline constexpr Endpoint PROFILE{"GET", "/profile/%d", Road::remote, {}, keys::PLAYER_PROFILE,
                                  true,  false,         ONE_INTEGER};
inline constexpr Endpoint MAIL{"GET", "/mail", Road::remote, {}, keys::MAIL_LIST, true, false};
// {"id": 7} names one mail, and both {"id": null} and {} pass the check. No body at all does not,
// since the route has a key.
inline constexpr Endpoint MAIL_CLAIM{"POST", "/mail/claim", Road::remote, keys::MAIL_ID,
                                     keys::MAIL_CLAIMED};
// Goes the direct road, and its query keys are the last field, hence the empty braces for params
// and words. Both arguments come from the query, as the path has no mark.
inline constexpr Endpoint CHAT_POLL{"GET", "/chat", Road::direct, {}, keys::CHAT_BATCH,
                                    true,  false,   {},           {}, keys::CHAT_QUERY};
// Shares the path of CHAT_POLL; the method tells the two apart.
inline constexpr Endpoint CHAT_SEND{"POST",          "/chat", Road::remote, keys::CHAT_LINE,
                                    keys::CHAT_SENT, true,    false};
// Names the line by message_id, whereas CHAT_DELETE calls its key id.
inline constexpr Endpoint CHAT_REPORT{"POST", "/chat/report", Road::remote, keys::MESSAGE_ID,
                                      {},     true,           false};
inline constexpr Endpoint CHAT_BLOCK{"POST", "/chat/block", Road::remote, keys::CHAT_BLOCK,
                                     {},     true,          false};
inline constexpr Endpoint CHAT_BLOCKS{"GET", "/chat/blocks", Road::remote, {}, keys::CHAT_BLOCKS,
                                      true,  false};
inline constexpr Endpoint FRIENDS{"GET", "/friends", Road::remote, {}, keys::FRIENDS, true, false};
// The path has no mark, so the single argument goes to the query: "Léa" gives
// "/friends/search?q=L%C3%A9a".
inline constexpr Endpoint FRIENDS_SEARCH{
    "GET", "/friends/search", Road::remote, {}, keys::FRIEND_RESULTS, true, false, {},
    {},    keys::SEARCH_QUERY};
// One entry stands for four routes: "gift" gives "/friends/gift". The word list also keeps a text
// such as "gift-all" or "search" from reaching the other routes under the same path.
inline constexpr Endpoint FRIEND_ACTION{"POST",        "/friends/%s", Road::remote,
                                        keys::USER_ID, keys::FRIENDS, true,
                                        false,         ONE_TEXT,      keys::FRIEND_ACTIONS};
// A route of its own with no body, and not one of the words of FRIEND_ACTION, which would demand a
// user_id.
inline constexpr Endpoint FRIENDS_GIFT_ALL{
    "POST", "/friends/gift-all", Road::remote, {}, keys::FRIENDS_GIFTED, true, false};

// Arena.
inline constexpr Endpoint PVP{"GET", "/pvp", Road::remote, {}, keys::PVP, true, false};
// Answers the same table as the GET above, but as a change it also carries the state.
inline constexpr Endpoint PVP_REFRESH{"POST", "/pvp/refresh", Road::remote, {}, keys::PVP};
// The opponent is named by its text key alone; the rest of the opponent's record is not sent back.
inline constexpr Endpoint PVP_ATTACK{"POST", "/pvp/attack", Road::remote, keys::PVP_KEY,
                                     keys::ARENA_FIGHT};
inline constexpr Endpoint META{"GET", "/meta", Road::remote, {}, keys::META_REPORT, true, false};

// Guild, war, raid and rankings.
inline constexpr Endpoint GUILD{"GET", "/guild", Road::remote, {}, keys::GUILD_ANSWER, true, false};
inline constexpr Endpoint GUILDS{"GET", "/guilds", Road::remote, {}, keys::GUILDS, true, false};
// Same path as the list of guilds, told apart by the method.
inline constexpr Endpoint GUILD_CREATE{"POST", "/guilds", Road::remote, keys::GUILD_CREATE};
// The guild is named in the path, so 5 gives "/guilds/5/join" and the body stays empty. Both flags
// are at their default values and are written just to reach params.
inline constexpr Endpoint GUILD_JOIN{"POST", "/guilds/%d/join", Road::remote, {}, {}, true,
                                     true,   ONE_INTEGER};
inline constexpr Endpoint GUILD_DESCRIPTION{"POST", "/guild/description", Road::remote, keys::TEXT};
// The emblem is replaced as a whole record.
inline constexpr Endpoint GUILD_EMBLEM{"POST", "/guild/emblem", Road::remote, keys::EMBLEM};
inline constexpr Endpoint GUILD_LEAVE{"POST", "/guild/leave", Road::remote};
inline constexpr Endpoint GUILD_ROLE{"POST", "/guild/role", Road::remote, keys::ROLE};
// Shares its body table with the friend actions, so the key must stay user_id for both.
inline constexpr Endpoint GUILD_KICK{"POST", "/guild/kick", Road::remote, keys::USER_ID};
inline constexpr Endpoint GUILD_OBJECTIVES{
    "GET", "/guild/objectives", Road::remote, {}, keys::OBJECTIVES, true, false};
// The objective is named by a text id, and the renewed list is not in the answer table; it has to
// be read again or taken from the state.
inline constexpr Endpoint GUILD_OBJECTIVE_CLAIM{"POST", "/guild/objectives/claim", Road::remote,
                                                keys::ID};
inline constexpr Endpoint GVG{"GET", "/gvg", Road::remote, {}, keys::GVG, true, false};
// Brings the points and the battle but no renewed match, so the war page needs a GVG call to show
// the new score.
inline constexpr Endpoint GVG_ATTACK{"POST", "/gvg/attack", Road::remote, keys::DEFENDER,
                                     keys::GVG_ATTACK};
inline constexpr Endpoint RAID{"GET", "/raid", Road::remote, {}, keys::RAID, true, false};
// No body: there is one boss, so nothing has to be chosen. The answer holds the renewed raid.
inline constexpr Endpoint RAID_ATTACK{"POST", "/raid/attack", Road::remote, {}, keys::RAID_ATTACK};
// "guilds" gives "/leaderboard/guilds". The word list is what keeps an unknown board from being
// requested, and all boards share one answer table.
inline constexpr Endpoint LEADERBOARD{
    "GET", "/leaderboard/%s", Road::remote, {}, keys::LEADERBOARD_PAGE, true,
    false, ONE_TEXT,          keys::BOARDS};

// Support.
inline constexpr Endpoint SUPPORT{"GET", "/support", Road::remote, {}, keys::TICKETS, true, false};
// Answers the same ticket table as the player's own route, under a separate path.
inline constexpr Endpoint ADMIN_SUPPORT{
    "GET", "/admin/support", Road::remote, {}, keys::TICKETS, true, false};
// Same path as the GET of tickets. It takes the direct road and reads no answer key.
inline constexpr Endpoint SUPPORT_SEND{"POST", "/support", Road::direct, keys::SUPPORT,
                                       {},     true,       false};
inline constexpr Endpoint ADMIN_SUPPORT_REPLY{
    "POST", "/admin/support/reply", Road::direct, keys::SUPPORT_REPLY, {}, true, false};
// Answers the number removed, so a caller can tell a delete that found nothing from one that did.
inline constexpr Endpoint SUPPORT_DELETE{
    "POST", "/support/delete", Road::remote, keys::NUMBER_ID, keys::REMOVED, true, false};
inline constexpr Endpoint ADMIN_SUPPORT_DELETE{
    "POST", "/admin/support/delete", Road::remote, keys::NUMBER_ID, keys::REMOVED, true, false};
// Unlike the ticket deletes it has no answer table, so a success says nothing about how many lines
// went.
inline constexpr Endpoint CHAT_DELETE{"POST", "/chat/delete", Road::remote, keys::NUMBER_ID,
                                      {},     true,           false};

// Administration and the test tools.
inline constexpr Endpoint ADMIN_GIFT{"POST",     "/admin/gift", Road::remote, keys::ADMIN_GIFT,
                                     keys::SENT, true,          false};
// Without a state flag: the report stands apart from the player's own data.
inline constexpr Endpoint ADMIN_DASHBOARD{
    "GET", "/admin/dashboard", Road::remote, {}, keys::DASHBOARD_REPORT, true, false};
// Takes a username and no password; the new one comes back in the answer.
inline constexpr Endpoint ADMIN_PASSWORD{
    "POST", "/admin/password", Road::remote, keys::USERNAME, keys::NEW_PASSWORD, true, false};
// The action is any text to the check. A route added to the tables also needs its address in ALL
// and a higher size there: with too large a size the array would end in null pointers, with too
// small a one it would not build.
inline constexpr Endpoint TEST{"POST", "/test", Road::remote, keys::TEST_ACTION};

// Every route above, in table order.
inline constexpr std::array<const Endpoint*, 103> ALL{&AUTH_OPTIONS,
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
                                                      &STORY_SEEN,
                                                      &SHARDS_SHOP,
                                                      &SHARDS_BUY,
                                                      &SHOP_GEMS,
                                                      &AVATAR,
                                                      &COSMETICS_BUY,
                                                      &TITLE,
                                                      &PROFILE,
                                                      &MAIL,
                                                      &MAIL_CLAIM,
                                                      &CHAT_POLL,
                                                      &CHAT_SEND,
                                                      &CHAT_REPORT,
                                                      &CHAT_BLOCK,
                                                      &CHAT_BLOCKS,
                                                      &FRIENDS,
                                                      &FRIENDS_SEARCH,
                                                      &FRIEND_ACTION,
                                                      &FRIENDS_GIFT_ALL,
                                                      &PVP,
                                                      &PVP_REFRESH,
                                                      &PVP_ATTACK,
                                                      &META,
                                                      &GUILD,
                                                      &GUILDS,
                                                      &GUILD_CREATE,
                                                      &GUILD_JOIN,
                                                      &GUILD_DESCRIPTION,
                                                      &GUILD_EMBLEM,
                                                      &GUILD_LEAVE,
                                                      &GUILD_ROLE,
                                                      &GUILD_KICK,
                                                      &GUILD_OBJECTIVES,
                                                      &GUILD_OBJECTIVE_CLAIM,
                                                      &GVG,
                                                      &GVG_ATTACK,
                                                      &RAID,
                                                      &RAID_ATTACK,
                                                      &LEADERBOARD,
                                                      &SUPPORT,
                                                      &ADMIN_SUPPORT,
                                                      &SUPPORT_SEND,
                                                      &ADMIN_SUPPORT_REPLY,
                                                      &SUPPORT_DELETE,
                                                      &ADMIN_SUPPORT_DELETE,
                                                      &CHAT_DELETE,
                                                      &ADMIN_GIFT,
                                                      &ADMIN_DASHBOARD,
                                                      &ADMIN_PASSWORD,
                                                      &TEST};

// The keys of a whole player state as the server sends it under "state", and their kinds.
struct StateKey {
    // Compared as plain text; the state table is flat and does not describe what is inside its
    // records.
    std::string_view name;
    // There is no nullable flag here, so a key that may come as null has to use any, the one kind
    // that accepts it.
    WireKind kind;
};
// Keys listed as any, such as guild and the team presets, are not held to one form, so their
// readers have to test the kind themselves. The lists of texts and records can be empty and still
// fit.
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
