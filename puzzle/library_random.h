#pragma once
// The seedable generator the shuffle draws from: the C library's classic generator, with
// values 0 .. 32767. It is our own so that a seed always gives the same sequence, whatever
// the platform's rand() does, and so that nothing else in the process moves it on.

#include <cstdint>

namespace puzzle {

class LibraryRandom {
public:
    static constexpr int kMax = 32767;

    explicit LibraryRandom(std::uint32_t seed = 1) : state_(seed) {}
    void Seed(std::uint32_t seed) { state_ = seed; }
    // The next value, 0 .. kMax.
    int Next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_;
};

}  // namespace puzzle
