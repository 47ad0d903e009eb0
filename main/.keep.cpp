// main program library
