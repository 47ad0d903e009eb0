// The message boxes and files of these tests need one application object.
#include "EntornoQtGTest.h"
