// A DLL that the DLL call bridge tests call: stdcall and cdecl exports of
// several signatures.  Most answer a text describing the arguments they
// received, so that a wrong slot, size or order shows in the text.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#define EXPORT extern "C" __declspec(dllexport)

namespace {

char described[2048];

const char* describe(const std::string& text) {
  std::snprintf(described, sizeof described, "%s", text.c_str());
  return described;
}

std::string number(double d) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", d);
  return buffer;
}

std::string text(const char* s) { return s ? std::string("'") + s + "'" : std::string("null"); }

double half;

}  // namespace

EXPORT int WINAPI Answer0() { return 42; }

EXPORT int WINAPI Negate1(int n) { return -n; }

// An integer, a text, a double, a DWORD written through, a BOOL.
EXPORT const char* WINAPI Mixed5(int a, const char* s, double d, DWORD* out, BOOL flag) {
  std::string got = std::to_string(a) + " " + text(s) + " " + number(d) + " " +
                    std::to_string(*out) + " " + std::to_string(flag);
  *out += 1000;
  return describe(got);
}

// Four rounds of integer, text, double, DWORD written through and BOOL, then
// one more integer.
EXPORT const char* WINAPI Mixed21(int a1, const char* s2, double d3, DWORD* r4, BOOL b5, int a6,
                                  const char* s7, double d8, DWORD* r9, BOOL b10, int a11,
                                  const char* s12, double d13, DWORD* r14, BOOL b15, int a16,
                                  const char* s17, double d18, DWORD* r19, BOOL b20, int a21) {
  std::string got;
  int ints[] = {a1, a6, a11, a16};
  const char* texts[] = {s2, s7, s12, s17};
  double doubles[] = {d3, d8, d13, d18};
  DWORD* refs[] = {r4, r9, r14, r19};
  BOOL flags[] = {b5, b10, b15, b20};
  for (int i = 0; i < 4; ++i) {
    got += std::to_string(ints[i]) + " " + text(texts[i]) + " " + number(doubles[i]) + " " +
           std::to_string(*refs[i]) + " " + std::to_string(flags[i]) + " ";
    *refs[i] = *refs[i] * 10 + i;
  }
  return describe(got + std::to_string(a21));
}

EXPORT const char* WINAPI Greeting() { return "hello from the DLL"; }

EXPORT const char* WINAPI NullText() { return nullptr; }

EXPORT const double* WINAPI HalfOf(double d) {
  half = d / 2;
  return &half;
}

EXPORT DWORD WINAPI AllBits() { return 0xFFFFFFFFu; }

// Eight bytes through each pointer, as GetDiskFreeSpaceExA stores them.
EXPORT BOOL WINAPI Write64(ULONGLONG* a, ULONGLONG* b, ULONGLONG* c) {
  *a = 5000000000ull;
  *b = 0x123456789ull;
  *c = 0x100000001ull;
  return TRUE;
}

EXPORT void WINAPI Write32(DWORD* p) { *p = 0xDEADBEEFu; }

EXPORT void WINAPI WriteSigned(LONG* p) { *p = -5; }

// Writes "filled" into the caller's buffer; answers the length.
EXPORT int WINAPI FillText(char* buffer, int size) {
  const char fill[] = "filled";
  int n = size < int(sizeof fill) - 1 ? size : int(sizeof fill) - 1;
  std::memcpy(buffer, fill, std::size_t(n));
  return n;
}

// Caller pops.
EXPORT const char* __cdecl CdeclMixed(int a, double d, const char* s) {
  return describe(std::to_string(a) + " " + number(d) + " " + text(s));
}

EXPORT int __cdecl CdeclSum(int a, int b, int c) { return a + b + c; }

// Packed structures that a TStruct builds: a byte, an int and a short; a text
// pointer and an int.
#pragma pack(push, 1)
struct Packed {
  unsigned char p;
  int q;
  short r;
};
struct Named {
  const char* name;
  int n;
};
#pragma pack(pop)

EXPORT const char* WINAPI ReadPacked(const Packed* s) {
  return describe(std::to_string(s->p) + " " + std::to_string(s->q) + " " + std::to_string(s->r));
}

EXPORT const char* WINAPI ReadNamed(const Named* s) {
  return describe(text(s->name) + " " + std::to_string(s->n));
}
