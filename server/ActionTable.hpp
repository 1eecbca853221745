#pragma once

#include <span>
#include <string_view>

#include "server/ErrorCodes.hpp"

namespace server {

struct ActionContext;
struct Reply;

/// The four places the client posts actions to.
enum class Endpoint {
    ACTION,     ///< "/game/kz/action_kz_v1.0.4.php", form 1
    UPLOAD,     ///< "/game/kz/user_upload.php", form 2 (multipart)
    VERSION,    ///< "/manager/game_action_v1.1.php", form 1 with the nested version object
    GAME_LIST,  ///< "/android/hv/game_list.php", form 1
    ICON_LOG,   ///< "/minigame/house_icon_log.php", a GET whose query keys are the fields
};

/// One server action: its flag, the endpoint that takes it, whether it carries an account
/// number (and the code that answers an unknown one), its handler, the code that answers
/// fields that fail their checks, and whether it only reads: a reading action runs on a
/// reading connection beside the others, never uses the random source and stores nothing.
struct ActionEntry {
    using Handler = Reply (*)(ActionContext&);

    std::string_view flag;
    Endpoint endpoint;
    bool needsAccount;
    std::string_view unknownAccountCode;
    Handler handler;
    std::string_view invalidCode = codes::INVALID_FIELD;
    bool readsOnly = false;
};

/// Every action the server answers. Adding an action is one handler file under
/// server/actions/ and one row of the table in ActionTable.cpp.
class ActionTable {
  public:
    static std::span<const ActionEntry> all();
    /// The action of that flag on that endpoint, or null.
    static const ActionEntry* find(Endpoint endpoint, std::string_view flag);
};

}  // namespace server
