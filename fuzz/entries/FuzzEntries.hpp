#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// One function per family of untrusted input: each takes any bytes and must neither crash,
/// hang nor exhaust memory, whatever they hold. The fuzz targets call them, and the tests
/// replay the seed corpora and every input a fuzzer ever broke through them.
namespace fuzz {

/// A game-server reply through the fake transport into the server client's handlers. Byte 0
/// picks the action sent, byte 1 the HTTP status (even 200, odd 500); the rest is the body.
int fuzzConnectReply(const std::uint8_t* data, std::size_t size);
/// A game-info `result` object into the managers that take it.
int fuzzGameInfo(const std::uint8_t* data, std::size_t size);
/// A device file (the account, armour, option and battle files) through the object-file reader.
int fuzzDeviceFile(const std::uint8_t* data, std::size_t size);
/// A settings.json as the user's settings layer.
int fuzzSettings(const std::uint8_t* data, std::size_t size);
/// A skeleton atlas text, a NUL byte, then a skeleton JSON; the skeleton is posed and animated.
int fuzzSkeleton(const std::uint8_t* data, std::size_t size);
/// A texture-atlas XML over a 64x64 page; every frame is drawn.
int fuzzTextureAtlas(const std::uint8_t* data, std::size_t size);
/// A particle configuration (.pex); the emitter runs and is drawn.
int fuzzParticles(const std::uint8_t* data, std::size_t size);
/// The HTML subset of text fields, read and laid out.
int fuzzHtmlText(const std::uint8_t* data, std::size_t size);
/// The account-number cipher, both ways.
int fuzzCipher(const std::uint8_t* data, std::size_t size);
/// A request object into the server's action dispatcher. Byte 0 picks the endpoint.
int fuzzServerAction(const std::uint8_t* data, std::size_t size);
/// A picture request to the server: byte 0 picks the folder, the rest is the file name.
int fuzzServerPictures(const std::uint8_t* data, std::size_t size);
/// A reply to one of every action of the server client, over the fixture account: byte 0
/// picks the action and its arguments, byte 1 the status (bit 0) and how many of the requests
/// that follow are answered; the rest is the body every one gets.
int fuzzConnectActions(const std::uint8_t* data, std::size_t size);
/// Raw bytes on one connection to the whole server on a loopback port.
int fuzzServerHttp(const std::uint8_t* data, std::size_t size);
/// The server's command line, one argument a line.
int fuzzServerOptions(const std::uint8_t* data, std::size_t size);
/// A picture from the server, decoded and encoded again.
int fuzzPictureDecode(const std::uint8_t* data, std::size_t size);
/// A headless run's input script.
int fuzzInputScript(const std::uint8_t* data, std::size_t size);
/// The executable's command line, one argument a line.
int fuzzCommandLine(const std::uint8_t* data, std::size_t size);
/// The simulated ad overlay's panel: a title line, a status line, then its rows; every row is
/// tapped.
int fuzzAdOverlay(const std::uint8_t* data, std::size_t size);

/// The entry of a target by its name ("connect_reply", "particles", ...), or none.
using Entry = int (*)(const std::uint8_t*, std::size_t);
Entry entryNamed(std::string_view name);

}  // namespace fuzz
