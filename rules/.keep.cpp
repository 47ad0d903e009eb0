// rules library
