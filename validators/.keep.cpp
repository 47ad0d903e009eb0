// validators library
