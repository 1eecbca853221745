// Writes the placeholder asset set: assetgen <manifest folder> <output folder>.
#include <cstdio>

#include "assets/generator/Generator.hpp"

// Exits with 2 on a wrong argument count, 1 when the report is not ok and 0 otherwise. Errors are
// printed before that check, whichever way it goes.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <manifest folder> <output folder>\n", argv[0]);
        return 2;
    }
    assetgen::GenerateReport report = assetgen::Generator::run(argv[1], argv[2]);
    for (const std::string& e : report.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    if (!report.ok()) return 1;
    std::printf("assetgen: %d files in %s\n", report.files, argv[2]);
    return 0;
}
