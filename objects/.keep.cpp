// objects library
