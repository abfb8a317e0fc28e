/*
 * Hands the command line to quenby::run and returns its exit status.
 */
#include "run/run.hpp"

int main(int argc, char** argv) { return quenby::run(argc, argv); }
