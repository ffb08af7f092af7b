/*
 * Runs the program, ending the QApplication's scope before the program's resources are released.
 */
#include "app/program_startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    int exitCode = 0;
    {
        QApplication application(argc, argv);
        exitCode = runProgram();
    }
    releaseProgramResources();
    return exitCode;
}
