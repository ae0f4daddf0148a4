/* Public interface of libsignalis: a plain C ABI the program binds at start.
 *
 * Texts cross as code page 1251 bytes given as pointer plus length (no terminator is read;
 * a null pointer is the empty text). Texts the library returns stay owned by it. Booleans
 * are one byte. No exception ever leaves an exported call. */
#ifndef SIGNALIS_H
#define SIGNALIS_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(_WIN32)
#  define SIGNALIS_CALL __stdcall
#  if defined(SIGNALIS_BUILD)
#    define SIGNALIS_EXPORT __declspec(dllexport)
#  else
#    define SIGNALIS_EXPORT __declspec(dllimport)
#  endif
#else
#  define SIGNALIS_CALL
#  define SIGNALIS_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Highest news identifiers the program has already shown; -1 when none. */
typedef struct TNotifyOffsets {
    int32_t general;
    int32_t personal;
} TNotifyOffsets;

/* Completion handler of an asynchronous post, called on a library worker thread. Both texts
 * are zero-terminated, owned by the library and valid only during the call. */
typedef void(SIGNALIS_CALL *TAsyncRequestCallBack)(bool success, const char *response,
                                                   const char *error);

/* Creates the service instance and loads the endpoint list; true only when this call
 * created it (a second call changes nothing and returns false). */
SIGNALIS_EXPORT bool SIGNALIS_CALL _InitSignalis(const char *baseUrl, uint32_t baseUrlLength,
                                                 const char *configPath,
                                                 uint32_t configPathLength, int32_t timeoutMs,
                                                 bool loggingOn);

/* Frees the news window; the service instance lives until the library is unloaded. */
SIGNALIS_EXPORT void SIGNALIS_CALL _FreeSignalis(void);

/* Synchronous post. Returns the condensed reply as JSON, or the empty text on failure; the
 * text stays valid until the next call of this function. */
SIGNALIS_EXPORT const char *SIGNALIS_CALL _NotifyExecutePost(const char *endpoint,
                                                             uint32_t endpointLength,
                                                             const char *requestJson,
                                                             uint32_t requestJsonLength,
                                                             TNotifyOffsets offsets);

/* Starts a post on a worker thread; true when it was started. */
SIGNALIS_EXPORT bool SIGNALIS_CALL _NotifyExecutePost_Async(
    const char *endpoint, uint32_t endpointLength, const char *requestJson,
    uint32_t requestJsonLength, TNotifyOffsets offsets, TAsyncRequestCallBack completionHandler);

/* typeOfNews: 0 general news, 1 personal messages. */
SIGNALIS_EXPORT void SIGNALIS_CALL _ShowDllNewsListFormModal(uint8_t typeOfNews,
                                                             bool dialogFrame, bool stayOnTop);

SIGNALIS_EXPORT void SIGNALIS_CALL _ShowDllUpdateFormModal(void);

#ifdef __cplusplus
}
#endif

#endif /* SIGNALIS_H */
