#include "app/window/window_program.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    // A session solves problem after problem: their tables must not leave
    // the heap larger after each one.
    platform::MapLargeBlocksApart();
    return window::RunWindowProgram(argc, argv);
}
