// reports.cpp -- ReportFormatString: what the game itself has to tell its player, said through the
// programs' one voice (messages.h).
#include <cstdarg>

#include "platform/kit.h"
#include "platform/messages.h"

int ReportFormatString(const char* format, ...) {
  if (!format) return -1;
  va_list arguments;
  va_start(arguments, format);
  messages::Say(messages::FormattedList(format, arguments));
  va_end(arguments);
  return 0;
}
