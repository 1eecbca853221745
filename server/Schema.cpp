#include "server/Schema.hpp"

#include "server/Database.hpp"
#include "server/DatabaseError.hpp"
#include "server/store/BattlePaceStore.hpp"
#include "server/store/IconClickStore.hpp"
#include "server/store/OfferwallStore.hpp"

namespace server {

namespace {

// One row per account. Money, VIP points, lab levels, coupons and timers mirror the keys
// of the game-info `user_info`; the daily quests keep their state with the server day it
// was set on, so a new day reads as not valid.
constexpr const char* ACCOUNTS = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    custno        INTEGER PRIMARY KEY,
    adid          TEXT    NOT NULL,
    device_id     TEXT    NOT NULL,
    nick          TEXT    NOT NULL,
    created       INTEGER NOT NULL,
    tuto          TEXT    NOT NULL DEFAULT 'N',
    user_duzi     INTEGER NOT NULL DEFAULT 0,
    jewel         INTEGER NOT NULL DEFAULT 0,
    user_gold     INTEGER NOT NULL DEFAULT 0,
    user_energy   INTEGER NOT NULL DEFAULT 0,
    slot_eqp      INTEGER NOT NULL DEFAULT 20,
    max_upg       INTEGER NOT NULL DEFAULT 0,
    vip           INTEGER NOT NULL DEFAULT 0,
    dvip          INTEGER NOT NULL DEFAULT 0,
    box_a         INTEGER NOT NULL DEFAULT 0,
    box_b         INTEGER NOT NULL DEFAULT 0,
    video_cash    INTEGER NOT NULL DEFAULT 0,
    pack_a        INTEGER NOT NULL DEFAULT 0,
    pack_b        INTEGER NOT NULL DEFAULT 0,
    free_ge       INTEGER NOT NULL DEFAULT 0,
    free_ee       INTEGER NOT NULL DEFAULT 0,
    free_je       INTEGER NOT NULL DEFAULT 0,
    skil_lv_0     INTEGER NOT NULL DEFAULT 0,
    skil_lv_1     INTEGER NOT NULL DEFAULT 0,
    dpow_lv_0     INTEGER NOT NULL DEFAULT 0,
    dpow_lv_1     INTEGER NOT NULL DEFAULT 0,
    reset_flag    TEXT    NOT NULL DEFAULT 'N',
    remad         INTEGER NOT NULL DEFAULT 0,
    day_stage     INTEGER NOT NULL DEFAULT 0,
    day_stage_day INTEGER NOT NULL DEFAULT 0,
    day_arena     INTEGER NOT NULL DEFAULT 0,
    day_arena_day INTEGER NOT NULL DEFAULT 0,
    day_draw      INTEGER NOT NULL DEFAULT 0,
    day_draw_day  INTEGER NOT NULL DEFAULT 0,
    attend_cnt    INTEGER NOT NULL DEFAULT 0,
    attend_day    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS accounts_by_adid ON accounts (adid);
)sql";

// One row per dinobot of an account: the `duzi_list` entry and the `tier_list` entry.
constexpr const char* DINOBOTS = R"sql(
CREATE TABLE IF NOT EXISTS dinobots (
    custno   INTEGER NOT NULL REFERENCES accounts (custno) ON DELETE CASCADE,
    dcode    TEXT    NOT NULL,
    exp      INTEGER NOT NULL DEFAULT 0,
    a_lv     INTEGER NOT NULL DEFAULT 0,
    d_lv     INTEGER NOT NULL DEFAULT 0,
    h_lv     INTEGER NOT NULL DEFAULT 0,
    s_lv     INTEGER NOT NULL DEFAULT 0,
    lockf    TEXT    NOT NULL DEFAULT 'N',
    sup_t    INTEGER NOT NULL DEFAULT 0,
    stage    TEXT    NOT NULL DEFAULT '0000000000000000',
    tier     INTEGER NOT NULL DEFAULT 0,
    score    INTEGER NOT NULL DEFAULT 0,
    mmr      INTEGER NOT NULL DEFAULT 1000,
    win      INTEGER NOT NULL DEFAULT 0,
    lose     INTEGER NOT NULL DEFAULT 0,
    arena_yn TEXT    NOT NULL DEFAULT 'N',
    PRIMARY KEY (custno, dcode)
);
)sql";

// Quest strings by key, as the client uploads them; dcode '' holds the account's own
// strings (`upgEqp`, `slotEqp`), a dinobot code that dinobot's.
constexpr const char* QUEST_STRINGS = R"sql(
CREATE TABLE IF NOT EXISTS quest_strings (
    custno INTEGER NOT NULL REFERENCES accounts (custno) ON DELETE CASCADE,
    dcode  TEXT    NOT NULL,
    qkey   TEXT    NOT NULL,
    qvalue TEXT    NOT NULL,
    PRIMARY KEY (custno, dcode, qkey)
);
)sql";

// Armour items; idx is the item id the client sees, unique over the whole server.
constexpr const char* ARMOUR = R"sql(
CREATE TABLE IF NOT EXISTS armour (
    idx       INTEGER PRIMARY KEY AUTOINCREMENT,
    custno    INTEGER NOT NULL REFERENCES accounts (custno) ON DELETE CASCADE,
    duzi_code TEXT    NOT NULL,
    code      TEXT    NOT NULL,
    att       INTEGER NOT NULL DEFAULT 0,
    def       INTEGER NOT NULL DEFAULT 0,
    sta       INTEGER NOT NULL DEFAULT 0,
    spd       INTEGER NOT NULL DEFAULT 0,
    ctd       INTEGER NOT NULL DEFAULT 0,
    ctp       INTEGER NOT NULL DEFAULT 0,
    exp       INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS armour_by_owner ON armour (custno, duzi_code);
)sql";

constexpr const char* MAIL = R"sql(
CREATE TABLE IF NOT EXISTS mail (
    idx       INTEGER PRIMARY KEY AUTOINCREMENT,
    custno    INTEGER NOT NULL REFERENCES accounts (custno) ON DELETE CASCADE,
    mail_type TEXT    NOT NULL,
    desc_k    TEXT    NOT NULL DEFAULT '',
    desc_e    TEXT    NOT NULL DEFAULT '',
    desc_j    TEXT    NOT NULL DEFAULT '',
    ret_type  TEXT    NOT NULL,
    ret_value INTEGER NOT NULL DEFAULT 0,
    rdate     INTEGER NOT NULL,
    dcode     TEXT    NOT NULL DEFAULT '',
    received  INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS mail_by_owner ON mail (custno, received);
)sql";

// Notices go to every account.
constexpr const char* NOTICES = R"sql(
CREATE TABLE IF NOT EXISTS notices (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    type    TEXT    NOT NULL,
    sdate   INTEGER NOT NULL,
    edate   INTEGER NOT NULL,
    desc_k  TEXT    NOT NULL DEFAULT '',
    desc_e  TEXT    NOT NULL DEFAULT '',
    data    TEXT    NOT NULL DEFAULT '',
    ver_min REAL    NOT NULL DEFAULT 0,
    ver_max REAL    NOT NULL DEFAULT 999999999
);
)sql";

// Version 2: what the server has seen each dinobot achieve (see RecordStore). A file of
// version 1 starts its records from the tier and wins it already holds.
constexpr const char* DINOBOT_RECORDS = R"sql(
CREATE TABLE IF NOT EXISTS dinobot_records (
    custno      INTEGER NOT NULL REFERENCES accounts (custno) ON DELETE CASCADE,
    dcode       TEXT    NOT NULL,
    best_tier   INTEGER NOT NULL DEFAULT 0,
    wins        INTEGER NOT NULL DEFAULT 0,
    streak      INTEGER NOT NULL DEFAULT 0,
    best_streak INTEGER NOT NULL DEFAULT 0,
    best_lv_d   INTEGER NOT NULL DEFAULT 0,
    best_lv_c   INTEGER NOT NULL DEFAULT 0,
    best_lv_b   INTEGER NOT NULL DEFAULT 0,
    best_lv_a   INTEGER NOT NULL DEFAULT 0,
    best_lv_s   INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (custno, dcode)
);
INSERT OR IGNORE INTO dinobot_records (custno, dcode, best_tier, wins)
    SELECT custno, dcode, tier, win FROM dinobots;
)sql";

// The reward actions' own tables, in every version: each is made when missing, so a file of
// an earlier version gets them too. The rewarded videos each account watched to the end, as
// the client logs them; the last log id an account's partner unlock used up; the check-in
// events that add crystals to every check-in between two server times.
constexpr const char* REWARDS = R"sql(
CREATE TABLE IF NOT EXISTS video_log (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    custno     INTEGER NOT NULL REFERENCES accounts (custno) ON DELETE CASCADE,
    video_type TEXT    NOT NULL,
    call_type  TEXT    NOT NULL,
    logged     INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS video_log_by_owner ON video_log (custno, call_type);
CREATE TABLE IF NOT EXISTS support_unlock (
    custno   INTEGER PRIMARY KEY REFERENCES accounts (custno) ON DELETE CASCADE,
    last_log INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS attend_events (
    id    INTEGER PRIMARY KEY AUTOINCREMENT,
    sdate INTEGER NOT NULL,
    edate INTEGER NOT NULL,
    extra INTEGER NOT NULL
);
)sql";

// The arena: each account's public id (what rankings show in place of the account number),
// its winning streak and the opponent tier of its last search; the teams stored with the
// searches, one per main dinobot; and the weekly ranking, one row per dinobot and week.
constexpr const char* ARENA = R"sql(
CREATE TABLE IF NOT EXISTS arena_players (
    custno    INTEGER PRIMARY KEY REFERENCES accounts (custno) ON DELETE CASCADE,
    public_id TEXT    NOT NULL UNIQUE,
    streak    INTEGER NOT NULL DEFAULT 0,
    en_tier   INTEGER NOT NULL DEFAULT -1
);
CREATE TABLE IF NOT EXISTS arena_teams (
    custno    INTEGER NOT NULL REFERENCES accounts (custno) ON DELETE CASCADE,
    dcode     TEXT    NOT NULL,
    team0     TEXT    NOT NULL,
    team1     TEXT    NOT NULL,
    bmmr      INTEGER NOT NULL DEFAULT 0,
    smmr      INTEGER NOT NULL DEFAULT 0,
    skill_up0 INTEGER NOT NULL DEFAULT 0,
    skill_up1 INTEGER NOT NULL DEFAULT 0,
    power_up0 INTEGER NOT NULL DEFAULT 0,
    power_up1 INTEGER NOT NULL DEFAULT 0,
    searched  INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (custno, dcode)
);
CREATE INDEX IF NOT EXISTS arena_teams_by_bmmr ON arena_teams (bmmr);
CREATE TABLE IF NOT EXISTS arena_week (
    week   INTEGER NOT NULL,
    custno INTEGER NOT NULL REFERENCES accounts (custno) ON DELETE CASCADE,
    dcode  TEXT    NOT NULL,
    tier   INTEGER NOT NULL,
    score  INTEGER NOT NULL,
    win    INTEGER NOT NULL,
    PRIMARY KEY (week, custno, dcode)
);
CREATE INDEX IF NOT EXISTS arena_week_by_tier ON arena_week (week, tier, score);
)sql";

// The shop's own record of an account: the best armour grade it has owned (0 D to 4 S, -1
// none yet), for the armour quests, and the chest times whose second opening was taken.
// Made on every open, so a database file of an older server gains it too.
constexpr const char* SHOP_RECORDS = R"sql(
CREATE TABLE IF NOT EXISTS shop_records (
    custno     INTEGER PRIMARY KEY REFERENCES accounts (custno) ON DELETE CASCADE,
    best_grade INTEGER NOT NULL DEFAULT -1,
    reopened_a INTEGER NOT NULL DEFAULT 0,
    reopened_b INTEGER NOT NULL DEFAULT 0
);
)sql";

// The store orders credited, one row per order id, so a report sent again credits nothing.
constexpr const char* INAPP_ORDERS = R"sql(
CREATE TABLE IF NOT EXISTS inapp_orders (
    order_id   TEXT    PRIMARY KEY,
    custno     INTEGER NOT NULL,
    product_id TEXT    NOT NULL,
    credited   INTEGER NOT NULL
);
)sql";

}  // namespace

void Schema::create(Database& db) {
    int version = 0;
    {
        Statement read = db.prepare("PRAGMA user_version");
        if (read.step()) version = read.int32(0);
    }
    if (version > VERSION) {
        throw DatabaseError("the database was written by a newer server (schema " + std::to_string(version) +
                            ")");
    }
    db.transaction([&] {
        for (const char* sql : {ACCOUNTS, DINOBOTS, QUEST_STRINGS, ARMOUR, MAIL, NOTICES, REWARDS, ARENA,
                                SHOP_RECORDS, INAPP_ORDERS})
            db.execFixed(sql);
        // Tables of their own, made whenever missing, so an existing file gains them too.
        OfferwallStore::createTables(db);
        IconClickStore::createTables(db);
        BattlePaceStore::createTables(db);
        // Each later version's step runs once, on a file older than it (a new file too).
        if (version < 2) db.execFixed(DINOBOT_RECORDS);
        static_assert(VERSION == 2, "write the new version below together with its upgrade steps");
        db.execFixed("PRAGMA user_version = 2");
        return true;
    });
}

}  // namespace server
