/*
 * Shows one blocking SDL message box whose button ids are the indices of the caller's list, and
 * turns SDL's answer back into such an index or an error text.
 */
#include "platform/message_window_sdl.hpp"

#include <SDL.h>

namespace platform {

std::optional<int> AskInMessageWindow(const std::string& title, const std::string& text,
                                      const std::vector<std::string>& buttons, std::string* error) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // A single button is both first and last, so it gets both flags and answers Return as well
        // as Escape.
        if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // Only a pointer to the label is kept; the caller's strings outlive the blocking call
        // below.
        data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR,          nullptr,     title.c_str(), text.c_str(),
                                 static_cast<int>(data.size()), data.data(), nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    // Closed by the window manager without a button: as the last one, the way out.
    if (chosen < 0 || chosen >= static_cast<int>(buttons.size()))
        chosen = static_cast<int>(buttons.size()) - 1;
    return chosen;
}

}  // namespace platform
