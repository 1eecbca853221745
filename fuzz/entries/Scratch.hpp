#pragma once

#include <filesystem>
#include <string>

namespace fuzz {

/// A folder of this process for the files an entry writes; made once, emptied on request.
std::filesystem::path scratchFolder();
void emptyScratchFolder();
/// Writes the bytes to a file of the scratch folder and returns its path.
std::filesystem::path writeScratch(const std::string& name, const std::string& bytes);
/// Sends the log nowhere: a fuzzer reads millions of warnings otherwise.
void muteLog();

}  // namespace fuzz
