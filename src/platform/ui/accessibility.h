#pragma once

#include <functional>

class QString;
class QWidget;

/// What a screen reader learns of the window: every control a user can reach has a name,
/// a role and a description, and the picture buttons are buttons.
namespace Accessibility {

/// Names the controls of the window that have no name of their own yet, and describes them
/// by their tool tips; installs the picture buttons' accessible interface once.
void describe(QWidget* window);
/// Installs the accessible interfaces of the picture buttons (a button that can be pressed)
/// and of the diagram (a chart whose value is the measuring readout).
void installImageButtons();
/// The property of the diagram that holds the readout a screen reader reads as its value.
inline const char* const ReadoutProperty = "accessibleReadout";
/// Sets the readout and tells a screen reader that the value changed.
void setReadout(QWidget* diagram, const QString& readout);
/// Gives the widget a new description and tells a screen reader of it.
void setDescription(QWidget* widget, const QString& description);
/// Tells a screen reader that the widget's description changed (a picture button's shown text).
void descriptionChanged(QWidget* widget);
/// The diagram's description is made by describe when a screen reader asks for it, so that a
/// redraw only tells that it changed (descriptionChanged).
void setDescriber(QWidget* diagram, const std::function<QString()>& describe);

} // namespace Accessibility
