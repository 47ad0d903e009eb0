// printengine library
