#pragma once
// The iCalendar library, loaded by its run-time name when a calendar is first read or written:
// only the import and the export need it, so the running desktop never maps it.

#include <libical/ical.h>

#include <string_view>

namespace note {

// How the name of every event the export makes ends; the import knows its own events by it.
inline constexpr std::string_view kOwnUidEnd = "@velmora-desktop";

#define WL_ICAL_FUNCTIONS(F)                                                                            \
    F(icalparser_parse_string) F(icalcomponent_count_errors) F(icalcomponent_isa)                       \
    F(icalcomponent_get_first_component) F(icalcomponent_get_next_component)                            \
    F(icalcomponent_get_first_property) F(icalcomponent_get_next_property)                              \
    F(icalcomponent_get_dtstart) F(icalcomponent_get_summary) F(icalcomponent_get_description)          \
    F(icalcomponent_get_uid) F(icalproperty_get_categories) F(icalproperty_get_xlicerror)               \
    F(icaltime_is_null_time)                                                                            \
    F(icaltime_null_date) F(icaltime_from_timet_with_zone) F(icaltime_adjust)                           \
    F(icaltimezone_get_utc_timezone) F(icalcomponent_new) F(icalcomponent_free)                         \
    F(icalcomponent_add_property) F(icalcomponent_add_component) F(icalcomponent_as_ical_string_r)      \
    F(icalproperty_new_version) F(icalproperty_new_prodid) F(icalproperty_new_uid)                      \
    F(icalproperty_new_dtstamp) F(icalproperty_new_dtstart) F(icalproperty_new_dtend)                   \
    F(icalproperty_new_transp) F(icalproperty_new_summary) F(icalproperty_new_description)              \
    F(icalproperty_new_categories)

struct IcalLibrary {
#define WL_ICAL_POINTER(name) decltype(&::name) name = nullptr;
    WL_ICAL_FUNCTIONS(WL_ICAL_POINTER)
#undef WL_ICAL_POINTER
};

// The library's functions, loaded once, or none when it or one of them cannot be found.
const IcalLibrary* TheIcalLibrary();

// Frees a component the library made, for a std::unique_ptr.
struct IcalComponentFree {
    const IcalLibrary* ical;
    void operator()(icalcomponent* c) const { ical->icalcomponent_free(c); }
};

}  // namespace note
