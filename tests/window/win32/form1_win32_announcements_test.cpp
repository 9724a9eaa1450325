// What a screen reader is told of a result: the field's value change, and
// the notification or the live region's event, never both.

#include <windows.h>
// oleauto.h needs windows.h before it.
#include <oleauto.h>

#include <algorithm>
#include <string>
#include <vector>

#include "edit_fields.h"
#include "form1_win32_fixture.h"
#include "result_announcer.h"

namespace decay {
namespace {

bool Raised(const std::vector<std::pair<DWORD, HWND>>& events, DWORD event, HWND hwnd) {
  return std::find(events.begin(), events.end(), std::pair{event, hwnd}) != events.end();
}

// The notification as this Windows (or Wine) has it; nullptr where absent.
ResultAnnouncer::RaiseNotification SystemNotification() {
  const HMODULE module = GetModuleHandleW(L"uiautomationcore.dll");
  return module == nullptr
             ? nullptr
             : reinterpret_cast<ResultAnnouncer::RaiseNotification>(
                   reinterpret_cast<void*>(GetProcAddress(module, "UiaRaiseNotificationEvent")));
}

TEST_F(Form1Win32Test, ScreenReadersAreToldOfTheResult) {
  const auto events = EventsOf([&] { Click(form1_->command2()); });
  const HWND output = form1_->text1(kAmountField);
  EXPECT_TRUE(Raised(events, EVENT_OBJECT_VALUECHANGE, output));
  // A notification where the system has one (Wine 10's is a stub that
  // succeeds), the live region's event where not (Wine 8): never both.
  const bool notified = SystemNotification() != nullptr;
  RecordProperty("notification", notified ? "UiaRaiseNotificationEvent" : "none");
  EXPECT_EQ(Raised(events, EVENT_OBJECT_LIVEREGIONCHANGED, output), !notified);
  // Nothing for the fields the command only read.
  for (const FieldIndex field : {kHalfLifeField, kElapsedTimeField}) {
    EXPECT_FALSE(Raised(events, EVENT_OBJECT_VALUECHANGE, form1_->text1(field))) << field;
    EXPECT_FALSE(Raised(events, EVENT_OBJECT_LIVEREGIONCHANGED, form1_->text1(field))) << field;
  }
}

// What a notification carried.
struct Notification {
  bool hadProvider;
  int kind;
  int processing;
  std::wstring display;
  std::wstring activity;
};
std::vector<Notification> g_notifications;
HRESULT g_notificationResult = S_OK;
HRESULT WINAPI RecordNotification(IRawElementProviderSimple* provider, int kind, int processing,
                                  BSTR display, BSTR activity) {
  g_notifications.push_back({provider != nullptr, kind, processing,
                             std::wstring(display, SysStringLen(display)),
                             std::wstring(activity, SysStringLen(activity))});
  return g_notificationResult;
}

TEST_F(Form1Win32Test, AResultIsAnnouncedOnceWithItsLabelThroughTheNotificationOrTheLiveRegion) {
  struct Row {
    const char* name;
    ResultAnnouncer::RaiseNotification raise;
    HRESULT result;
    bool notified;
  };
  const Row rows[] = {
      {"a notification", &RecordNotification, S_OK, true},
      {"a notification that fails (E_NOTIMPL)", &RecordNotification, E_NOTIMPL, false},
      {"no notification (Windows 10 1607, Wine 8)", nullptr, S_OK, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const FieldIndex field : {kAmountField, kElapsedTimeField}) {  // the commands' outputs
      SCOPED_TRACE(field);
      ResultAnnouncer announcer(row.raise);
      g_notifications.clear();
      g_notificationResult = row.result;
      const HWND edit = form1_->text1(field);
      EditFields fields({form1_->text1(kAmountField), form1_->text1(kHalfLifeField),
                         form1_->text1(kElapsedTimeField)},
                        announcer);
      const auto events = EventsOf([&] { fields.SetText(field, Description(Kind::Overflow)); });
      EXPECT_EQ(Field(field), Description16(Kind::Overflow));
      EXPECT_TRUE(Raised(events, EVENT_OBJECT_VALUECHANGE, edit));
      EXPECT_EQ(Raised(events, EVENT_OBJECT_LIVEREGIONCHANGED, edit), !row.notified);
      if (row.raise == nullptr) {
        EXPECT_TRUE(g_notifications.empty());
        continue;
      }
      ASSERT_EQ(g_notifications.size(), 1u);
      const Notification& n = g_notifications.front();
      EXPECT_TRUE(n.hadProvider);
      EXPECT_EQ(n.kind, ResultAnnouncer::kNotificationKindActionCompleted);
      EXPECT_EQ(n.processing, ResultAnnouncer::kNotificationProcessingImportantMostRecent);
      // "経過時間 オーバーフロー": the label, a space, the field's new text.
      EXPECT_EQ(n.display, Wide(form1::Label1(field).text) + L" " + Description16(Kind::Overflow));
      EXPECT_EQ(n.activity, ResultAnnouncer::kActivityId);
    }
  }
}

}  // namespace
}  // namespace decay
