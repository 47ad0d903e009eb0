// screens library
