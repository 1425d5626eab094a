#include "app/console_runner.h"

int main(int argc, char** argv) { return ConsoleMain(argc, argv); }
