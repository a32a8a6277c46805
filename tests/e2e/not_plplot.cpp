// A shared library of one function, none of PLplot's.
extern "C" int posedrop_not_plplot() {
    return 17;
}
