find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
# libcrypto only: the store's purchase signatures (the server, and the simulated store of the game).
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
# The tests' own HTTP client and servers. Debian builds cpp-httplib as a library; linking its
# target brings the flags it was built with.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The game server's HTTP front (the game talks to it through curl).
pkg_check_modules(MHD REQUIRED IMPORTED_TARGET libmicrohttpd)
if(DINO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(DINO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
