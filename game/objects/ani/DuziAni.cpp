/*
 * Turns state names into skeleton animations and skeleton events into battle calls, sounds and
 * armour changes. The constructor builds the actor and its hit boxes, and init attaches two
 * handlers: onEvent looks up named animation events in a table, and onComplete sends finished
 * one-shot animations back to the idle through ani. The recorded state, the arena status and the
 * dodge and super flags are shared between these paths, so the same event can act differently by
 * state. Armour is dressed by building slot and attachment names from the bound record, and must
 * be put on again after a pose reset. Facing takes effect in setNscale, which also turns the
 * signed distances.
 */
#include "objects/ani/DuziAni.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/arena/AlertObj.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"

namespace {

// What a state plays on track 0. The idle is chosen by status; the attack by a draw.
struct StateRow {
    const char* state;
    const char* animation;
    bool loop;
    // When false, mNowAni keeps the state before it, so getNowAni() does not report the act and
    // select poses.
    bool recorded;
    int eyes;  // alpha of the closed eyelid
    // Puts the skeleton back to its setup pose, dresses it again and skips RESET_ADVANCE seconds.
    bool reset;
};

constexpr const char* IDLE_FIELD = "duzi_idle_02";
constexpr const char* IDLE_BASE = "duzi_idle_01";

// Built on the first call and shared by all actors. The animations given for ANI_DEFAULT and
// ANI_ATTACK are starting values that ani() may replace.
const std::array<StateRow, 14>& stateRows() {
    static const std::array<StateRow, 14> rows{{
        {AniMgr::ANI_DEFAULT, IDLE_BASE, true, true, 0, false},
        {AniMgr::ANI_ACT, "duzi_idle_03", false, false, 0, false},
        {AniMgr::ANI_SELECT, "duzi_idle_03", false, false, 0, false},
        {AniMgr::ANI_WALK, "duzi_walk_01", true, true, 0, false},
        {AniMgr::ANI_SLIDE_OUT, "duzi_walk_02_2", false, true, 0, false},
        {AniMgr::ANI_SLIDE_IN, "duzi_walk_02_1", false, true, 0, false},
        {AniMgr::ANI_ATTACK, "duzi_attack_01", false, true, 0, false},
        {AniMgr::ANI_DASH_ATTACK, "duzi_attack_03", false, true, 0, false},
        {AniMgr::ANI_S_ATTACK, "duzi_attack_04", false, true, 0, true},
        {AniMgr::ANI_DUZI_POWER, "duzi_attack_05", false, true, 0, false},
        {AniMgr::ANI_MISS, "duzi_miss_01", false, true, 0, false},
        {AniMgr::ANI_DAMAGE, "duzi_damage_01", false, true, 1, true},
        {AniMgr::ANI_DAMAGE2, "duzi_damage_02", false, true, 1, true},
        {AniMgr::ANI_DIE, "duzi_die_01", false, true, 1, true},
    }};
    return rows;
}

// Seconds skipped at once: the first frame of a reset state already shows its pose; the
// selection roar jumps to its climax.
constexpr double RESET_ADVANCE = 0.1;
constexpr double SELECT_ADVANCE = 1.3;
constexpr double WING_SOUND_START_MS = 700;
constexpr double BOMB_CHANCE = 0.05;

// One run of numbered armour slots belonging to a part. The index runs from 0 to last inclusive,
// so last = 4 means five slots; index 2 of the head pairs slot "armor_head_2" with the attachment
// named by the item's prefix plus "_head_2".
struct SlotFamily {
    const char* part;
    const char* slot;
    int last;
    const char* piece;
};

constexpr std::array<SlotFamily, 8> SLOT_FAMILIES{{
    {"H", "armor_head_", 4, "_head_"},
    {"B", "armor_body_", 5, "_body_"},
    {"B", "armor_tail_", 2, "_tail_"},
    {"B", "armor_wing_", 6, "_wing_"},
    {"L", "armor_arm_l_", 3, "_arm_l_"},
    {"L", "armor_arm_r_", 3, "_arm_r_"},
    {"L", "armor_leg_l_", 3, "_leg_l_"},
    {"L", "armor_leg_r_", 3, "_leg_r_"},
}};

constexpr int BOOST_SLOTS = 3;

// Start of an item's attachment names: the grade in lower case, then sub and color, so grade "S"
// begins with "s". The unsigned char parameter matters because std::tolower is undefined for
// negative values.
std::string prefixOf(const EqpData& item) {
    std::string grade = item.grade();
    std::transform(grade.begin(), grade.end(), grade.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return grade + item.sub() + item.color();
}

// Shows the named attachment in the slot when the skeleton has it there, else empties the slot.
void dressSlot(platform::Skeleton& skeleton, platform::Slot& slot, const std::string& attachment) {
    platform::Attachment* found =
        attachment.empty() ? nullptr : skeleton.getAttachmentForSlotName(slot.data().name, attachment);
    slot.setAttachment(found);
}

void playSound(const char* id, double startMs = 0) {
    SoundMgr::getInstance().playSound(id, 1, startMs);
}

// Draws from the cosmetic generator, so choosing a sound does not use up a number from the
// gameplay generator that picks attacks.
void playEither(const char* a, const char* b) {
    playSound(platform::Random::cosmetic().next() < 0.5 ? a : b);
}

}  // namespace

std::shared_ptr<DuziAni> DuziAni::create(const std::string& code, platform::SkeletonAnimationPtr skeleton,
                                         platform::AtlasPtr atlas) {
    return std::make_shared<DuziAni>(code, std::move(skeleton), std::move(atlas));
}

DuziAni::DuziAni(const std::string& code, platform::SkeletonAnimationPtr skeleton, platform::AtlasPtr atlas)
    : mDuziCode(code), mSkeleton(std::move(skeleton)), mAtlas(std::move(atlas)) {
    mSkeleton->setTouchable(false);
    platform::Skeleton& sk = mSkeleton->skeleton();
    // A skeleton may lack these slots; the pointers are then null and are tested at each use.
    closeEyesSlot = sk.findSlot("closed_eye");
    shadowSlot = sk.findSlot("shadow");
    tailSlot = sk.findSlot("a_tail_1");
    addChild(mSkeleton);

    if (mDuziCode == DuziMgr::MOSA) {
        AniMgr& cache = AniMgr::getInstance();
        mBotExAni1 = cache.getDuziExSkillAni(mAtlas, "D0005SkillBot01");
        mBotExAni2 = cache.getDuziExSkillAni(mAtlas, "D0005SkillBot02");
        mTopExAni1 = cache.getDuziExSkillAni(mAtlas, "D0005SkillTop01");
        // Counts the extras placed behind: the first goes to index 0 and the second to index 1,
        // which pushes the main skeleton up to index 2. The top one is appended and so lies in
        // front.
        int behind = 0;
        for (auto* extra : {&mBotExAni1, &mBotExAni2, &mTopExAni1}) {
            // The cache may give no skeleton for a name; the actor then works without that extra.
            if (!*extra) continue;
            (*extra)->setScale(EX_SCALE);
            (*extra)->setVisible(false);
            (*extra)->setTouchable(false);
            if (extra == &mTopExAni1)
                addChild(*extra);
            else
                addChildAt(*extra, behind++);
        }
    }

    const DuziMgr::DuziDefaultData tuning = DuziMgr::getDuziDefaultData(mDuziCode);
    mAlertMark = std::make_shared<AlertObj>();
    mAlertMark->setTouchable(false);
    mAlertMark->setPosition(ALERT_X, tuning.alertY);
    mAlertMark->setVisible(false);
    addChild(mAlertMark);

    // These distances are stored as tuned, for facing right. setNscale flips the signed ones when
    // the actor turns.
    mDuziDashDist = tuning.dashDist;
    mDashSpeed = tuning.dashSpeed;
    DUZI_FIRST_ATT_SPEED = tuning.firstAttSpeed;
    DUZI_ATT_SPEED = tuning.attSpeed;
    mMoveDist = tuning.moveDist;
    mDashDist1 = tuning.dashDist1;
    mDashDist2 = tuning.dashDist2;
    mSpAttDist = tuning.spAttDist;
    mSpPushDist = tuning.spPushDist;
    mDuziSkillMul = tuning.skillMul;
    mDashDuziMaxT = tuning.dashDuziMaxT;
    mSuperDuziMaxT = tuning.superDuziMaxT;
    // Without a shot the offsets stay 0.
    if (tuning.hasShot) {
        mShotTx = tuning.shotTx;
        mShotTy = tuning.shotTy;
    }

    // The boxes are hidden by alpha 0 and stand on the feet line: y = -h puts the lower edge at 0.
    // The hit box is centred, from -100 to 100, while the reach boxes start at x = 0 and extend
    // forwards.
    auto box = [this](double w, double h, double x) {
        auto quad = std::make_shared<platform::Quad>(w, h);
        quad->setAlpha(0);
        quad->setTouchable(false);
        quad->setPosition(x, -h);
        addChild(quad);
        return quad;
    };
    mHitQd = box(HIT_W, HIT_H, -HIT_W / 2);
    mAttQd = box(ATT_W, REACH_H, 0);
    mAttMoveQd = box(mMoveDist, REACH_H, 0);
    mSpAttQd = box(mSpAttDist, REACH_H, 0);

    // Comes last because setNscale multiplies by mOriscale and touches the boxes and the alert
    // mark, which have to exist by then.
    mOriscale = DuziMgr::getDuziScale(mDuziCode);
    mDir = 1;
    setNscale(1);
}

void DuziAni::applyExtras(const std::function<void(platform::SkeletonAnimation&)>& step) {
    for (const auto& extra : {mBotExAni1, mBotExAni2, mTopExAni1})
        if (extra) step(*extra);
}

// The handlers and clock entries are added once until destroyEvent, or a repeated call would run
// each event twice. The status is set before ani(), which picks the idle from it, and the record
// is bound before the armour that reads it.
void DuziAni::init(int status, DataPtr data) {
    if (!mInitFlag && !mDestroyed) {
        platform::Juggler& clock = platform::Juggler::defaultJuggler();
        clock.add(mSkeleton);
        for (const auto& extra : {mBotExAni1, mBotExAni2, mTopExAni1})
            if (extra) clock.add(extra);
        mEventId = mSkeleton->state().onEvent.add(
            [this](int, const platform::SkeletonEvent& event) { onEvent(event.name()); });
        mCompleteId = mSkeleton->state().onComplete.add([this](int, int) { onComplete(); });
        mInitFlag = true;
    }
    setSpeedMul(mSpeedMul);
    setArenaStatus(status);
    ani(AniMgr::ANI_DEFAULT);
    if (data) mDuziData = std::move(data);
    changeMyEqpAll();
}

void DuziAni::makeAlert() {
    mAlertMark->init();
}

// Removes just what init added, by the stored handler ids. Clearing mInitFlag lets init attach
// them again, unless the actor has been destroyed.
void DuziAni::destroyEvent() {
    if (!mInitFlag) return;
    mSkeleton->state().onEvent.remove(mEventId);
    mSkeleton->state().onComplete.remove(mCompleteId);
    platform::Juggler& clock = platform::Juggler::defaultJuggler();
    clock.remove(mSkeleton.get());
    applyExtras([&clock](platform::SkeletonAnimation& extra) { clock.remove(&extra); });
    mInitFlag = false;
    mAlertMark->destroy();
}

void DuziAni::destroy() {
    if (mDestroyed) return;
    destroyEvent();
    // These point into the main skeleton, so they are cleared before it is taken down.
    closeEyesSlot = shadowSlot = tailSlot = nullptr;
    for (auto* skeleton : {&mBotExAni1, &mBotExAni2, &mTopExAni1, &mSkeleton}) {
        if (!*skeleton) continue;
        (*skeleton)->removeFromParent(true);
    }
    // Disposed after the skeletons that draw from it have been removed.
    if (mAtlas) mAtlas->dispose();
    removeChildren(0, -1, true);
    mDestroyed = true;
}

void DuziAni::active(bool on) {
    setBrightnese(on ? 1 : 0.5);
}

// Tints the main skeleton alone; the extras keep their colour.
void DuziAni::setBrightnese(double v) {
    mSkeleton->skeleton().setColor(v, v, v);
}

void DuziAni::visibleShadow(bool on) {
    if (shadowSlot) shadowSlot->setAlpha(on ? 1 : 0);
}

platform::Point DuziAni::getGlobalPos() const {
    return localToGlobal(platform::Point{0, 0});
}

void DuziAni::setSpeedMul(double m) {
    mSpeedMul = m;
    // A frozen fighter keeps still whatever the battle's speed; the thaw applies the factor.
    const double scale = mIceFlag ? 0 : m;
    mSkeleton->setTimeScale(scale);
    applyExtras([scale](platform::SkeletonAnimation& extra) { extra.setTimeScale(scale); });
}

// Leaves mSpeedMul untouched, which is how continueGame knows the speed to return to.
void DuziAni::pauseGame() {
    mSkeleton->setTimeScale(0);
    applyExtras([](platform::SkeletonAnimation& extra) { extra.setTimeScale(0); });
    if (ArenaDuziEffSp* layer = duziEffSp()) layer->pauseGame();
}

// Goes through setSpeedMul rather than setting the scale directly, so a fighter that is frozen in
// ice stays at 0 after the pause.
void DuziAni::continueGame() {
    setSpeedMul(mSpeedMul);
    if (ArenaDuziEffSp* layer = duziEffSp()) layer->continueGame();
}

// The weak pointer shares the layer's own ownership count, so it expires with the layer. The layer
// has to be held by a shared_ptr already; otherwise the pointer counts as expired at once and
// duziEffSp() gives null.
void DuziAni::setDuziEffSp(ArenaDuziEffSp* layer) {
    mDuziEffSp = layer;
    mDuziEffSpLife.reset();
    if (layer) mDuziEffSpLife = std::shared_ptr<const void>(layer->weak_from_this().lock(), layer);
}

// The change-ready, change-out and die statuses leave visibility as it was, so a fighter stays in
// view while it slides out or falls.
void DuziAni::setArenaStatus(int status) {
    mArenaStatus = status;
    if (status == ARENA_STATUS_DEACTIVE)
        setVisible(false);
    else if (status == ARENA_STATUS_NONE || status == ARENA_STATUS_ACTIVE || status == ARENA_STATUS_CHANGE_IN)
        setVisible(true);
}

// The dodge window closes before the name is checked, so even an unknown state or a repeated walk
// ends it.
void DuziAni::ani(const std::string& name) {
    mMissFlag = false;
    const StateRow* row = nullptr;
    for (const StateRow& candidate : stateRows())
        if (name == candidate.state) row = &candidate;
    if (!row || mDestroyed) return;
    // Walking may be asked for again while it runs; restarting would throw the loop back to its
    // first frame.
    if (name == AniMgr::ANI_WALK && mNowAni == AniMgr::ANI_WALK) return;

    std::string animation = row->animation;
    // A status other than none means the battle, which has its own idle.
    if (name == AniMgr::ANI_DEFAULT && mArenaStatus != ARENA_STATUS_NONE) animation = IDLE_FIELD;
    // An even choice: a draw of 0.3 doubles to 0.6 and plays the first blow, 0.7 doubles to 1.4
    // and plays the second. It comes from the gameplay generator, so the order of calls affects
    // later draws.
    if (name == AniMgr::ANI_ATTACK)
        animation = platform::Random::gameplay().next() * 2 < 1 ? "duzi_attack_01" : "duzi_attack_02";
    if (row->recorded) mNowAni = name;
    if (name == AniMgr::ANI_SLIDE_IN) {
        playSound(SoundMgr::SOUND_D_SLIDEOUT0);
        playSound(SoundMgr::SOUND_D_SLIDEOUT1);
    }
    mSkeleton->state().setAnimationByName(0, animation, row->loop);
    if (row->reset) {
        // The setup pose also puts the slots back to their default attachments, so the armour is
        // dressed again straight after. The eyelid is set later for the same reason: a reset after
        // it could undo its alpha.
        mSkeleton->skeleton().setToSetupPose();
        changeMyEqpAll();
    }
    if (closeEyesSlot) closeEyesSlot->setAlpha(row->eyes);
    if (row->reset)
        mSkeleton->advance(RESET_ADVANCE);
    else if (name == AniMgr::ANI_SELECT)
        mSkeleton->advance(SELECT_ADVANCE);
}

// Sends listed one-shot animations back to the idle. The slides, the power move and the death are
// not listed, so their end changes no state here; the looping idles and the walk are ignored as
// well.
void DuziAni::onComplete() {
    const std::string done = mSkeleton->state().currentAnimationName(0);
    if (done == "duzi_idle_03" || done == "duzi_attack_01" || done == "duzi_attack_02" ||
        done == "duzi_miss_01" || done == "duzi_damage_01" || done == "duzi_damage_02") {
        ani(AniMgr::ANI_DEFAULT);
    } else if (done == "duzi_attack_03") {
        ani(AniMgr::ANI_DEFAULT);
        // After a dash, an enemy run by the AI has a 5% chance to ready its weapon. The order of
        // the tests matters: the gameplay number is drawn only for such an enemy in a battle, and
        // the skill is checked only when the draw succeeds.
        if (mAutoFlag && !mMyFlag && mInArena && platform::Random::gameplay().next() < BOMB_CHANCE &&
            ArenaMgr::getInstance().chkEnSkillActive(ArenaMgr::SKILL_WEAPON))
            mInArena->readyEnWeapon();
    } else if (done == "duzi_attack_04") {
        // Ends the super when its animation finishes; the flag is cleared before the idle starts.
        mSuperFlag = false;
        ani(AniMgr::ANI_DEFAULT);
        if (mInArena) mInArena->hideBgMk();
    }
}

// The codes for which the dash_start event sets a dash speed.
bool DuziAni::dashCode() const {
    return mDuziCode == DuziMgr::ANKYLO || mDuziCode == DuziMgr::MOSA || mDuziCode == DuziMgr::DARK_TREX ||
           mDuziCode == DuziMgr::PTERA || mDuziCode == DuziMgr::IRON_TREX;
}

// Runs the handler whose key equals the event name; names without a handler are ignored. The table
// is built once for all actors, so the handlers capture nothing and receive the actor as an
// argument. Many test mInArena first because the same animations can play with no battle screen
// bound.
void DuziAni::onEvent(const std::string& name) {
    using Handler = void (*)(DuziAni&, const std::string&);
    static const std::unordered_map<std::string, Handler> table = [] {
        std::unordered_map<std::string, Handler> t;
        // Gives several event names one handler. emplace keeps the first entry, so a name listed
        // twice would stay with its earlier handler.
        auto battle = [&t](std::initializer_list<const char*> names, Handler h) {
            for (const char* n : names) t.emplace(n, h);
        };
        battle({"vibration_02"}, [](DuziAni& a, const std::string&) {
            if (a.mInArena) a.mInArena->shake(InArena::SHAKE_SUPER);
        });
        battle({"vibration_rd"}, [](DuziAni& a, const std::string&) {
            if (a.mInArena && a.mMyFlag) a.mInArena->shake(InArena::SHAKE_RD);
        });
        battle({"vibration_05"}, [](DuziAni& a, const std::string&) {
            if (a.mInArena) a.mInArena->shake(InArena::SHAKE_DT);
        });
        // The event sounds a footstep only in the walk state; in others it does nothing.
        battle({"vibration_04"}, [](DuziAni& a, const std::string&) {
            if (a.mNowAni == AniMgr::ANI_WALK) playSound(SoundMgr::SOUND_DUZI_WALK0);
        });
        battle({"stage_in"}, [](DuziAni& a, const std::string&) {
            if (a.mInGame) a.mInGame->showInterface();
        });
        battle({"duzi_cry_long"}, [](DuziAni& a, const std::string&) {
            const std::string& c = a.mDuziCode;
            if (c == DuziMgr::PTERA)
                playSound(SoundMgr::SOUND_CRY_PTERA_LONG_0);
            else if (c == DuziMgr::TRICERA || c == DuziMgr::BRACHIO || c == DuziMgr::MOSA)
                playEither(SoundMgr::SOUND_CRY_BRACHI_LONG_0, SoundMgr::SOUND_CRY_BRACHI_LONG_1);
            else
                playEither(SoundMgr::SOUND_CRY_TYRANO_LONG_0, SoundMgr::SOUND_CRY_TYRANO_LONG_1);
        });
        battle({"effect_hit_01"}, [](DuziAni& a, const std::string&) {
            if (ArenaDuziEffSp* layer = a.duziEffSp()) layer->ani("att_01");
        });
        battle({"effect_hit_02"}, [](DuziAni& a, const std::string&) {
            if (ArenaDuziEffSp* layer = a.duziEffSp()) layer->ani("att_02");
        });
        // Opens the dodge window and sets the action timer to the full attack interval. The window
        // closes at miss_end, or earlier if ani() starts another state.
        battle({"miss_start"}, [](DuziAni& a, const std::string&) {
            a.mMissFlag = true;
            a.mActT = a.DUZI_ATT_SPEED;
        });
        battle({"miss_end"}, [](DuziAni& a, const std::string&) { a.mMissFlag = false; });
        // Normal and dash animations share this event name, so the recorded state decides which
        // attack the battle screen resolves.
        battle({"hit_1/1"}, [](DuziAni& a, const std::string& n) {
            if (!a.mInArena) return;
            if (a.mNowAni == AniMgr::ANI_DASH_ATTACK)
                a.mInArena->duziDashAttack(a, n);
            else
                a.mInArena->duziAttack(a, nlohmann::json::array());
        });
        // Passes the part after "hit_" as an effect: "hit_1/2" becomes the list [["1/2"]], so the
        // battle can tell the first blow of the pair from the second.
        battle({"hit_1/2", "hit_2/2"}, [](DuziAni& a, const std::string& n) {
            if (a.mInArena)
                a.mInArena->duziAttack(a, nlohmann::json::array({nlohmann::json::array({n.substr(4)})}));
        });
        battle({"shot_1/1"}, [](DuziAni& a, const std::string&) {
            if (a.mInArena) a.mInArena->duziRangeAttack(a);
        });
        battle({"hit_1/3", "hit_2/3", "hit_3/3", "hit_dash_1", "hit_dash_2", "hit_dash_3"},
               [](DuziAni& a, const std::string& n) {
                   if (a.mInArena) a.mInArena->duziDashAttack(a, n);
               });
        // Restores the dash effect slots to their setup state before the dash shows them. The
        // Ankylosaurus also takes off its armour here, and dash_end puts it back.
        battle({"dash_start"}, [](DuziAni& a, const std::string&) {
            const std::string& c = a.mDuziCode;
            platform::Skeleton& sk = a.mSkeleton->skeleton();
            auto resetSlot = [&sk](const char* slot) {
                if (platform::Slot* s = sk.findSlot(slot)) s->setToSetupPose();
            };
            if (c == DuziMgr::ANKYLO) {
                resetSlot("ef_spin02_01");
                resetSlot("rotation_sand1");
                for (const char* part : {"H", "B", "L"}) a.changeMyEqp(part, nullptr);
            } else if (c == DuziMgr::MOSA) {
                playSound(SoundMgr::SOUND_WAVE_0);
            } else if (c == DuziMgr::IRON_TREX) {
                playSound(SoundMgr::SOUND_D_LASER);
                resetSlot("beam1_1");
                resetSlot("blasting1");
            }
            // The battle factor is applied at this moment: a tuned speed of 10 at factor 2 gives
            // 20. A later setSpeedMul does not change a dash under way.
            if (a.dashCode()) a.mDuziDashSpeed = a.mDashSpeed * a.mSpeedMul;
        });
        // Stops the dash movement for two codes and dresses the Ankylosaurus again; for other
        // codes the event does nothing.
        battle({"dash_end"}, [](DuziAni& a, const std::string&) {
            if (a.mDuziCode == DuziMgr::ANKYLO) {
                a.mDuziDashSpeed = 0;
                a.changeMyEqpAll();
            } else if (a.mDuziCode == DuziMgr::PTERA) {
                a.mDuziDashSpeed = 0;
                playSound(SoundMgr::SOUND_MISS_S_1);
            }
        });
        battle({"effect_hit_dash_1"}, [](DuziAni& a, const std::string&) {
            if (a.mInArena) a.mInArena->showGroundEff("wheelMark", a);
        });
        // The whole event name is handed on, so the battle screen can tell the stages of the super
        // apart.
        battle(
            {"hit_1/4", "hit_2/4", "hit_3/4", "hit_4/4", "charge_att_1/1", "super_hit_1/5", "super_hit_5/5"},
            [](DuziAni& a, const std::string& n) {
                if (a.mInArena) a.mInArena->chkDuziSuperAttack(a, n);
            });
        battle({"super_hit_1/3", "super_hit_act", "super_hit_2/3", "super_hit_3/3"},
               [](DuziAni& a, const std::string& n) {
                   if (!a.mInArena) return;
                   playSound(SoundMgr::SOUND_ICE0);
                   playSound(SoundMgr::SOUND_ICE1);
                   a.mInArena->chkDuziSuperAttack(a, n);
               });
        battle({"super_sound"}, [](DuziAni& a, const std::string&) {
            const std::string& c = a.mDuziCode;
            if (c == DuziMgr::BRACHIO) {
                playSound(SoundMgr::SOUND_ICE0);
                playSound(SoundMgr::SOUND_ICE1);
            } else if (c == DuziMgr::PTERA) {
                playSound(SoundMgr::SOUND_WIND_0);
                playSound(SoundMgr::SOUND_WIND_1);
            } else if (c == DuziMgr::IRON_TREX) {
                playSound(SoundMgr::SOUND_D_S_ATT);
            }
        });
        battle({"super_sound_0"}, [](DuziAni& a, const std::string&) {
            if (a.mDuziCode != DuziMgr::IRON_TREX) return;
            playSound(SoundMgr::SOUND_MOUNT1);
            playSound(SoundMgr::SOUND_D_CHARGE);
        });
        battle({"super_sound_1"}, [](DuziAni& a, const std::string&) {
            if (a.mDuziCode == DuziMgr::IRON_TREX) playSound(SoundMgr::SOUND_MOUNT1);
        });
        battle({"super_sound_2"}, [](DuziAni& a, const std::string&) {
            if (a.mDuziCode == DuziMgr::IRON_TREX) playSound(SoundMgr::SOUND_LASER_READY);
        });
        battle({"super_start"}, [](DuziAni& a, const std::string&) {
            if (a.mInArena && (a.mDuziCode == DuziMgr::MOSA || a.mDuziCode == DuziMgr::IRON_TREX))
                a.mInArena->fireDuziWeapon(a.mMyFlag, "super", a);
        });
        // Hides the main skeleton alone, so the extras, the alert mark and the boxes are
        // unaffected. super_continue shows it again.
        battle({"super_pause"}, [](DuziAni& a, const std::string&) { a.mSkeleton->setVisible(false); });
        battle({"super_continue"}, [](DuziAni& a, const std::string&) { a.mSkeleton->setVisible(true); });
        battle({"sound_water"}, [](DuziAni&, const std::string&) { playSound(SoundMgr::SOUND_WATER_DROP); });
        battle({"sound_break"}, [](DuziAni&, const std::string&) { playSound(SoundMgr::SOUND_D_SLIDEOUT1); });
        battle({"sound_att1"}, [](DuziAni&, const std::string&) { playSound(SoundMgr::SOUND_D_ATT_0); });
        battle({"sound_att2"}, [](DuziAni&, const std::string&) { playSound(SoundMgr::SOUND_D_ATT_1); });
        battle({"sound_att3"}, [](DuziAni&, const std::string&) { playSound(SoundMgr::SOUND_D_ATT_3); });
        battle({"sound_wing"},
               [](DuziAni&, const std::string&) { playSound(SoundMgr::SOUND_WING, WING_SOUND_START_MS); });
        // Passes the frame number: "wing_3" gives "3".
        battle({"wing_1", "wing_2", "wing_3", "wing_4"},
               [](DuziAni& a, const std::string& n) { a.changeWingCustom(n.substr(5)); });
        return t;
    }();
    auto found = table.find(name);
    if (found != table.end()) found->second(*this, name);
}

// The facing goes into the horizontal scale as a sign, so dir -1 mirrors the skeleton. The
// dinobot's own scale multiplies s, while the extras keep EX_SCALE whatever s is.
void DuziAni::setNscale(double s) {
    mNscale = s;
    mSkeleton->setScaleX(s * mOriscale * mDir);
    mSkeleton->setScaleY(s * mOriscale);
    // The extras stand where the dinobot stands and face its way.
    applyExtras([this](platform::SkeletonAnimation& extra) {
        extra.setScaleX(EX_SCALE * mDir);
        extra.setScaleY(EX_SCALE);
    });
    // Mirrors the reach boxes about the feet: at dir -1 the attack box covers -170 to 0. The hit
    // box is centred and needs no turn.
    for (const auto& box : {mAttQd, mAttMoveQd, mSpAttQd}) box->setScaleX(mDir);
    mMoveSpeed = DUZI_MOVE_SPEED * mDir;
    // The side of the alert mark records which way the distances point now. Turning left moves the
    // mark from 70 to -70 and negates them; a second call at the same facing finds the sides
    // agreeing and changes nothing. The mark must therefore move together with the distances and
    // must not stand at x = 0.
    if ((mDir < 0 && mAlertMark->x() > 0) || (mDir > 0 && mAlertMark->x() < 0)) {
        mAlertMark->setX(-mAlertMark->x());
        mDashDist1 = -mDashDist1;
        mDashDist2 = -mDashDist2;
        mDuziDashDist = -mDuziDashDist;
        mSpPushDist = -mSpPushDist;
        mShotTx = -mShotTx;
    }
}

void DuziAni::changeMyEqpAll() {
    changeMyEqp("H", mDuziData ? mDuziData->eqpH() : nullptr);
    changeMyEqp("B", mDuziData ? mDuziData->eqpB() : nullptr);
    changeMyEqp("L", mDuziData ? mDuziData->eqpL() : nullptr);
}

// Walks the slot families of the part and builds both names for each index. A null item, or an
// attachment the skeleton lacks, leaves the slot empty, and slots the skeleton lacks are skipped.
void DuziAni::changeMyEqp(const std::string& part, const EqpPtr& item) {
    if (part != "H" && part != "B" && part != "L") return;
    if (mDestroyed) return;
    platform::Skeleton& sk = mSkeleton->skeleton();
    const std::string prefix = item ? prefixOf(*item) : "";
    for (const SlotFamily& family : SLOT_FAMILIES) {
        if (part != family.part) continue;
        for (int n = 0; n <= family.last; ++n) {
            const std::string index = std::to_string(n);
            platform::Slot* slot = sk.findSlot(family.slot + index);
            if (!slot) continue;
            dressSlot(sk, *slot, item ? prefix + family.piece + index : "");
        }
    }
    // Body armour of grade S swaps the plain tail for the boost slots; another grade or no item
    // swaps them back.
    if (part != "B") return;
    const bool sGrade = item && item->grade() == "S";
    for (int n = 0; n < BOOST_SLOTS; ++n)
        if (platform::Slot* boost = sk.findSlot("boost_" + std::to_string(n)))
            boost->setAlpha(sGrade ? 1 : 0);
    if (tailSlot) tailSlot->setAlpha(sGrade ? 0 : 1);
}

// Swaps the picture within a fixed slot: frame "3" puts "a_arm_r_3" into slot "a_arm_r_1", and the
// same on the left. The armour over it comes from the leg item, and is emptied when bare is set or
// no leg item is bound.
void DuziAni::changeWingCustom(const std::string& frame, bool bare) {
    if (mDestroyed) return;
    const EqpPtr leg = bare || !mDuziData ? nullptr : mDuziData->eqpL();
    const std::string prefix = leg ? prefixOf(*leg) : "";
    platform::Skeleton& sk = mSkeleton->skeleton();
    for (const std::string side : {"r", "l"}) {
        sk.setAttachment("a_arm_" + side + "_1", "a_arm_" + side + "_" + frame);
        if (platform::Slot* armour = sk.findSlot("armor_c_wing_" + side + "_1"))
            dressSlot(sk, *armour, leg ? prefix + "_arm_" + side + "_" + frame : "");
    }
}
