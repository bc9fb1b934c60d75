// quorvane: the desktop game and the headless scenario runner.
#include <iostream>

#include "app/app_main.h"

int main(int argc, char** argv) { return qv::appMain(argc, argv, std::cout, std::cerr); }
