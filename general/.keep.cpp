// general library
