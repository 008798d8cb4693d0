/*
 * Announces a new parameter file but writes nothing itself.
 */
#include "shared/parameter_box.h"

#include "platform/services.h"

void ShowNewParameterFileBox(wl::Window* owner) {
    // OK is the only button, so the result is dropped.
    wl::Sys().MessageBox(owner, "creating parameter file", "New parameter file will be created",
                         wl::MB_OK | wl::MB_ICONINFORMATION);
}
