// TOleAuto: OLE automation over IDispatch.  New takes a ProgID, another
// TOleAuto or an interface pointer; every message the class does not know
// is looked up by name on the automation object and invoked, "_Name"
// messages as property puts.  Values cross as VARIANTs both ways.
#include "ole_auto.h"

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <cmath>
#include <string>
#include <vector>

#include "corvane/dates.h"

namespace cz {
namespace {

using O = TOleAutoData;

// The pointer is borrowed: no reference is added, so code that keeps or hands on the pointer must
// call AddRef itself. Anything that is not a TOleAuto gives nullptr.
IDispatch* dispatchOf(const Item& ole) {
  return isKindOf(ole, TOleAutoClass()) ? static_cast<IDispatch*>(ole[O::hObj].ptr()) : nullptr;
}

// The function's static makes CoInitialize run on the first call only; New calls this before it
// touches any COM function.
void initializeCom() {
  static const HRESULT once = CoInitialize(nullptr);
  (void)once;
}

std::wstring wide(std::string_view s) {
  std::wstring w(s.size(), L'\0');
  // A zero length makes MultiByteToWideChar fail, so empty text skips the call. One wide character
  // per byte is room enough, since no character takes more UTF-16 units than it had bytes; the
  // resize below cuts the rest.
  int n = s.empty()
              ? 0
              : MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), w.data(), int(w.size()));
  w.resize(std::size_t(n));
  return w;
}

// Converts in two passes, the first only measuring. The length is explicit, so zero characters
// inside the text survive and no terminator is counted.
std::string narrow(const wchar_t* w, std::size_t length) {
  if (!w || !length) return {};
  int n = WideCharToMultiByte(CP_ACP, 0, w, int(length), nullptr, 0, nullptr, nullptr);
  std::string s(std::size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, w, int(length), s.data(), n, nullptr, nullptr);
  return s;
}

// A BSTR carries its own length, which SysStringLen reads; a null one is the empty string.
std::string narrow(BSTR b) { return narrow(b, b ? SysStringLen(b) : 0); }

// The system's text for an HRESULT, without its line end.
std::string systemText(HRESULT hr) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system stores the address of its own buffer in text, hence the cast;
  // that buffer must go back through LocalFree once copied. A code the system has no text for
  // leaves text null and ends as "OLE error".
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, DWORD(hr), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string s = text ? text : "";
  if (text) LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s.empty() ? "OLE error" : s;
}

// An empty description is replaced by the system's text for hr. The answer of the error block
// becomes the result, so a caller may carry on with a substitute value.
Item oleError(int genCode, int subCode, HRESULT hr, std::string operation, std::string description,
              std::span<const Item> args) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.subSystem = "TOLEAUTO";
  e.osCode = int(hr);
  e.operation = std::move(operation);
  e.description = description.empty() ? systemText(hr) : std::move(description);
  e.args = Item::array();
  for (const Item& a : args) e.args.push(a.deref());
  return raiseSubstitute(std::move(e));
}

// OLE dates count days from 30 December 1899.
std::int32_t oleEpoch() { return julianFromYMD(1899, 12, 30); }

// Takes over the caller's reference to d without adding one. The object is made without sending
// New, which would look for a parameter to create from.
Item wrapDispatch(IDispatch* d, const std::string& progId) {
  Item ole = TOleAutoClass().instance();
  ole[O::hObj] = Item::pointer(d);
  ole[O::cClassName] = progId;
  return ole;
}

// Declared ahead because arrays nest: toSafeArray and toVariant call each other, as do the
// functions for the way back.
void toVariant(const Item& v, VARIANT& out);
Item fromVariant(const VARIANT& v);

// The caller owns the array. Its lower bound is 0 while Items count from 1, so a[1] goes to index
// 0.
SAFEARRAY* toSafeArray(const Item& a) {
  SAFEARRAYBOUND bound{ULONG(a.len()), 0};
  SAFEARRAY* sa = SafeArrayCreate(VT_VARIANT, 1, &bound);
  if (!sa) return nullptr;
  for (LONG i = 0; i < LONG(a.len()); ++i) {
    VARIANT element;
    toVariant(a[std::size_t(i) + 1], element);
    // Since the array keeps its own copy, the local element is cleared on each turn, or its
    // strings and references would leak.
    SafeArrayPutElement(sa, &i, &element);  // copies the element
    VariantClear(&element);
  }
  return sa;
}

// Overwrites out without clearing it, so out may be uninitialized but must not own anything yet.
// Afterwards it owns its string, array or reference, and the caller must VariantClear it.
void toVariant(const Item& item, VARIANT& out) {
  VariantInit(&out);
  const Item& v = item.deref();
  switch (v.type()) {
    case Type::Logical:
      out.vt = VT_BOOL;
      out.boolVal = v.log() ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case Type::Integer:
      // Integers beyond 32 bits travel as doubles: 3000000000 exceeds INT32_MAX and goes as VT_R8.
      if (v.i64() >= INT32_MIN && v.i64() <= INT32_MAX) {
        out.vt = VT_I4;
        out.lVal = LONG(v.i64());
      } else {
        out.vt = VT_R8;
        out.dblVal = double(v.i64());
      }
      break;
    case Type::Double:
      out.vt = VT_R8;
      out.dblVal = v.num();
      break;
    case Type::String: {
      std::wstring w = wide(v.sv());
      out.vt = VT_BSTR;
      out.bstrVal = SysAllocStringLen(w.data(), UINT(w.size()));
      break;
    }
    case Type::Date:
      // An empty date has julian 0 and stays VT_EMPTY instead of becoming a day far before the
      // epoch.
      if (v.julian()) {
        out.vt = VT_DATE;
        out.date = double(v.julian() - oleEpoch());
      }
      break;
    case Type::Array:
      if (SAFEARRAY* sa = toSafeArray(v)) {
        out.vt = VT_ARRAY | VT_VARIANT;
        out.parray = sa;
      }
      break;
    case Type::Object:
      if (IDispatch* d = dispatchOf(v)) {
        // This reference belongs to the VARIANT; VariantClear gives it back.
        d->AddRef();
        out.vt = VT_DISPATCH;
        out.pdispVal = d;
      }
      break;
    default: break;  // NIL, blocks and pointers go as empty
  }
}

// One element of a safe array whose elements are VARIANTs or fit in one.
Item safeArrayElement(SAFEARRAY* sa, VARTYPE type, LONG* indices) {
  VARIANT element;
  VariantInit(&element);
  HRESULT hr;
  if (type == VT_VARIANT) {
    hr = SafeArrayGetElement(sa, indices, &element);
  } else {
    // The raw element is read into the 8 bytes of llVal, so wider ones, such as 16-byte DECIMALs,
    // are answered as NIL rather than written past it.
    if (SafeArrayGetElemsize(sa) > sizeof element.llVal) return Item();
    hr = SafeArrayGetElement(sa, indices, &element.llVal);
    // The type is set only after a successful read, so that VariantClear below never frees a
    // string or pointer that was not fetched.
    if (SUCCEEDED(hr)) element.vt = type;
  }
  Item result = SUCCEEDED(hr) ? fromVariant(element) : Item();
  VariantClear(&element);
  return result;
}

// Dimension `dim` (1-based, as SafeArrayGetLBound counts) and those after it,
// as nested arrays.
Item fromSafeArray(SAFEARRAY* sa, VARTYPE type, UINT dim, std::vector<LONG>& indices) {
  // These bounds describe an empty dimension, so if they cannot be read the loop does not run.
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(sa, dim, &lower);
  SafeArrayGetUBound(sa, dim, &upper);
  Item a = Item::array();
  // SafeArrayGetElement takes the rightmost dimension first.
  LONG& index = indices[SafeArrayGetDim(sa) - dim];
  // index refers into the shared vector, so deeper calls see the position chosen here. With two
  // dimensions, dim 1 sets indices[1] and dim 2 sets indices[0], where the element is read.
  for (index = lower; index <= upper; ++index)
    a.push(dim == SafeArrayGetDim(sa) ? safeArrayElement(sa, type, indices.data())
                                      : fromSafeArray(sa, type, dim + 1, indices));
  return a;
}

// Leaves the VARIANT to its owner: text is copied and interfaces get their own reference, so the
// caller can clear it straight after.
Item fromVariant(const VARIANT& in) {
  // VariantCopyInd follows the reference into a copy that holds the value itself, which is then
  // converted and cleared.
  if (in.vt & VT_BYREF) {
    VARIANT copy;
    VariantInit(&copy);
    Item r =
        SUCCEEDED(VariantCopyInd(&copy, const_cast<VARIANT*>(&in))) ? fromVariant(copy) : Item();
    VariantClear(&copy);
    return r;
  }
  if (in.vt & VT_ARRAY) {
    SAFEARRAY* sa = in.parray;
    VARTYPE type = VT_EMPTY;
    if (!sa || FAILED(SafeArrayGetVartype(sa, &type))) return Item();
    std::vector<LONG> indices(SafeArrayGetDim(sa), 0);
    return indices.empty() ? Item::array() : fromSafeArray(sa, type, 1, indices);
  }
  switch (in.vt) {
    case VT_BOOL: return in.boolVal != VARIANT_FALSE;
    case VT_I1: return int(in.cVal);
    case VT_UI1: return int(in.bVal);
    case VT_I2: return int(in.iVal);
    case VT_UI2: return int(in.uiVal);
    case VT_I4: return std::int64_t(in.lVal);
    case VT_UI4: return std::int64_t(in.ulVal);
    case VT_INT: return std::int64_t(in.intVal);
    case VT_UINT: return std::int64_t(in.uintVal);
    case VT_I8: return std::int64_t(in.llVal);
    case VT_UI8: return std::int64_t(in.ullVal);
    case VT_R4: return double(in.fltVal);
    case VT_R8: return in.dblVal;
    // The fraction is the time of day and is dropped: 2.75 gives day 2, which is 1 January 1900.
    case VT_DATE: return Item::date(oleEpoch() + std::int32_t(std::floor(in.date)));
    case VT_BSTR: return narrow(in.bstrVal);
    case VT_DISPATCH:
      if (!in.pdispVal) return Item();
      in.pdispVal->AddRef();
      return wrapDispatch(in.pdispVal, "");
    case VT_UNKNOWN: {
      IDispatch* d = nullptr;
      // QueryInterface already adds the reference that wrapDispatch takes over, so there is no
      // AddRef here as there is for VT_DISPATCH.
      if (in.punkVal &&
          SUCCEEDED(in.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))))
        return wrapDispatch(d, "");
      return Item();
    }
    case VT_CY:
    case VT_DECIMAL: {
      VARIANT r8;
      VariantInit(&r8);
      Item r = SUCCEEDED(VariantChangeType(&r8, const_cast<VARIANT*>(&in), 0, VT_R8))
                   ? Item(r8.dblVal)
                   : Item();
      VariantClear(&r8);
      return r;
    }
    default: return Item();  // empty, null, error and the rest
  }
}

// Invokes `name` on the object: a method call or property get, or with
// `put` a property put whose value is the last argument.
Item invoke(const Item& self, const std::string& name, std::span<const Item> args, bool put) {
  IDispatch* d = dispatchOf(self);
  if (!d) return oleError(EG_NOMETHOD, 1004, E_POINTER, name, "No automation object", args);
  std::wstring wideName = wide(name);
  LPOLESTR names[] = {wideName.data()};
  DISPID id = 0;
  HRESULT hr = d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr))
    return oleError(put ? EG_NOVARMETHOD : EG_NOMETHOD, put ? 1005 : 1004, hr, name, "", args);

  std::vector<VARIANT> argv(args.size());  // DISPPARAMS take them last first
  // Of three arguments, args[0] lands in argv[2] and args[2] in argv[0]. For a put this places the
  // value first, where the named argument is expected.
  for (std::size_t i = 0; i < args.size(); ++i) toVariant(args[i], argv[args.size() - 1 - i]);
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{argv.data(), nullptr, UINT(argv.size()), 0};
  if (put) {
    // A property put must name its value argument DISPID_PROPERTYPUT; the arguments before it,
    // such as an index, stay unnamed.
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argError = 0;
  hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT,
                 put ? WORD(DISPATCH_PROPERTYPUT) : WORD(DISPATCH_METHOD | DISPATCH_PROPERTYGET),
                 &params, put ? nullptr : &result, &exception, &argError);
  // Cleared before the result is checked, so that a failed call also frees the arguments.
  for (VARIANT& a : argv) VariantClear(&a);
  // Copied before the strings are freed. The caller of Invoke owns all three, and SysFreeString
  // accepts null.
  std::string description = narrow(exception.bstrDescription);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (FAILED(hr)) return oleError(EG_ARG, 1001, hr, name, description, args);
  // A put has no result of its own and answers the assigned value; args.back() needs at least one
  // argument, which TOleAuto_OnError checks before it asks for a put.
  Item answer = put ? args.back().deref() : fromVariant(result);
  VariantClear(&result);
  return answer;
}

// New(xObject): a ProgID, another TOleAuto (sharing its object) or an
// interface pointer.
Item TOleAuto_New(Frame& f) {
  const Item& self = f.self();
  initializeCom();
  // A second New on the same object gives up the automation object it held before.
  releaseOleObject(self);
  const Item& x = f[1];
  IDispatch* d = nullptr;
  std::string progId;
  HRESULT hr = E_INVALIDARG;
  if (x.isString()) {
    progId = x.str();
    CLSID clsid;
    hr = CLSIDFromProgID(wide(progId).c_str(), &clsid);
    if (SUCCEEDED(hr))
      hr = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch,
                            reinterpret_cast<void**>(&d));
  } else if (IDispatch* other = dispatchOf(x)) {
    // Both objects now hold a reference of their own, so either can be released without affecting
    // the other.
    other->AddRef();
    d = other;
    progId = x[O::cClassName].str();
    hr = S_OK;
  } else if (auto* unknown = static_cast<IUnknown*>(x.ptr())) {
    hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
  }
  // If the error block returns, New still answers self, but without an automation object; later
  // messages then raise "No automation object".
  if (FAILED(hr) || !d) {
    oleError(EG_CREATE, 1001, hr, progId.empty() ? "NEW" : progId, "", f.params());
    return self;
  }
  self[O::hObj] = Item::pointer(d);
  self[O::cClassName] = progId;
  return self;
}

Item TOleAuto_OnError(Frame& f) {
  std::string_view message = f.symbol()->name;
  // "_Visible" with one argument puts the property Visible. Without arguments there is no value to
  // put, so the name is invoked whole, underscore included.
  bool put = message.size() > 1 && message[0] == '_' && f.pcount() > 0;
  std::vector<Item> args(f.params().begin(), f.params().end());
  return invoke(f.self(), std::string(put ? message.substr(1) : message), args, put);
}

}  // namespace

void releaseOleObject(const Item& ole) {
  if (IDispatch* d = dispatchOf(ole)) {
    // The member is emptied before Release, so it never holds a pointer whose reference is gone,
    // and a second call does nothing.
    ole[O::hObj] = Item();
    d->Release();
  }
}

// A method added here is found before the error handler, and so hides an automation member of the
// same name.
CZ_CLASS(TOleAuto, HBObject) {
  c.method("New", TOleAuto_New);
  c.errorHandler(TOleAuto_OnError);
}

// cls may be a derived class; because New is sent as a message, its own New is the one that runs.
Item TOleAuto::New(const TOleAutoNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.xObject);
}

}  // namespace cz
