// "update_quest": the client's quest strings of the account and of its main dinobot. The
// client judges the missions and uploads what it found; the server keeps every reward it
// granted, whatever the upload says.
#include <string>
#include <vector>

#include "server/ActionContext.hpp"
#include "server/Roster.hpp"
#include "server/actions/Actions.hpp"
#include "server/quest/QuestCatalogue.hpp"
#include "server/quest/QuestString.hpp"
#include "server/store/QuestStore.hpp"

namespace server::actions {

Reply updateQuest(ActionContext& ctx) {
    const std::string dcode = ctx.fields.oneOf("dcode", Roster::CODES);
    FieldReader data = ctx.fields.object("quest_data");
    struct Upload {
        const QuestType* type;
        std::string text;
    };
    std::vector<Upload> uploads;
    // The client always sends every string of both scopes; the daily quests go their own way.
    for (const QuestType& type : QuestCatalogue::all()) {
        if (type.scope == QuestScope::DAILY) continue;
        std::string text = data.text(type.key, 0, static_cast<std::size_t>(type.count()));
        if (!QuestString::wellFormed(text, type.count())) data.fail(type.key, "not a quest string");
        uploads.push_back({&type, std::move(text)});
    }
    if (!ctx.fields.ok()) return ctx.invalid();

    QuestStore quests(ctx.db);
    nlohmann::json stored = nlohmann::json::object();
    for (const Upload& upload : uploads) {
        const QuestType& type = *upload.type;
        const std::string owner = type.scope == QuestScope::ACCOUNT ? std::string() : dcode;
        const std::string kept = quests.get(ctx.custno, owner, type.key);
        const std::string merged = QuestString::merge(kept, upload.text, type.count());
        // A string that stays as it is needs no write (none stored reads as "").
        if (merged != kept) quests.store(ctx.custno, owner, type.key, merged);
        stored[std::string(type.key)] = merged;
    }
    // The client reads only the code; the strings as kept show what the server made of them.
    return ctx.ok({{"dcode", dcode}, {"quest_data", std::move(stored)}});
}

}  // namespace server::actions
