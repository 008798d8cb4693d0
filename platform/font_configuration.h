#pragma once
// The system's font configuration, read ahead. Reading it (some dozens of configuration files
// and font caches) takes milliseconds, and the first text drawn cannot start without it; read
// on a thread of its own, it is ready by the time the windows built meanwhile draw text.

namespace wl {

class FontConfigurationReader {
public:
    // Starts reading the configuration, unless a reader is already at it.
    FontConfigurationReader();
    // Waits for the reading to finish.
    ~FontConfigurationReader();
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;
};

// Returns once no reader is at work; at once when none was started. Fonts wait here, so that the
// configuration is read once and not by two threads at the same time.
void WaitForFontConfiguration();

}  // namespace wl
