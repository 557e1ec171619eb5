/*
 * Draws a one-line progress bar on standard error and wipes it when the bar object goes away. The
 * text comes from a function that depends only on its arguments, while the object asks for the
 * terminal's width at each redraw, so a resized window is followed. The width of the last drawn
 * line is remembered to clear leftovers.
 */
#include "tools/balance/progress_bar.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace balance {

std::string ProgressLine(const std::string& label, double share, int columns) {
    const int room = std::max(columns - 1, 0);  // the last column would wrap the cursor on some terminals
    const int percent = static_cast<int>(std::clamp(share, 0.0, 1.0) * 100 + 0.5);
    char tail[8];
    std::snprintf(tail, sizeof tail, "%3d%%", percent);
    std::string name = label;
    // Padding short labels to 8 lines up the bars of different careers.
    if (name.size() < 8) name.resize(8, ' ');
    // name, " [", the bar, "] ", the share
    const int bar = std::min(30, room - static_cast<int>(name.size()) - 8);
    std::string line;
    // At 80 columns `room` is 79 and the bar gets its full 30 cells, 15 of them filled at a share
    // of 0.5. At 30 columns an 8-letter name leaves 29 - 8 - 8 = 13.
    if (bar >= 5) {
        const int filled = static_cast<int>(std::clamp(share, 0.0, 1.0) * bar + 0.5);
        line = name + " [" + std::string(static_cast<size_t>(filled), '#') +
               std::string(static_cast<size_t>(bar - filled), ' ') + "] " + tail;
    } else {
        // The label gives way first, then the share.
        const int keep = std::clamp(room - 5, 0, static_cast<int>(label.size()));
        line = keep > 0 ? label.substr(0, static_cast<size_t>(keep)) + " " + tail : std::string(tail);
    }
    if (static_cast<int>(line.size()) > room) line.resize(static_cast<size_t>(room));
    return line;
}

int TerminalColumns(int fd) {
    winsize size{};
    // A terminal may report a width of 0 when it does not know it, hence the second test.
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* env = std::getenv("COLUMNS"); env && std::atoi(env) > 0) return std::atoi(env);
    return 80;
}

ProgressBar::ProgressBar(std::string label) : label_(std::move(label)), shown_(isatty(STDERR_FILENO) != 0) {}

ProgressBar::~ProgressBar() {
    // Overwrites the line with blanks; a width of 0 means nothing was drawn.
    if (drawnWidth_ > 0) std::fprintf(stderr, "\r%*s\r", drawnWidth_, "");
}

void ProgressBar::Show(double share) {
    if (!shown_) return;
    const std::string line = ProgressLine(label_, share, TerminalColumns(STDERR_FILENO));
    // A shorter line than the last (the terminal was narrowed) clears what the last one left.
    const int clear = std::max(drawnWidth_ - static_cast<int>(line.size()), 0);
    std::fprintf(stderr, "\r%s%*s", line.c_str(), clear, "");
    // The blanks left the cursor beyond the text, so the line is written again to bring it back to
    // the text's end.
    if (clear > 0) std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    drawnWidth_ = static_cast<int>(line.size());
}

}  // namespace balance
