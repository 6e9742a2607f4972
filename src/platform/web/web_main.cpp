// web_main.cpp -- the process entry in a browser page: the one game of this instance of the module.
#include "platform/messages.h"
#include "platform/web/web_games.h"

int main() {
  messages::SetProgram("zorb");
  return web::RunGame();
}
