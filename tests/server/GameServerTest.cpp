/*
 * Sends HTTP requests to a running server and checks how it answers at its edges: malformed
 * bodies, flags sent to the wrong endpoint, size limits, plain pages and picture files. Faults in
 * a game request come back as a JSON reply with a code, E9001 when the request cannot be read and
 * E9002 when the endpoint does not take its flag. Oversized bodies and unknown paths get a bare
 * HTTP status instead. The fixture supplies the server, the client and the posting helpers, and a
 * test that needs other settings calls startServer with its own config before its requests.
 */
#include <filesystem>
#include <fstream>

#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

class GameServerTest : public ServerFixture {};

TEST_F(GameServerTest, ListensOnLoopbackOnlyByDefault) {
    // This loopback address can be reached only from the same machine. The default is checked here
    // and the running server's own config below.
    EXPECT_EQ(ServerConfig{}.host, "127.0.0.1");
    EXPECT_EQ(ServerConfig{}.port, 8780);
    EXPECT_EQ(game->config().host, "127.0.0.1");
}

TEST_F(GameServerTest, MalformedRequestsGetAnErrorReplyNotAFailure) {
    struct Case {
        const char* name;
        std::string myObject;
        const char* expected;
    };
    // The two nested cases differ only in depth, 20 lists against 6 inside the outer object, so
    // the limit lies between them. The last two cases use flags that belong to other endpoints,
    // and they get the same code as an unknown flag.
    const Case cases[] = {
        {"not JSON", "{flag: gameinfo", "E9001"},
        {"an array", R"(["gameinfo"])", "E9001"},
        {"a bare text", R"("gameinfo")", "E9001"},
        {"no flag", R"({"custno":"1"})", "E9001"},
        {"a numeric flag", R"({"flag":7})", "E9001"},
        {"nested too deeply",
         R"({"flag":"chk_user_db","adid":"","device_id":"","x":)" + std::string(20, '[') +
             std::string(20, ']') + "}",
         "E9001"},
        {"nested within the limit",
         R"({"flag":"chk_user_db","adid":"","device_id":"","x":)" + std::string(6, '[') +
             std::string(6, ']') + "}",
         "TRUE"},
        {"an unknown flag", R"({"flag":"give_me_crystals"})", "E9002"},
        {"an upload action on the action endpoint", R"({"flag":"new_user_db","t_nick":"x"})", "E9002"},
        {"the version check on the action endpoint", R"({"info":{"flag":"verchk"},"flag":"verchk"})",
         "E9002"},
    };
    for (const Case& c : cases) {
        json reply = replyOf(postForm(GameServer::ACTION_PATH, c.myObject));
        EXPECT_EQ(code(reply), c.expected) << c.name;
        // Error replies carry a result object too, so a client can look into it without checking
        // first.
        EXPECT_TRUE(reply["result"].is_object()) << c.name;
    }
    // The unknown action's flag comes back, so the client's own handler sees its name.
    EXPECT_EQ(replyOf(postForm(GameServer::ACTION_PATH, R"({"flag":"give_me_crystals"})"))["info"]["flag"],
              "give_me_crystals");
}

TEST_F(GameServerTest, TheFormMustHoldExactlyOneMyObject) {
    const std::string path = std::string(GameServer::ACTION_PATH) + "?ran=0.1";
    // Encoded once and used again below, so that each request differs only in the form around the
    // same good JSON.
    const std::string good =
        httplib::detail::encode_query_param(R"({"flag":"chk_user_db","adid":"","device_id":""})");
    const std::string form = "application/x-www-form-urlencoded";
    EXPECT_EQ(code(replyOf(client->Post(path.c_str(), "myObject=" + good, form.c_str()))), "TRUE");
    EXPECT_EQ(code(replyOf(client->Post(path.c_str(), "other=" + good, form.c_str()))), "E9001");
    EXPECT_EQ(
        code(replyOf(client->Post(path.c_str(), "myObject=" + good + "&myObject=" + good, form.c_str()))),
        "E9001");
    EXPECT_EQ(code(replyOf(client->Post(path.c_str(), "myObject=%zz", form.c_str()))), "E9001");
    // The body is the one accepted above; only the content type differs, and that alone is enough
    // to refuse it.
    EXPECT_EQ(code(replyOf(client->Post(path.c_str(), "myObject=" + good, "text/plain"))), "E9001");
    httplib::MultipartFormDataItems multipart = {{"myObject", R"({"flag":"chk_user_db"})", "", ""}};
    EXPECT_EQ(code(replyOf(client->Post(path.c_str(), multipart))), "E9001");
    // The query never carries the request.
    const std::string inQuery = std::string(GameServer::ACTION_PATH) + "?myObject=" + good;
    EXPECT_EQ(code(replyOf(client->Post(inQuery.c_str(), "", form.c_str()))), "E9001");
}

TEST_F(GameServerTest, TheUploadMustBeAMultipartFormOfTexts) {
    const std::string path = GameServer::UPLOAD_PATH;
    // Params are posted URL-encoded, so the fields are right and only the encoding is wrong for
    // this endpoint.
    httplib::Params params{{"flag", "new_user_db"}, {"adid", ""}, {"device_id", ""}, {"t_nick", "Rexy"}};
    EXPECT_EQ(code(replyOf(client->Post(path.c_str(), params))), "E9001");

    // Each item holds name, content, file name and content type. The file name on t_nick turns
    // that part from a text into a file.
    httplib::MultipartFormDataItems withFile = {{"flag", "new_user_db", "", ""},
                                                {"adid", "", "", ""},
                                                {"device_id", "", "", ""},
                                                {"t_nick", "Rexy", "nick.txt", "text/plain"}};
    EXPECT_EQ(code(replyOf(client->Post(path.c_str(), withFile))), "E9001");
    // This flag is served on the action endpoint, but the upload endpoint does not take it.
    EXPECT_EQ(code(upload({{"flag", "gameinfo"}, {"custno", "10000001"}})), "E9002");
}

TEST_F(GameServerTest, AnOversizedBodyIsRefusedAndTheServerGoesOn) {
    // 70 * 1024 is 71680 characters, and the field name with its equals sign adds 9 more.
    const std::string big = "myObject=" + std::string(70 * 1024, 'a');
    auto res = client->Post(GameServer::ACTION_PATH, big, "application/x-www-form-urlencoded");
    // A response has to arrive at all: the server answers 413 rather than just dropping the
    // connection.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);

    httplib::MultipartFormDataItems hugeUpload = {{"flag", "new_user_db", "", ""},
                                                  {"t_nick", std::string(70 * 1024, 'x'), "", ""}};
    auto up = client->Post(GameServer::UPLOAD_PATH, hugeUpload);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->status, 413);

    // Making an account afterwards shows that the refusals left the server working.
    EXPECT_FALSE(newAccount("StillHere").empty());
}

TEST_F(GameServerTest, AcceptsABodyJustUnderTheLimit) {
    // Well past the 8 KiB that URL-encoded forms get by default in the HTTP library.
    json object = {
        {"flag", "chk_user_db"}, {"adid", ""}, {"device_id", ""}, {"padding", std::string(40000, 'p')}};
    // The padding of 40000 bytes is far above 8192 and below the 71680 refused in the test before.
    EXPECT_EQ(code(action(object)), "TRUE");
}

TEST_F(GameServerTest, TheIconLogAndTheMoreGamesPageAnswer) {
    auto logged = client->Get("/minigame/house_icon_log.php?gid=zz&c_type=icon&ran=0.5");
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->status, 200);
    EXPECT_EQ(logged->body, "ok");
    auto more = client->Get("/more?LANG=ja");
    ASSERT_TRUE(more);
    EXPECT_EQ(more->status, 200);
    EXPECT_NE(more->body.find("<html"), std::string::npos);
    auto nothing = client->Get("/admin");
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->status, 404);
}

TEST_F(GameServerTest, ServesPicturesFromItsFolderAndNothingElse) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("dino-files-" + std::to_string(::getpid()));
    fs::create_directories(root / "notice");
    fs::create_directories(root / "housead");
    // Each stream is a temporary, closed at the end of its statement, so the content is on disk
    // before a request asks for it.
    std::ofstream(root / "notice" / "event_e.png", std::ios::binary) << "PNGDATA";
    std::ofstream(root / "secret.png", std::ios::binary) << "SECRET";
    std::ofstream(root / "notice" / "notes.txt") << "text";
    std::error_code ec;
    // With an error code the call does not throw where links cannot be made. The request for
    // link.png then meets a missing file, and 404 is still the right answer.
    fs::create_symlink(root / "secret.png", root / "notice" / "link.png", ec);

    ServerConfig config;
    config.filesDir = root.string();
    // Starts the server anew, because the files folder comes from the config.
    startServer(config);

    auto picture = client->Get("/notice/event_e.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, "PNGDATA");
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // The paths try to leave the folder by encoded dots or slashes and through the link, or ask
    // for another file type, a hidden name, a missing file, or a picture that exists only in the
    // other folder. All get the same 404, so the answer does not tell which it was.
    for (const char* path :
         {"/notice/..%2Fsecret.png", "/notice/notes.txt", "/notice/.hidden.png", "/notice/missing.png",
          "/housead/event_e.png", "/notice/link.png", "/notice/%2E%2E/secret.png"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace server::testing
