// storage library
