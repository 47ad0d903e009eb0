COPSEG    COP_Q73_2011                                                                                          000002
                              A.TXT          000000003000000003
sub                           B.TXT          000000002000000002
xyzab