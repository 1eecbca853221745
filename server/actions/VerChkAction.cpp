// "verchk": the version gate and the per-run ad settings.
#include "server/ActionContext.hpp"
#include "server/HouseAdTable.hpp"
#include "server/ServerConfig.hpp"
#include "server/VersionNumber.hpp"
#include "server/actions/Actions.hpp"

namespace server::actions {

// Needs no account and touches no store. The client's own "ver" is checked for range but not
// compared, so an outdated client gets the same answer as a current one and has to act on
// "version" itself.
Reply verChk(ActionContext& ctx) {
    // The values read from both objects are discarded; the reads only validate their shape.
    FieldReader info = ctx.fields.object("info");
    info.text("gid", 1, 16);
    info.text("pub", 0, 16);
    info.text("platform", 0, 16);
    FieldReader value = ctx.fields.object("value");
    value.text("adid", 0, 128);
    value.text("lang", 0, 8);
    value.text("country", 0, 8);
    value.integer("ver", 0, INT32_MAX);
    if (!ctx.fields.ok()) return ctx.invalid();

    const ServerConfig& c = ctx.config;
    // A setting that is not a version never holds the client back.
    const std::int64_t current = VersionNumber::parse(c.currentVersion).value_or(0);
    // Prefix for the image path and the built-in ad tables. A list set in the configuration
    // replaces its table whole and is sent as it stands, without this prefix.
    const std::string base = "http://" + c.host + ":" + std::to_string(c.port);
    return ctx.ok({
        {"version", current},
        {"housead_list", c.houseAdList.is_null() ? HouseAdTable::houseAds(base) : c.houseAdList},
        {"housead_path", base + "/housead/"},
        {"housead_time", c.houseAdTime},
        {"housealert_prob", c.houseAlertProb},
        {"full_banner_prob", c.fullBannerProb},
        {"full_banner_prob2", c.fullBannerProb2},
        {"admob_exit_house", 1},
        {"exit_house", c.exitHouse.is_null() ? HouseAdTable::exitIcons(base) : c.exitHouse},
        {"video_unity", c.videoUnity},
        {"video_admob", c.videoAdmob},
    });
}

}  // namespace server::actions
