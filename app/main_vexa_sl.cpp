/*
 * Passes "softwarelist" to run_program and returns its exit status.
 */
#include "shell/ui_main.h"

int main(int argc, char **argv)
{
    return vexa::run_program(QStringLiteral("softwarelist"), argc, argv);
}
