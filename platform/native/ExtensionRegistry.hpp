#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/NativeExtension.hpp"

namespace platform {

class ScriptedExtension;

/// The extensions present in this build, by id. The simulated ads, billing, offerwalls,
/// device utilities and advertising id register a factory here at start-up; tests register
/// scripted ones in their place.
class ExtensionRegistry {
  public:
    using Factory = std::function<std::unique_ptr<NativeExtension>()>;

    static ExtensionRegistry& instance();
    static void resetForTests();

    /// Registers (or replaces) the factory of an id.
    void add(const std::string& extensionId, Factory factory);
    void remove(const std::string& extensionId);
    bool has(const std::string& extensionId) const;
    /// A new native half for a context, or none.
    std::unique_ptr<NativeExtension> make(const std::string& extensionId) const;

    /// Registers a scripted extension under the id and returns it; every context made
    /// from the id afterwards talks to this one object.
    std::shared_ptr<ScriptedExtension> script(const std::string& extensionId);

    /// How many contexts were made per id (wrappers make one each).
    int contextsMade(const std::string& extensionId) const;
    void countContext(const std::string& extensionId) { ++mMade[extensionId]; }

  private:
    std::map<std::string, Factory> mFactories;
    std::map<std::string, int> mMade;
};

}  // namespace platform
