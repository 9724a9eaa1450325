#pragma once

// What a screen reader finds in Form1, beyond what Qt gives every widget.
//
// - The window is a frame named by its title (Qt makes a plain top-level
//   widget a "filler", which a screen reader does not name when the user
//   switches to the window).
// - Each of the three fields has a text interface of ours (text_segments.h):
//   the one Qt gives a QLineEdit loops for good when asked for the word or
//   sentence at the end of the text (Qt 6.4), and its empty text-attribute
//   runs make Orca 43 drop the last character of the value it speaks. All
//   else (name, role, states, editing, the caret, the selection, the events
//   of changes) is Qt's.
// - A field is controlled by the button that writes it: Qt names the
//   receivers of a button's clicked signal as the controls it is the
//   controller for, so Form1 connects each button with the field its command
//   writes as the receiver, and the field names that button in return.
// - A command writes into a field that does not have the focus, and screen
//   readers speak changes of the focused control only, so each result is
//   announced with the field's label: with Qt 6.8 and later as an
//   announcement (AT-SPI's object:announcement), which Orca speaks as it is;
//   before Qt 6.8, which cannot raise one, through a notification, a child
//   of the window with no picture of its own, shown with the field's label
//   and new text each time a command sets a field.

class QLineEdit;
class QWidget;

namespace decay {

// Makes `form1` the window that these interfaces stand for. Form1's
// constructor calls it first, before it creates its controls and before a
// screen reader can ask for any of them.
void InstallForm1Accessibility(QWidget* form1);

// Called where a command has set the field's text. The event that makes it
// heard goes out only while an assistive technology listens.
void AnnounceFieldText(const QLineEdit* field);

}  // namespace decay
