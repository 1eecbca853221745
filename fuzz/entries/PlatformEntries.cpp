// The platform's parsers: settings, skeletons, texture atlases, particles and the HTML text subset.
#include <memory>
#include <string>

#include "fuzz/entries/FuzzEntries.hpp"
#include "fuzz/entries/Scratch.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Image.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/net/Picture.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/settings/Settings.hpp"
#include "platform/skeleton/Atlas.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/skeleton/SkeletonJson.hpp"
#include "platform/text/HtmlText.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureAtlas.hpp"

namespace fuzz {

namespace {

std::string asText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A small software-rendered stage: what an entry draws is drawn for real, and cheaply.
std::unique_ptr<platform::Framework> smallStage() {
    return std::make_unique<platform::Framework>(std::make_unique<platform::HeadlessBackend>(80, 48), 80, 48);
}

}  // namespace

int fuzzSettings(const std::uint8_t* data, std::size_t size) {
    muteLog();
    platform::Settings::resetForTests();
    auto& settings = platform::Settings::instance();
    settings.loadUser(writeScratch("settings.json", asText(data, size)));
    // Each value is read as every type, whatever it was written as, so the conversions also meet
    // values that do not fit them.
    for (const std::string& key : settings.keys()) {
        settings.integer(key);
        settings.number(key);
        settings.flag(key);
    }
    platform::Settings::resetForTests();
    return 0;
}

int fuzzSkeleton(const std::uint8_t* data, std::size_t size) {
    muteLog();
    const std::string input = asText(data, size);
    // The first zero byte divides the input: the atlas text stands before it and the skeleton JSON
    // after it. Without one, the whole input is atlas text and the JSON is empty.
    const auto cut = input.find('\0');
    const std::string atlasText = input.substr(0, cut);
    const std::string json = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    auto atlas = std::make_shared<platform::Atlas>(atlasText, platform::Texture::solid(64, 64, 0xffffffff));
    platform::SkeletonJson reader(atlas);
    auto skeletonData = reader.readSkeletonData(json, "fuzz");
    if (!skeletonData) return 0;
    auto stage = smallStage();
    auto skeleton = std::make_shared<platform::SkeletonAnimation>(skeletonData);
    stage->stage().addChild(skeleton);
    int track = 0;
    for (const auto& animation : skeletonData->animations()) {
        // Tracks 0 and 1 take turns, so two animations can play together and the third replaces
        // the first on track 0 after that one has run for half a second.
        skeleton->state().setAnimation(track++ % 2, animation.get(), true);
        skeleton->advanceTime(0.25);
    }
    // Moves the skeleton on at least once before it is drawn, even if the data holds no animation.
    skeleton->advanceTime(1.0 / 60);
    stage->render();
    skeleton->dispose();
    return 0;
}

int fuzzTextureAtlas(const std::uint8_t* data, std::size_t size) {
    muteLog();
    platform::TextureAtlas atlas(platform::Texture::solid(64, 64, 0xff336699), asText(data, size));
    auto stage = smallStage();
    for (const auto& frame : atlas.getTextures()) {
        if (frame) stage->stage().addChild(std::make_shared<platform::Image>(frame));
    }
    stage->render();
    return 0;
}

int fuzzParticles(const std::uint8_t* data, std::size_t size) {
    muteLog();
    auto system =
        platform::ParticleSystem::fromXml(asText(data, size), platform::Texture::solid(8, 8, 0xffffffff));
    if (!system) return 0;
    double draw = 0;
    // A fixed sequence within 0 and 1 instead of chance, so that an input behaves the same on each
    // run: 0.37, 0.74, then 0.74 - 0.63 = 0.11, and so on.
    system->setRandomSource([&draw] {
        draw = draw + 0.37 >= 1 ? draw - 0.63 : draw + 0.37;
        return draw;
    });
    auto stage = smallStage();
    system->setEmitterPosition(40, 24);
    stage->stage().addChild(system);
    system->start(0.5);
    // Forty frames are about 0.67 seconds, longer than the 0.5 given to start, so the run goes on
    // past that time before the picture is drawn.
    for (int frame = 0; frame < 40; ++frame) system->advanceTime(1.0 / 60);
    stage->render();
    // One very long step, after the ordinary small ones.
    system->advanceTime(30);
    return 0;
}

int fuzzHtmlText(const std::uint8_t* data, std::size_t size) {
    muteLog();
    const std::string text = asText(data, size);
    // The two calls pass opposite flags and different colours, so both settings of each flag are
    // tried on the same text.
    platform::parseText(text, true, 0xffffff, false);
    platform::parseText(text, false, 0x000000, true);
    auto stage = smallStage();
    auto field = std::make_shared<platform::TextField>(80, 48, text);
    field->setIsHtml(true);
    stage->stage().addChild(field);
    stage->render();
    return 0;
}

int fuzzPictureDecode(const std::uint8_t* data, std::size_t size) {
    auto picture = platform::Picture::decode(asText(data, size));
    // Four bytes a pixel: a picture of 3 by 2 must hold 24. The sides are widened before they are
    // multiplied, so the product is not computed in a narrower type. The trap makes a mismatch a
    // crash that the fuzzer reports.
    if (picture && picture->rgba.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4)
        __builtin_trap();
    // What was read writes back to the same pixels.
    if (picture && picture->rgba.size() <= 256 * 256 * 4) {
        auto again = platform::Picture::decode(picture->encodePng());
        if (!again || again->rgba != picture->rgba) __builtin_trap();
    }
    return 0;
}

int fuzzInputScript(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto script = platform::InputScript::parse(asText(data, size), &error);
    if (!script) {
        // A script that is refused must come with a message; a silent refusal counts as a failure.
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // A frame of every command, and the ones around them.
    for (std::int64_t frame = 0; frame <= std::min<std::int64_t>(script->lastFrame() + 1, 4096); ++frame)
        script->eventsAt(frame);
    // The loop stops at frame 4096, however late the last command is. These two calls still reach
    // the end of a longer script.
    script->eventsAt(script->lastFrame());
    script->eventsAt(script->lastFrame() + 1);
    return 0;
}

}  // namespace fuzz
