// Includes one header, named by the build, and nothing else: built as a target that does or
// does not link the header's target, it shows whether the header can be found.
#include PROBE_HEADER
