// web_main.cpp -- the process entry in a browser page: the games the page asks for, one after another.
#include "platform/web/web_games.h"

int main() { return web::RunGames(); }
