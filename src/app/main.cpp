#include <cstdio>

int main(int argc, char** argv) {
    std::puts("Brenvolt");
    return 0;
}
