// zorb_main.cpp -- the process entry on Linux and other POSIX systems.
#include "app/zorb_app.h"

int main(int argc, char** argv) { return ZorbMain(argc, argv); }
