// messages library
