#include "server/store/QuestStore.hpp"

#include "server/Database.hpp"

namespace server {

QuestStore::Strings QuestStore::load(std::int64_t custno) {
    Statement select = db_.prepare("SELECT dcode, qkey, qvalue FROM quest_strings WHERE custno = ?1");
    select.bind(1, custno);
    Strings strings;
    while (select.step()) strings[{select.text(0), select.text(1)}] = select.text(2);
    return strings;
}

void QuestStore::store(std::int64_t custno, std::string_view dcode, std::string_view key,
                       std::string_view value) {
    Statement upsert = db_.prepare(
        "INSERT INTO quest_strings (custno, dcode, qkey, qvalue) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (custno, dcode, qkey) DO UPDATE SET qvalue = excluded.qvalue");
    upsert.bind(1, custno).bind(2, dcode).bind(3, key).bind(4, value);
    upsert.run();
}

}  // namespace server
