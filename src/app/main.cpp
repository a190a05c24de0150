/*
 * Passes the command line to RunCandil and exits with its status.
 */
#include "app/candil_app.h"

int main(int argc, char** argv) { return candil::RunCandil(argc, argv); }
