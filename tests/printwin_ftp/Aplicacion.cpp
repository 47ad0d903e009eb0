// The transfer window of these tests needs one application object.
#include "EntornoQtGTest.h"
