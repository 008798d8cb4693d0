/*
 * Copies the list's flags into a hash map once; lookups then never touch the list.
 */
#include "calendar/flag_index.h"

#include <algorithm>

std::size_t FlagIndex::DateHash::operator()(const Date& d) const {
    // The uint32_t cast keeps a negative day from sign-extending over the month's half.
    const std::uint64_t monthDay = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(d.month)) << 32) |
                                   static_cast<std::uint32_t>(d.day);
    return std::hash<std::uint64_t>{}(monthDay * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(d.year));
}

FlagIndex::FlagIndex(const FlaggedList& list, int count) {
    // A negative count gives an empty index.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(list.size())));
    flags_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) flags_[Date{list[i].year, list[i].month, list[i].day}] = list[i].flag;
}

std::int32_t FlagIndex::Flag(std::int32_t year, std::int32_t month, std::int32_t day) const {
    // Unlike operator[], find adds no entry for an absent date.
    const auto it = flags_.find(Date{year, month, day});
    return it == flags_.end() ? 0 : it->second;
}
