#include "platform/Log.h"

#include <cstdio>

int main() {
    std::puts("nibu: the host is not built yet");
    return 0;
}
