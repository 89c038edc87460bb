// Takes an instance lock under the base given as argument and exits without
// releasing it. Exit code: the number, plus 100 when the file existed.
#include "foundation/yapp.h"

int main(int argc, char** argv) {
    if (argc < 2) return 255;
    YStr base;
    base.AssignText(argv[1]);
    int number = 0;
    bool existed = false;
    YApp_AcquireInstanceLock(base, number, existed);
    return number + (existed ? 100 : 0);
}
