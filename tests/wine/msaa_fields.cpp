// What a Windows screen reader reads of each edit of the program's window
// through MSAA: the client object of every EDIT child
// (AccessibleObjectFromWindow with OBJID_CLIENT), its role, accName and
// accValue. Run beside the program, under Wine or Windows.
//
// Usage: msaa_fields.exe WINDOW-CLASS [X,Y=TEXT...]
// Waits (up to 30 s) for a visible top-level window of WINDOW-CLASS, sets the
// text of the edit whose top-left corner is at X,Y in the window's client
// area to TEXT (WM_SETTEXT, as pasting would), then prints one line per edit,
// in the order of the window's children (their creation order), in UTF-8:
//   X<TAB>Y<TAB>ROLE<TAB>NAME<TAB>VALUE
// ROLE is the role's number (ROLE_SYSTEM_TEXT is 42), NAME "(none)" when
// there is none. Exits 1 when there is no window, an edit has no client
// object or a call fails.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWindowWaitMs = 30000;
constexpr DWORD kPollMs = 50;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// Bytes to stdout as they are: under Wine that is the pipe of the caller.
void Write(const std::string& bytes) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
}

void Fail(const std::string& what) {
  Write("msaa_fields: " + what + "\n");
  std::exit(1);
}

struct Edit {
  HWND hwnd;
  POINT topLeft;  // in the window's client area
};

std::vector<Edit> EditsOf(HWND window) {
  std::vector<Edit> edits;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Edit") != 0) continue;
    RECT r{};
    GetWindowRect(child, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(window, &topLeft);
    edits.push_back({child, topLeft});
  }
  return edits;
}

std::wstring Take(BSTR text) {
  std::wstring out = text == nullptr ? L"" : std::wstring(text, SysStringLen(text));
  SysFreeString(text);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) Fail("usage: msaa_fields.exe WINDOW-CLASS [X,Y=TEXT...]");
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) Fail("CoInitializeEx failed");

  HWND window = nullptr;
  for (DWORD waited = 0; waited <= kWindowWaitMs; waited += kPollMs) {
    window = FindWindowW(argv[1], nullptr);
    if (window != nullptr && IsWindowVisible(window)) break;
    window = nullptr;
    Sleep(kPollMs);
  }
  if (window == nullptr) Fail("no visible window of that class");
  const std::vector<Edit> edits = EditsOf(window);

  for (int i = 2; i < argc; ++i) {
    int x = 0, y = 0, used = 0;
    if (swscanf(argv[i], L"%d,%d=%n", &x, &y, &used) != 2 || used == 0) {
      Fail("not X,Y=TEXT: " + Utf8(argv[i]));
    }
    bool found = false;
    for (const Edit& edit : edits) {
      if (edit.topLeft.x == x && edit.topLeft.y == y) {
        SendMessageW(edit.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[i] + used));
        found = true;
      }
    }
    if (!found) Fail("no edit at " + std::to_string(x) + "," + std::to_string(y));
  }

  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  for (const Edit& edit : edits) {
    // __uuidof, not mingw-w64's IID_IAccessible: that one is oleacc.dll's
    // data, which a link without dllimport takes to be the import's stub.
    IAccessible* accessible = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(
        edit.hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
        reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || accessible == nullptr) {
      char code[16];
      std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(found));
      Fail(std::string("no client object for an edit: ") + code);
    }
    VARIANT role;
    VariantInit(&role);
    BSTR name = nullptr;
    BSTR value = nullptr;
    const HRESULT roleResult = accessible->get_accRole(self, &role);
    const HRESULT nameResult = accessible->get_accName(self, &name);
    const HRESULT valueResult = accessible->get_accValue(self, &value);
    accessible->Release();
    if (FAILED(roleResult) || FAILED(nameResult) || FAILED(valueResult)) Fail("a call failed");
    const long roleNumber = role.vt == VT_I4 ? role.lVal : -1;
    VariantClear(&role);
    const bool hasName = nameResult == S_OK && name != nullptr;
    const std::wstring nameText = Take(name);
    Write(std::to_string(edit.topLeft.x) + "\t" + std::to_string(edit.topLeft.y) + "\t" +
          std::to_string(roleNumber) + "\t" + (hasName ? Utf8(nameText) : "(none)") + "\t" +
          Utf8(Take(value)) + "\n");
  }
  CoUninitialize();
  return 0;
}
