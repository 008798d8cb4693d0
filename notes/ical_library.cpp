/*
 * Loads the iCalendar library at run time and looks up its functions by name, giving callers a
 * complete table or a null pointer.
 */
#include "notes/ical_library.h"

#include <dlfcn.h>

#include <optional>

namespace note {

const IcalLibrary* TheIcalLibrary() {
    // A failure is kept as well, so later calls do not try again.
    static const std::optional<IcalLibrary> ical = []() -> std::optional<IcalLibrary> {
        void* library = ::dlopen(VELMORA_LIBICAL, RTLD_NOW | RTLD_LOCAL);
        if (!library) return std::nullopt;
        IcalLibrary f;
#define WL_ICAL_LOOK_UP(name)                                                    \
    f.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
    if (!f.name) return std::nullopt;
        WL_ICAL_FUNCTIONS(WL_ICAL_LOOK_UP)
#undef WL_ICAL_LOOK_UP
        return f;
    }();
    return ical ? &*ical : nullptr;
}

}  // namespace note
