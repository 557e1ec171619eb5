#pragma once
#include <string>

namespace balance {

// The line the bar draws for `share` (0 to 1) of a career in a terminal `columns` wide. It is
// always narrower than the terminal, so that a carriage return brings the cursor back to its
// start: a line that wrapped would leave its first part behind at every redraw. On a terminal too
// narrow for a bar only the share is written.
std::string ProgressLine(const std::string& label, double share, int columns);

// The width of the terminal on `fd`, else $COLUMNS, else 80.
int TerminalColumns(int fd);

// A bar on standard error while a long career plays, redrawn in place; nothing when standard error
// is not a terminal.
class ProgressBar {
  public:
    explicit ProgressBar(std::string label);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    void Show(double share);

  private:
    std::string label_;
    bool shown_;
    int drawnWidth_ = 0;  // the columns the last line took
};

}  // namespace balance
