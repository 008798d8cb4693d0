/*
 * Finds the days whose last record holds a word, ignoring case, in one pass over the Notes file.
 * SearchNotes folds the word and each text through the same table, searches the folded bytes, and
 * reports records to DayHits in file order, with or without a hit, since a later record can cancel
 * an earlier one. When the file ends, DayHits gives back the hits that still stand.
 */
#include "notes/notes_search.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include "notes/notes_file.h"
#include "notes_file_inner.h"
#include "support/file_io.h"
#include "support/little_endian.h"

namespace note {
namespace {

// Each byte maps to exactly one byte, so an offset in folded text is also the offset in the text
// as stored; SearchNotes relies on this to show the line of a hit.
constexpr std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> fold{};
    for (int c = 0; c < 256; ++c) fold[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) fold[c] = static_cast<unsigned char>(c + 32);
    // À..Þ to à..þ, the multiplication sign aside.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) fold[c] = static_cast<unsigned char>(c + 32);
    // These four pairs are not 32 apart like the ranges above, so they are set one by one.
    fold[0x8A] = 0x9A;  // Š
    fold[0x8C] = 0x9C;  // Œ
    fold[0x8E] = 0x9E;  // Ž
    fold[0x9F] = 0xFF;  // Ÿ
    return fold;
}();

// The line around `at` in `text`: lines end at CR LF, or at a CR or LF alone.
std::string LineAround(const unsigned char* text, std::size_t length, std::size_t at) {
    // In "a", CR LF, "bcd" with the hit at 4, begin stops at 3 after the LF and end at 6, which
    // gives "bcd".
    std::size_t begin = at, end = at;
    while (begin > 0 && text[begin - 1] != '\n' && text[begin - 1] != '\r') --begin;
    while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
    return std::string(reinterpret_cast<const char*>(text + begin), end - begin);
}

// Equal dates must hash alike, as DayHits takes a clear bit for proof that a day is unknown. The
// casts to unsigned make the products wrap instead of overflowing.
struct DateKeyHash {
    std::size_t operator()(const DateKey& k) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.year)) * 0x9E3779B1u) ^
                                        (static_cast<std::uint32_t>(k.month) * 0x85EBCA77u) ^
                                        (static_cast<std::uint32_t>(k.day) * 0xC2B2AE3Du));
    }
};

// The days found so far, each with the hit of its last record, or none when that record did
// not hold the word. A bitmap of the days' hashes answers most records without the map.
class DayHits {
public:
    void Record(const DateKey& day, const unsigned char* record, std::int32_t index, std::string* line) {
        const std::size_t hash = DateKeyHash{}(day);
        const std::size_t bit = hash & (kBits - 1);
        const bool maybeKnown = (seen_[bit / 64] >> (bit % 64)) & 1;
        // A clear bit means the day has no hit to cancel. A set bit may come from another day with
        // the same low hash bits, so the map decides.
        if (!line && !maybeKnown) return;
        if (!line) {
            const auto it = byDay_.find(day);
            // The day's newer record lacks the word, so its earlier hit no longer counts. The hit
            // stays in hits_, where Take passes over it.
            if (it != byDay_.end()) it->second = -1;
            return;
        }
        seen_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        // The size before push_back is the index the new hit will get. If record 5 hits, 9 does
        // not and 12 does, the day's entry goes from 0 to -1 to 1.
        byDay_.insert_or_assign(day, static_cast<std::int32_t>(hits_.size()));
        hits_.push_back({day.year, day.month, day.day, ReadInt32LE(record + kFlag), index, std::move(*line)});
    }
    // The hits of the days whose last record holds the word, newest day first.
    std::vector<SearchHit> Take() {
        // Hits that a later record of their day replaced or cancelled have no entry pointing at
        // them and stay false.
        std::vector<bool> current(hits_.size(), false);
        for (const auto& [day, at] : byDay_)
            if (at >= 0) current[static_cast<std::size_t>(at)] = true;
        std::vector<SearchHit> kept;
        for (std::size_t i = 0; i < hits_.size(); ++i)
            if (current[i]) kept.push_back(std::move(hits_[i]));
        std::sort(kept.begin(), kept.end(), [](const SearchHit& a, const SearchHit& b) {
            return std::tie(a.year, a.month, a.day, a.index) > std::tie(b.year, b.month, b.day, b.index);
        });
        return kept;
    }

private:
    // Must be a power of two, since kBits - 1 serves as the mask; 65536 bits take 1024 words.
    static constexpr std::size_t kBits = 1 << 16;
    std::array<std::uint64_t, kBits / 64> seen_{};
    std::unordered_map<DateKey, std::int32_t, DateKeyHash> byDay_;
    std::vector<SearchHit> hits_;
};

}  // namespace

SearchResult SearchNotes(std::string_view cp1252Word) {
    SearchResult result;
    if (cp1252Word.empty()) return result;
    std::string word(cp1252Word);
    for (char& c : word) c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
    // A word longer than the longest text cannot occur, so the file is not even opened.
    if (word.size() > kMaxTextLength) return result;

    const fileio::Opened opened = fileio::OpenRegular(kFileName, O_RDONLY);
    if (!opened) {
        // No Notes file means no notes, which is an empty success; other failures to open are
        // reported.
        if (opened.error == ENOENT && !opened.notRegular) return result;
        return {false, opened.Reason("cannot open", kFileName), {}};
    }
    // A block holds whole records, so after a full read the next offset falls on a record's start
    // again.
    std::vector<unsigned char> block(kRecordSize * notefile::kRecordsPerBlock);
    std::array<unsigned char, kTextSize> folded;
    DayHits days;
    std::int64_t offset = 0;
    std::int32_t index = 0;
    while (true) {
        std::size_t got = 0;
        if (!fileio::ReadAt(opened.fd.Get(), offset, block.data(), block.size(), got))
            return {false, fileio::Failure("cannot read", kFileName, errno), {}};
        const std::size_t records = got / kRecordSize;
        for (std::size_t r = 0; r < records; ++r, ++index) {
            const unsigned char* record = block.data() + r * kRecordSize;
            const unsigned char* text = record + kText;
            // The bounded search gives a text without a NUL the full length instead of running on
            // into the next record.
            const void* nul = std::memchr(text, 0, kMaxTextLength);
            const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - text)
                                           : kMaxTextLength;
            const DateKey day{ReadInt32LE(record + kYear), ReadInt32LE(record + kMonth), ReadInt32LE(record + kDay)};
            std::string line;
            bool found = false;
            if (length >= word.size()) {
                for (std::size_t i = 0; i < length; ++i) folded[i] = kFold[text[i]];
                const void* at = ::memmem(folded.data(), length, word.data(), word.size());
                if (at) {
                    found = true;
                    line = LineAround(text, length, static_cast<std::size_t>(static_cast<const unsigned char*>(at) -
                                                                              folded.data()));
                }
            }
            // Records without the word are reported too, with a null line, so that they can cancel
            // their day's earlier hit.
            days.Record(day, record, index, found ? &line : nullptr);
        }
        if (got < block.size()) break;  // the end, or a partial last record
        offset += static_cast<std::int64_t>(got);
    }
    result.hits = days.Take();
    return result;
}

}  // namespace note
