#pragma once
// The flag of every noted date, looked up in constant time: the calendar asks for each day it
// draws, and the Notes file may hold a hundred thousand notes.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "notes/notes_file.h"

class FlagIndex {
public:
    FlagIndex() = default;
    // From the first `count` entries of the list; with duplicate dates the last one counts,
    // as FlagForDate takes it.
    FlagIndex(const FlaggedList& list, int count);
    // The date's flag colour, 0 when the date has no entry.
    std::int32_t Flag(std::int32_t year, std::int32_t month, std::int32_t day) const;

private:
    // The fields are whole 32-bit numbers in the file, whatever a date can hold.
    struct Date {
        std::int32_t year, month, day;
        bool operator==(const Date&) const = default;
    };
    struct DateHash {
        std::size_t operator()(const Date& d) const;
    };
    std::unordered_map<Date, std::int32_t, DateHash> flags_;
};
