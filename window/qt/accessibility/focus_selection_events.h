#pragma once

// The events a field raises for a screen reader as the keyboard focus
// moves. Qt's line edit, on Tab, gives up its selection as it loses the
// focus and selects its whole text as it gains it, and both changes go out
// as text-selection and caret events before the focus event that names the
// new field (QWidget::setFocus raises that last). Orca 43 speaks each:
// "Text unselected." for the field left, then the new field's value with
// "selected", and then, on the focus event, the label, the role and the
// value again. Orca 48 ignores the early events and says it once.
//
// So the selection and caret events that a field raises while it loses or
// gains the focus are not sent: the focus event that follows names the
// field, whose selection a screen reader then reads ("半減期 text." /
// "5730 selected."), and a field that has lost the focus is not spoken. All
// other events, the same kinds at any other time included, go out as Qt
// raises them.

class QLineEdit;

namespace decay {

// Makes `field`'s focus changes raise only the focus event. The handler is
// a child of the field.
void RaiseOnlyFocusOnFocusChange(QLineEdit* field);

}  // namespace decay
