#pragma once

// Which of Qt's own messages the program keeps from stderr. Qt 6.8 warns,
// once for each event name Orca 48 subscribes to that Qt's AT-SPI bridge
// does not know:
//   qt.accessibility.atspi: Subscription string not handled: "Window:Destroy:"
// eight times a run while Orca runs. It tells a user nothing. That message
// alone is dropped, matched whole with its category and type; every other
// message, also another subscription string, goes where Qt sends it.

#include <QString>
#include <QtGlobal>

namespace decay {

bool IsDroppedQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);

}  // namespace decay
