// The process entry of every program built with the library.
#include "corvane/startup.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return cz::runProgram(__argc, __argv); }
#else
int main(int argc, char** argv) { return cz::runProgram(argc, argv); }
#endif
