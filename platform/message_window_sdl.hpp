#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A message window of the desktop's own, with no game window or renderer behind it: for a game that
// cannot start. The first button answers the Return key, the last one Escape and the window's close
// button. Blocks until the player answers; returns the index of the button chosen, or nothing (and
// `error`) when no window can be shown (no display).
std::optional<int> AskInMessageWindow(const std::string& title, const std::string& text,
                                      const std::vector<std::string>& buttons, std::string* error);

}  // namespace platform
