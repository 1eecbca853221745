#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform {

/// The one list of process-wide state: every slot, table and single instance that outlives a
/// test registers how it goes back to its first state, and `resetAll()` puts the whole
/// process back to a fresh start in one call. Pieces reset layer by layer in `Layer` order,
/// and by name inside a layer, so the order never depends on which file started first.
class GlobalState {
  public:
    /// Earlier layers go first: what they hold may still ask later layers while it goes (a box
    /// in a display tree asks its managers; a manager's destructor kills its tweens).
    enum class Layer {
        /// Single objects that also live in a display tree.
        OBJECTS,
        /// The game's managers.
        MANAGERS,
        /// The game's process-wide tables and settings of the run.
        GAME,
        /// The runtime and what it drives: native layer, extensions, tasks, transports.
        SERVICES,
        /// The platform's own slots: clocks, tweens, log, random, settings, fonts, storage.
        SLOTS,
    };

    using Reset = std::function<void()>;

    /// Registers a piece under a name unique in the process; a second registration of the
    /// same name is ignored and answers false.
    static bool add(std::string name, Layer layer, Reset reset);
    /// Resets every registered piece, in the defined order.
    static void resetAll();

    static bool has(std::string_view name);
    /// The registered names in the order `resetAll()` resets them.
    static std::vector<std::string> names();

    /// A readable name for a type ("DataMgr"), for pieces registered by a template.
    static std::string nameOf(const std::type_info& type);

    /// Registers at static initialisation: `const GlobalState::Registration LOG_STATE{...};`.
    struct Registration {
        Registration(std::string name, Layer layer, Reset reset) {
            add(std::move(name), layer, std::move(reset));
        }
    };
};

}  // namespace platform
