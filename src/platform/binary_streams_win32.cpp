// Every file and standard stream of a Windows program in binary mode, from
// before main: the C run time's text mode would turn each line end written
// into CR LF (CR CR LF for the records' own CR LF) and stop reading at a
// byte 0x1A. Linked into each program itself (cmake/windows.cmake), since a
// library's object that nothing calls would be left out.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct BinaryStreams {
  BinaryStreams() {
    _fmode = _O_BINARY;
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
  }
};

const BinaryStreams binaryStreams;

}  // namespace
