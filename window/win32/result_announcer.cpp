#include "result_announcer.h"

#include <objbase.h>
#include <oleauto.h>

// The interface ids of oleacc.h (and of the headers after it) defined here:
// mingw's uuid library holds all of Windows' ids in one object, which the
// program would carry whole for two of them (docs/design-notes.md).
#include <initguid.h>

#include <oleacc.h>

#include <uiautomationcore.h>

#include <algorithm>
#include <string>

namespace decay {

namespace {

// UI Automation's LiveSetting property and its value Polite, which
// Debian 12's mingw-w64 headers do not declare.
constexpr GUID kLiveSettingProperty{
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kLiveSettingPolite = 1;

// The system's own copy, never one beside the program.
HMODULE LoadSystemModule(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename Function>
Function Find(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  // The cast from FARPROC to the function's real type is what GetProcAddress
  // is for; through void* so that the compiler sees no mismatch of types.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A BSTR for the length of the call.
class Bstr {
 public:
  explicit Bstr(std::wstring_view text)
      : bstr_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(bstr_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return bstr_; }

 private:
  BSTR bstr_;
};

}  // namespace

ResultAnnouncer::ResultAnnouncer() : findRaise_(true) {}

ResultAnnouncer::ResultAnnouncer(RaiseNotification raise) : findRaise_(false), raise_(raise) {}

ResultAnnouncer::~ResultAnnouncer() {
  Forget();
  if (propServices_ != nullptr) propServices_->Release();
  if (comInitialised_) CoUninitialize();
}

void ResultAnnouncer::Load() {
  loaded_ = true;
  // The module stays loaded for the life of the process, as UI Automation's
  // own state does.
  const HMODULE uiAutomation = LoadSystemModule(L"uiautomationcore.dll");
  hostProvider_ = Find<HostProviderFromHwnd>(uiAutomation, "UiaHostProviderFromHwnd");
  if (findRaise_) raise_ = Find<RaiseNotification>(uiAutomation, "UiaRaiseNotificationEvent");
  // S_FALSE: already initialised on this thread, which needs the matching
  // uninitialise all the same; RPC_E_CHANGED_MODE: initialised otherwise,
  // which serves as well.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  comInitialised_ = SUCCEEDED(com);
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&propServices_)))) {
    propServices_ = nullptr;
  }
}

ResultAnnouncer::Means ResultAnnouncer::Announce(HWND edit, std::wstring_view label,
                                                 std::wstring_view text) {
  if (!loaded_) Load();
  std::wstring displayString(label);
  displayString += L' ';
  displayString += text;
  if (Notify(edit, displayString)) return Means::Notification;
  MarkLiveRegion(edit);
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, edit, OBJID_CLIENT, CHILDID_SELF);
  return Means::LiveRegion;
}

bool ResultAnnouncer::Notify(HWND edit, std::wstring_view displayString) {
  if (raise_ == nullptr || hostProvider_ == nullptr) return false;
  IRawElementProviderSimple* provider = nullptr;
  if (FAILED(hostProvider_(edit, &provider)) || provider == nullptr) return false;
  const Bstr display(displayString);
  const Bstr activity(kActivityId);
  const HRESULT raised = raise_(provider, kNotificationKindActionCompleted,
                                kNotificationProcessingImportantMostRecent, display.get(),
                                activity.get());
  provider->Release();
  return SUCCEEDED(raised);
}

void ResultAnnouncer::MarkLiveRegion(HWND edit) {
  if (std::find(marked_.begin(), marked_.end(), edit) != marked_.end()) return;
  marked_.push_back(edit);
  if (propServices_ == nullptr) return;
  VARIANT polite;
  VariantInit(&polite);
  polite.vt = VT_I4;
  polite.lVal = kLiveSettingPolite;
  // Wine 8's IAccPropServices refuses the mark; the event goes out all the
  // same.
  propServices_->SetHwndProp(edit, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             kLiveSettingProperty, polite);
}

void ResultAnnouncer::Forget() {
  if (propServices_ != nullptr) {
    for (const HWND edit : marked_) {
      MSAAPROPID property = kLiveSettingProperty;
      propServices_->ClearHwndProps(edit, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    &property, 1);
    }
  }
  marked_.clear();
}

}  // namespace decay
