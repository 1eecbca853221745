# Fails when a file of the game includes an SDL or curl header: the game reaches the outside
# only through platform/. Usage: cmake -DGAME_DIR=<dir> -P CheckGameIncludes.cmake
include("${CMAKE_CURRENT_LIST_DIR}/OutsideIncludes.cmake")
file(GLOB_RECURSE files "${GAME_DIR}/*.cpp" "${GAME_DIR}/*.hpp" "${GAME_DIR}/*.h")
dino_forbid_outside_includes("the game" ${files})
list(LENGTH files count)
message(STATUS "${count} game files, none includes SDL or curl")
