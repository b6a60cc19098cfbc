#pragma once

// The benchmark's N: the first argument, or nDefault without one; 0 after
// printing the usage line when it is not a positive number.
int countArgument(int argc, char *argv[], int nDefault = 100000);
