/*
 * Seeds the switch from Analytics at start and hands its state back after each click.
 */
#include "framework/button_share_toggle.hpp"

#include "framework/analytics.hpp"

void ButtonShareToggle::Start() {
    TButton::Start();
    SetIsOn(Analytics::IsSharing());
}

void ButtonShareToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Analytics::SetSharing(IsOn());
}
