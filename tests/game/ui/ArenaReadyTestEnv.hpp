#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adixa/AdIXAANE.hpp"
#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "manager/AdMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Quad.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "screens/InArena.hpp"
#include "server/GameServer.hpp"
#include "ui/ArenaReadyInter.hpp"

/// The pre-battle screen on the real battle screen and root, against the in-process server:
/// the client's requests go over the fake transport and `carry` takes each one to the server
/// and its answer back. Rewarded videos come from a scripted AdMob extension whose readiness
/// the test sets; the Unity provider is never ready.
class ArenaReadyTestEnv : public RoundTripTestEnv {
  protected:
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        startServer(seeded(11), "Rexy", "ad-ready");
        BuffMgr::getInstance().init();
        BoardMgr::getInstance().setSvrTime(START_TIME);
        SaveMgr::getInstance().setNick("Rexy");
        loadAccount();

        auto& registry = platform::ExtensionRegistry::instance();
        mAd = registry.script(AdIXAANE::CONTEXT_ID);
        mAd->onCall("isVideo",
                    [this](const nlohmann::json&) { return nlohmann::json(mVideoReady ? "TRUE" : ""); });
        registry.script(AdMgr::UNITY_CONTEXT_ID)->onCall("isReady", [](const nlohmann::json&) {
            return nlohmann::json(false);
        });
        AdMgr::getInstance().preLoad();
        AdMgr::getInstance().init({{"video_admob", 1}, {"video_unity", 0}}, nullptr, &game());
        sound().clearLog();
    }

    /// The account as the game-info reply loads it; the partner is the Triceratops.
    void loadAccount() {
        const nlohmann::json r =
            post({{"flag", "gameinfo"}, {"custno", mCustno}, {"platform", "android"}})["result"];
        DuziMgr::getInstance().setDuziData(r["duzi_list"]);
        DataMgr::getInstance().setUserInfo("gameinfo", r["user_info"], r["tier_list"]);
        DataMgr::getInstance().setSubDuzi(1);
    }

    /// Enters the battle screen for a battle of that type: drawn in its steps, the pre-battle
    /// screen open and its cover faded.
    void open(std::string_view type) {
        ArenaMgr& state = ArenaMgr::getInstance();
        state.initArena(type);
        state.setBgType("A");
        state.setDifficulty(0);
        game().inArena()->initialize();
        for (int n = 0; n < 120 && !arena().isDrawn(); ++n) frame();
        ASSERT_TRUE(arena().isDrawn());
        frame(20);
    }
    void openStage() { open(ArenaMgr::BTYPE_1ON1); }
    void openArena() { open(ArenaMgr::BTYPE_2ON2); }

    InArena& arena() { return *game().inArena(); }
    /// The hand-over into the fight has begun: the white fade runs or has run, or the battle
    /// is set up.
    bool handedOver() {
        platform::Quad* white = arena().topQd();
        return (white && (white->alpha() > 0 || platform::Tween::isTweening(white))) ||
               arena().frameHandlerAttached();
    }
    ArenaReadyInter& ready() { return *arena().readyInter(); }

    /// A rewarded video of the scripted provider: watched to its end, or closed before.
    void watchVideo(bool toTheEnd) {
        if (toTheEnd) mAd->emitStatus("VIDEO_ON_REWARDED", "");
        platform::TaskQueue::runPending();
        mAd->emitStatus("VIDEO_AD_CLOSED", "");
        platform::TaskQueue::runPending();
    }
    int videosShown() const {
        int n = 0;
        for (const auto& call : mAd->calls())
            if (call.name == "showVideo") ++n;
        return n;
    }

    std::vector<int> buffStates() const {
        const BuffMgr& buffs = BuffMgr::getInstance();
        return {buffs.getShopBuff(0), buffs.getShopBuff(1), buffs.getShopBuff(2)};
    }
    /// The plain text a markup field shows.
    static std::string shownText(platform::TextField& field) {
        std::string text;
        for (const auto& line : field.layout().lines)
            for (const auto& piece : line.pieces) text += piece.run.text;
        return text;
    }
    std::string mkText() { return game().mkText()->text(); }

    std::shared_ptr<platform::ScriptedExtension> mAd;
    bool mVideoReady = true;
};
