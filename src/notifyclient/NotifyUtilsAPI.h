#pragma once

#include "signalis/NotifyEnums.h"
#include "signalis/RequestDTO.h"
#include "signalis/ResponseAPP_DTO.h"
#include "signalis/signalis.h"

#include <QString>
#include <functional>
#include <memory>

namespace zxf {

// The program's side of the notification library: binding, posts, read-marks, and the
// current reply that the library's worker threads refill.

// Where the news read-marks are kept in the user store.
inline const QString NotifyConfigPath =
    QStringLiteral("\\SoftWare\\Brenmar\\Zorvex\\Zavuvudiz380\\DBConfig\\QRT");
inline const QString OffsetGeneralInfoValue = QStringLiteral("OFFSET_GENERALINFO");
inline const QString OffsetPersonalInfoValue = QStringLiteral("OFFSET_PERSONALINFO");

// The session's request record (filled once at start) and the read-marks: the highest
// general-news and personal-message identifiers already shown. Both belong to the
// user-interface thread.
extern TRequestDTO GlobalRequestDTO;
extern TNotifyOffsets GlobalNotifyOffsets;

// The address of the service's endpoint-list document for this user: the string value
// "NotifyURLList" of the program's user key; empty (notification off) when it is not set.
inline const QString NotifyURLListValue = QStringLiteral("NotifyURLList");
QString NotifyEndpointListAddress();

// The library file: ZXF_SIGNALIS_LIBRARY when set, else beside the program, else the file of
// this build tree, else the system's search path.
QStringList SignalisLibraryCandidates();
// Binds the library from filePath (replacing an earlier binding); false when it cannot be
// loaded or lacks a call.
bool BindSignalisLibrary(const QString &filePath);
// Unloads the bound library (tests only: the program keeps it for the whole run).
void UnbindSignalisLibrary();
bool SignalisLibraryBound();

// Reads the read-marks, binds the library when not yet bound and starts it. An empty
// endpoint-list address turns notification off at once (false, nothing started). Raises
// zxf::Error when a read-mark is stored with another type.
bool InitNotifyUtils(const QString &endpointListAddress, const QString &registryKeyPath,
                     int timeoutMs, bool loggingOn);
// Writes both read-marks, then lets the library free its news window.
void FreeNotifyUtils(const QString &registryKeyPath);
// Synchronous post; none when it failed or no library is bound.
std::unique_ptr<TResponseAPP_DTO> PostRequest(const QString &endpoint, const TRequestDTO &request,
                                              TNotifyOffsets offsets);
// Starts an asynchronous post; the handler runs later on a library thread.
bool PostRequestAsync(const QString &endpoint, const TRequestDTO &request, int generalOffset,
                      int personalOffset, TAsyncRequestCallBack completionHandler);
void ShowNewsList(TTypeOfNews kind, bool dialogFrame, bool stayOnTop);

// Integer values of the user store; a missing value reads as -1.
int RegReadInteger(const QString &keyPath, const QString &valueName);
void RegWriteInteger(const QString &keyPath, const QString &valueName, int value);

// The completion handler of every asynchronous post: refills the current reply when the post
// succeeded and a reply exists. Runs on a library thread and touches nothing else.
void SIGNALIS_CALL OnNotifyCompleted(bool ASuccess, const char *AResponseAppDTOString,
                                     const char *AError);

// The current reply. Every access goes through these calls, which keep the completion
// handler out while they run.
void SetGlobalResponseAPP_DTO(std::unique_ptr<TResponseAPP_DTO> reply);
// At shutdown: frees the reply; handlers arriving later find none and write nothing.
void FreeGlobalResponseAPP_DTO();
// Calls use with the current reply (nullptr when there is none). use must not post.
void WithGlobalResponseAPP_DTO(const std::function<void(TResponseAPP_DTO *)> &use);

// Period of the news timer in milliseconds: 300 seconds without a reply, otherwise the
// reply's timerInterval raised to 10 seconds and bounded so the milliseconds fit the timer.
int NewsTimerInterval(const TResponseAPP_DTO *reply);
int NewsTimerInterval();

} // namespace zxf
