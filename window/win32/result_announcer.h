#pragma once

// Tells a screen reader (Narrator, NVDA) the result that a command wrote into
// a field, with Windows' own means, as "label value" ("経過時間 11460"):
// - a UI Automation notification from the field (UiaRaiseNotificationEvent,
//   Windows 10 1709 and later), found at run time: Windows 10 1607 and Wine
//   lack it, and the program must start there all the same;
// - where there is none, or it fails, EVENT_OBJECT_LIVEREGIONCHANGED from the
//   field, which IAccPropServices has marked a polite live region, so that
//   UI Automation passes the change on to its clients.
// One of the two per result, never both, so that nothing is said twice.
// Nothing is loaded before the first result: the start is not slowed.

#include <windows.h>
#include <wtypes.h>

#include <string_view>
#include <vector>

struct IAccPropServices;
struct IRawElementProviderSimple;

namespace decay {

class ResultAnnouncer {
 public:
  // UiaRaiseNotificationEvent; kind and processing are Windows'
  // NotificationKind and NotificationProcessing.
  using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple* provider, int kind,
                                             int processing, BSTR displayString,
                                             BSTR activityId);
  static constexpr int kNotificationKindActionCompleted = 2;
  // Said at once, and a newer result of the same activity replaces an older.
  static constexpr int kNotificationProcessingImportantMostRecent = 1;
  static constexpr std::wstring_view kActivityId = L"decay-calc.result";

  enum class Means { Notification, LiveRegion };

  // With the system's notification where it has one.
  ResultAnnouncer();
  // With the given one instead (nullptr: none), for tests.
  explicit ResultAnnouncer(RaiseNotification raise);
  ~ResultAnnouncer();
  ResultAnnouncer(const ResultAnnouncer&) = delete;
  ResultAnnouncer& operator=(const ResultAnnouncer&) = delete;

  // Announces that edit, named label, now shows text; returns the means used.
  Means Announce(HWND edit, std::wstring_view label, std::wstring_view text);

  // Clears the live-region marks of the edits; call before they are destroyed.
  void Forget();

 private:
  void Load();
  bool Notify(HWND edit, std::wstring_view displayString);
  void MarkLiveRegion(HWND edit);

  bool findRaise_;
  bool loaded_ = false;
  RaiseNotification raise_ = nullptr;
  using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
  HostProviderFromHwnd hostProvider_ = nullptr;
  bool comInitialised_ = false;
  IAccPropServices* propServices_ = nullptr;
  std::vector<HWND> marked_;
};

}  // namespace decay
