/*
 * Program entry point; passes the arguments to runLadora and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return ladora::runLadora(argc, argv);
}
