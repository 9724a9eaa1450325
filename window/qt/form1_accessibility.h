#pragma once

// What a screen reader finds in Form1, beyond what Qt gives every widget.
//
// - The window is a frame named by its title (Qt makes a plain top-level
//   widget a "filler", which a screen reader does not name when the user
//   switches to the window).
// - A command writes into a field that does not have the focus, and screen
//   readers speak changes of the focused control only. The window therefore
//   holds a notification, a child with no picture of its own, which shows the
//   field's label and its new text each time a command sets a field; screen
//   readers speak a notification that shows, wherever the focus is.

class QLineEdit;

namespace decay {

// Call before Form1 is created.
void InstallForm1Accessibility();

// Called where a command has set the field's text. The notification keeps the
// text; the event that makes it heard goes out only while an assistive
// technology listens.
void AnnounceFieldText(const QLineEdit* field);

}  // namespace decay
