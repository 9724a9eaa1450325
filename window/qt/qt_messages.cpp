/*
 * A pure test of one message's type, category and text; the caller does the dropping.
 */
#include "qt_messages.h"

#include <cstring>

namespace decay {

bool IsDroppedQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // strcmp needs a non-null category, hence the order.
  return type == QtWarningMsg && context.category != nullptr &&
         std::strcmp(context.category, "qt.accessibility.atspi") == 0 &&
         message == QLatin1String(R"(Subscription string not handled: "Window:Destroy:")");
}

}  // namespace decay
