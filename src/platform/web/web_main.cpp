// web_main.cpp -- the process entry in a browser page: the game, then word to the page that it ended.
#include "platform/kit.h"
#include "platform/web/web_js.h"

int main() {
  const int status = WinMain();
  zorb_web_ended(status);
  return status;
}
